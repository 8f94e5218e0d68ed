// The vertical half of the box filter: one scratch row from a run of source rows.
#pragma once

#include <cstddef>
#include <cstdint>

// SimdLevel.h; kernels built for higher levels do not include its inline functions.
enum class SimdLevel;

struct VerticalBox {
    const uint8_t* firstRow;  // source row P; rows P + 1 ... follow at `stride`
    size_t stride;
    int32_t count;       // rows after the first; the last of them carries `last`
    int32_t first;       // weight of row P (1/256 of a row)
    int32_t last;        // weight of row P + count
    int32_t reciprocal;  // 2^20 / total weight, rounded down
};

// scratch[k] = (first × row P + 256 × (rows P + 1 … P + count − 1) + last × row P + count)
// × reciprocal ÷ 2^20 for bytes k in [begin, end). With count 0 row P carries both weights.
// `level` chooses the kernel; it must not be above what the processor runs.
void VerticalBoxPass(uint8_t* scratch, const VerticalBox& box, size_t begin, size_t end, SimdLevel level);
