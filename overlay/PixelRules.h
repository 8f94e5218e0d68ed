// The pixel arithmetic both overlay effects share: the placement of the overlay in frame
// pixels, the blend of one channel, and Plateon's opacity rule.
#pragma once

#include <cstdint>

#include "OverlayRecord.h"

namespace overlay {

// The overlay's rectangle in frame pixels.
struct FrameRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool Empty() const { return width <= 0 || height <= 0; }
    bool operator==(const FrameRect& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

// Maps a placement made on a (360 s) x (240 s) preview onto a W x H frame. The products are
// taken in single precision and truncated, as the stored placements always were.
FrameRect MapPlacement(const Placement& p, int frameWidth, int frameHeight, float scale);

// Blend weights for alpha 0..255: a / 255 taken as a * (1 / 255) in double precision.
struct BlendWeights {
    double overlay[256];
    double frame[256];
};
const BlendWeights& Weights();

// out = trunc((1 - a/255) dst + (a/255) src); alpha 255 gives src, alpha 0 gives dst.
inline uint8_t BlendChannel(int alpha, uint8_t dst, uint8_t src) {
    const BlendWeights& w = Weights();
    return static_cast<uint8_t>(static_cast<int>(w.frame[alpha] * dst + w.overlay[alpha] * src));
}

// Plateon: the picture's own alpha weakened by the opacity, in integers.
inline int OpacityAlpha(int pictureAlpha, int opacity) { return pictureAlpha * opacity / 100; }

}  // namespace overlay
