// One clip frame keyed and laid over a video frame at its placement: the per-frame work of
// Keyloom's render, in portable code.
#pragma once

#include "ClipFrame.h"
#include "ImageView.h"
#include "KeyRule.h"
#include "PixelRules.h"

namespace keyloom {

// The order of a frame's colour bytes: blue first as the Windows host's frames, red first
// for hosts that work in RGBA.
enum class ChannelOrder { BlueFirst, RedFirst };

// Scales `clip` bilinearly to `placement` (frame pixels), keys every pixel of it that lies
// in the frame with `rule` and blends it into `out`. The frame outside the placement, and
// the fourth byte of 4-byte pixels, are left as they are. A clip of the placement's size is
// taken as it is (the scaler's same-size copy is exact).
void BlendKeyedClip(const overlay::ImageView& out, const ClipFrame& clip, const overlay::PlacedRect& placement,
                    const KeyRule& rule, ChannelOrder order = ChannelOrder::BlueFirst);

}  // namespace keyloom
