#include "KeyRule.h"

namespace keyloom {

namespace {

int Clamp100(int v) { return std::min(std::max(v, 0), 100); }

}  // namespace

KeyRule::KeyRule(const KeySettings& s) : keySet_(s.keySet) {
    // Out-of-range record values would index past the band table and give alphas outside
    // 0..255; the sliders never produce them, so they are held to 0..100.
    const int tolAbove = Clamp100(s.toleranceAbove);
    const int tolBelow = Clamp100(s.toleranceBelow);
    const int transparency = Clamp100(s.transparency);
    const int smoothing = Clamp100(s.smoothing);
    smoothing_ = smoothing;

    // Key box per channel: lo = max(k - tol-, 0), hi = min(k + tol+, 255). The box widened
    // by S reaches max(lo - S, 0) .. min(hi + S, 255); as channel values never leave
    // 0..255, a value lies in it exactly when its distance from lo..hi is at most S.
    const int key[3] = {s.red, s.green, s.blue};
    for (int c = 0; c < 3; ++c) {
        const int lo = std::max(key[c] - tolBelow, 0);
        const int hi = std::min(key[c] + tolAbove, 255);
        for (int v = 0; v < 256; ++v) {
            const int d = std::max(std::max(lo - v, v - hi), 0);
            distance_[c][v] = static_cast<uint8_t>(std::min(d, 255));
        }
    }

    // The alpha scale is 2.55 held in single precision (2.5499999523...) and multiplied in
    // double, so T = 0 gives 254, not 255.
    const int keyAlpha = static_cast<int>((100 - transparency) * static_cast<double>(2.55f));

    // The ramp starts at 100 for the outermost step of the band and falls by T / S per step
    // towards the key, never below 100 - T; each entry is held in single precision.
    float ramp[102];
    ramp[1] = 100.0f;
    const float step = smoothing > 0 ? static_cast<float>(transparency) / static_cast<float>(smoothing) : 0.0f;
    const float floor = static_cast<float>(100 - transparency);
    for (int k = 2; k <= smoothing; ++k) {
        ramp[k] = std::max(ramp[k - 1] - step, floor);
    }
    bandAlpha_[0] = static_cast<uint8_t>(keyAlpha);
    for (int d = 1; d < 256; ++d) {
        if (d > smoothing) {
            bandAlpha_[d] = 255;
            continue;
        }
        const double r = ramp[smoothing - d + 1];
        bandAlpha_[d] = static_cast<uint8_t>(static_cast<int>(255.0 - (100.0 - r) * 2.55));
    }
}

}  // namespace keyloom
