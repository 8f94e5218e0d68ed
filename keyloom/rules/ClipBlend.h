// One clip frame keyed and laid over a video frame at its placement: the per-frame work of
// Keyloom's render, in portable code.
#pragma once

#include "ClipFrame.h"
#include "ImageView.h"
#include "KeyRule.h"
#include "PixelRules.h"

namespace keyloom {

// Scales `clip` bilinearly to `placement` (frame pixels), keys every pixel of it that lies
// in the frame with `rule` and blends it into `out`. The frame outside the placement, and
// the fourth byte of 4-byte pixels, are left as they are.
void BlendKeyedClip(const overlay::ImageView& out, const ClipFrame& clip, const overlay::PlacedRect& placement,
                    const KeyRule& rule);

}  // namespace keyloom
