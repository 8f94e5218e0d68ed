// The input frame copied into the output frame with a prepared blend laid over it, row by
// row: each row is blended while its copy is still in the cache, instead of copying the
// whole frame first and reading it back for the blend.
#pragma once

#include "BlendPlan.h"

namespace frei0r_filters {

// `in` and `out` are top-down frames of the plan's size, `stride` bytes a row.
void CopyWithPlan(const uint8_t* in, const overlay::ImageView& out, const overlay::BlendPlan& plan);

}  // namespace frei0r_filters
