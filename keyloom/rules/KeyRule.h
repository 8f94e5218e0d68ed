// The chroma key: which clip pixels count as key colour, how transparent they become and
// the grey they are replaced by. Pure arithmetic over plain integers, shared by the render
// and the settings preview.
#pragma once

#include <algorithm>
#include <cstdint>

namespace keyloom {

// The key values of a record. Percentages run 0..100.
struct KeySettings {
    bool keySet = false;
    uint8_t red = 0, green = 0, blue = 0;
    int toleranceAbove = 0;
    int toleranceBelow = 0;
    int transparency = 100;
    int smoothing = 0;
};

// What the rule decides for one pixel: the blend alpha and the colour to blend.
struct KeyedPixel {
    uint8_t alpha, red, green, blue;
};

// Y = trunc(0.7154 G + 0.0721 B + 0.2125 R); the sum runs in this order because the
// truncation makes the rounding of each step visible.
inline uint8_t GreyValue(uint8_t red, uint8_t green, uint8_t blue) {
    const double y = 0.7154 * green + 0.0721 * blue + 0.2125 * red;
    return static_cast<uint8_t>(static_cast<int>(y));
}

// The key rule with its per-record values worked out once: each channel value's distance
// from the key box and the alpha for every distance into the smoothing band. Inline, as
// the render applies it to every clip pixel of every frame.
class KeyRule {
public:
    explicit KeyRule(const KeySettings& settings);

    KeyedPixel Apply(uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue) const {
        if (!keySet_) return {alpha, red, green, blue};
        // Inside the widened box exactly when no channel lies more than S from its range.
        const int d = std::max(std::max(distance_[0][red], distance_[1][green]), distance_[2][blue]);
        if (d > smoothing_) return {alpha, red, green, blue};
        const uint8_t y = GreyValue(red, green, blue);
        return {bandAlpha_[d], y, y, y};
    }

    // Alpha of a pixel inside the key box.
    int KeyAlpha() const { return bandAlpha_[0]; }

private:
    bool keySet_;
    int smoothing_;
    // Per channel (red, green, blue) and value: how far the value lies outside the key box's
    // range, held to 255 (beyond any smoothing).
    uint8_t distance_[3][256];
    // Alpha for distance d: d = 0 inside the key box, 1..S in the band, 255 beyond it.
    uint8_t bandAlpha_[256];
};

}  // namespace keyloom
