#include "KeyRule.h"

#include <algorithm>

namespace keyloom {

namespace {

int Clamp100(int v) { return std::min(std::max(v, 0), 100); }

}  // namespace

uint8_t GreyValue(uint8_t red, uint8_t green, uint8_t blue) {
    const double y = 0.7154 * green + 0.0721 * blue + 0.2125 * red;
    return static_cast<uint8_t>(static_cast<int>(y));
}

KeyRule::KeyRule(const KeySettings& s) : keySet_(s.keySet) {
    // Out-of-range record values would index past the band table and give alphas outside
    // 0..255; the sliders never produce them, so they are held to 0..100.
    const int tolAbove = Clamp100(s.toleranceAbove);
    const int tolBelow = Clamp100(s.toleranceBelow);
    const int transparency = Clamp100(s.transparency);
    const int smoothing = Clamp100(s.smoothing);

    const int key[3] = {s.red, s.green, s.blue};
    for (int c = 0; c < 3; ++c) {
        lo_[c] = std::max(key[c] - tolBelow, 0);
        hi_[c] = std::min(key[c] + tolAbove, 255);
        wideLo_[c] = std::max(lo_[c] - smoothing, 0);
        wideHi_[c] = std::min(hi_[c] + smoothing, 255);
    }

    // The alpha scale is 2.55 held in single precision (2.5499999523...) and multiplied in
    // double, so T = 0 gives 254, not 255.
    keyAlpha_ = static_cast<int>((100 - transparency) * static_cast<double>(2.55f));

    // The ramp starts at 100 for the outermost step of the band and falls by T / S per step
    // towards the key, never below 100 - T; each entry is held in single precision.
    float ramp[102];
    ramp[1] = 100.0f;
    const float step =
        smoothing > 0 ? static_cast<float>(transparency) / static_cast<float>(smoothing) : 0.0f;
    const float floor = static_cast<float>(100 - transparency);
    for (int k = 2; k <= smoothing; ++k) {
        ramp[k] = std::max(ramp[k - 1] - step, floor);
    }
    bandAlpha_[0] = static_cast<uint8_t>(keyAlpha_);
    for (int d = 1; d <= 100; ++d) {
        if (d > smoothing) {
            bandAlpha_[d] = 255;
            continue;
        }
        const double r = ramp[smoothing - d + 1];
        bandAlpha_[d] = static_cast<uint8_t>(static_cast<int>(255.0 - (100.0 - r) * 2.55));
    }
}

KeyedPixel KeyRule::Apply(uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue) const {
    if (!keySet_) return {alpha, red, green, blue};
    const int v[3] = {red, green, blue};
    if (v[0] < wideLo_[0] || v[0] > wideHi_[0] || v[1] < wideLo_[1] || v[1] > wideHi_[1] ||
        v[2] < wideLo_[2] || v[2] > wideHi_[2]) {
        return {alpha, red, green, blue};
    }
    int d = 0;
    for (int c = 0; c < 3; ++c) {
        const int below = lo_[c] - v[c];
        const int above = v[c] - hi_[c];
        d = std::max(d, std::max(below, above));
    }
    const uint8_t y = GreyValue(red, green, blue);
    const uint8_t a = d <= 0 ? static_cast<uint8_t>(keyAlpha_) : bandAlpha_[d];
    return {a, y, y, y};
}

}  // namespace keyloom
