// Blending an overlay layer into a frame, for any per-pixel rule.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "ImageView.h"
#include "PixelRules.h"

namespace overlay {

// The most pixels a layer or an overlay bitmap is made with (256 MB of ARGB): sizes are
// checked against it before anything is allocated.
constexpr int64_t kMaxLayerPixels = int64_t{1} << 26;

// A rectangle of a frame-sized overlay layer: 32-bit ARGB pixels (alpha in the top byte) at
// a position of the frame. The frame outside it is left exactly as it was.
struct LayerPixels {
    FrameRect area;              // inside the frame
    std::vector<uint32_t> argb;  // area.width * area.height, rows top to bottom
    uint32_t At(int x, int y) const { return argb[static_cast<size_t>(y) * area.width + x]; }
};

// What a rule decides for one layer pixel.
struct BlendSource {
    int alpha;  // 0..255
    uint8_t red, green, blue;
};

// Blends the layer into the frame's blue, green and red bytes; the fourth byte of a 32-bit
// frame is never written. `rule` maps a layer pixel (ARGB) to a BlendSource.
template <class Rule>
void BlendLayer(const ImageView& out, const LayerPixels& layer, Rule rule) {
    const FrameRect& a = layer.area;
    const int x0 = std::max(a.x, 0), y0 = std::max(a.y, 0);
    const int x1 = std::min(a.x + a.width, out.width), y1 = std::min(a.y + a.height, out.height);
    const int bpp = out.bytesPerPixel;
    for (int y = y0; y < y1; ++y) {
        uint8_t* row = out.Row(y);
        const uint32_t* src = layer.argb.data() + static_cast<size_t>(y - a.y) * a.width - a.x;
        for (int x = x0; x < x1; ++x) {
            const BlendSource s = rule(src[x]);
            if (s.alpha <= 0) continue;
            const int alpha = s.alpha < 255 ? s.alpha : 255;
            uint8_t* d = row + x * bpp;
            d[0] = BlendChannel(alpha, d[0], s.blue);
            d[1] = BlendChannel(alpha, d[1], s.green);
            d[2] = BlendChannel(alpha, d[2], s.red);
        }
    }
}

inline BlendSource SplitArgb(uint32_t p, int alpha) {
    return {alpha, static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p)};
}

}  // namespace overlay
