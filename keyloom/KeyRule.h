// The chroma key: which clip pixels count as key colour, how transparent they become and
// the grey they are replaced by. Pure arithmetic over plain integers, shared by the render
// and the settings preview.
#pragma once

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
uint8_t GreyValue(uint8_t red, uint8_t green, uint8_t blue);

// The key rule with its per-record values worked out once: the key box, the widened box
// and the alpha for every distance into the smoothing band.
class KeyRule {
public:
    explicit KeyRule(const KeySettings& settings);

    KeyedPixel Apply(uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue) const;

    // Alpha of a pixel inside the key box.
    int KeyAlpha() const { return keyAlpha_; }

private:
    bool keySet_;
    int lo_[3], hi_[3];          // key box per channel (red, green, blue)
    int wideLo_[3], wideHi_[3];  // the box widened by the smoothing
    int keyAlpha_;
    uint8_t bandAlpha_[101];     // alpha for distance d = 1..smoothing into the band
};

}  // namespace keyloom
