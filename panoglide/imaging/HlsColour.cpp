/*
 * Converts between RGB on 0 to 255 and hue, lightness and saturation on 0 to 240, in integers with
 * rounding. Pure red becomes hue 0, lightness 120, saturation 240, and HlsToRgb turns that back
 * into 255, 0, 0.
 */
#include "HlsColour.h"

#include <algorithm>

namespace {

constexpr int kHlsMax = 240;
constexpr int kRgbMax = 255;

// Over the hue circle a channel climbs up to 40, stays high to 120, falls until 160 and then stays
// low. One wrap is enough, as HlsToRgb shifts a hue by at most 80.
int HueToValue(int low, int high, int hue) {
    if (hue < 0) {
        hue += kHlsMax;
    }
    if (hue > kHlsMax) {
        hue -= kHlsMax;
    }
    if (hue < kHlsMax / 6) {
        return low + ((high - low) * hue + kHlsMax / 12) / (kHlsMax / 6);
    }
    if (hue < kHlsMax / 2) {
        return high;
    }
    if (hue < kHlsMax * 2 / 3) {
        return low + ((high - low) * (kHlsMax * 2 / 3 - hue) + kHlsMax / 12) / (kHlsMax / 6);
    }
    return low;
}

}  // namespace

Hls RgbToHls(int r, int g, int b) {
    int mx = std::max({r, g, b});
    int mn = std::min({r, g, b});
    Hls out{0, ((mx + mn) * kHlsMax + kRgbMax) / (2 * kRgbMax), 0};
    if (mx == mn) {
        return out;  // grey: hue 0, not the usual undefined value
    }
    int sum = mx + mn;
    int range = mx - mn;
    // Neither divisor can be zero, since greys, including black and white, have already returned.
    if (out.lightness <= kHlsMax / 2) {
        out.saturation = (range * kHlsMax + sum / 2) / sum;
    } else {
        out.saturation = (range * kHlsMax + (2 * kRgbMax - sum) / 2) / (2 * kRgbMax - sum);
    }
    int dr = ((mx - r) * (kHlsMax / 6) + range / 2) / range;
    int dg = ((mx - g) * (kHlsMax / 6) + range / 2) / range;
    int db = ((mx - b) * (kHlsMax / 6) + range / 2) / range;
    int h;
    if (r == mx) {
        h = db - dg;
    } else if (g == mx) {
        h = kHlsMax / 3 + dr - db;
    } else {
        h = 2 * kHlsMax / 3 + dg - dr;
    }
    // Reds leaning to blue come out negative: 255, 0, 128 gives 20 - 40 = -20, stored as 220.
    if (h < 0) {
        h += kHlsMax;
    }
    if (h > kHlsMax) {
        h -= kHlsMax;
    }
    out.hue = h;
    return out;
}

Rgb HlsToRgb(int h, int l, int s) {
    int m2 = l <= kHlsMax / 2 ? (l * (kHlsMax + s) + kHlsMax / 2) / kHlsMax : l + s - (l * s + kHlsMax / 2) / kHlsMax;
    int m1 = 2 * l - m2;
    auto channel = [&](int hue) { return (HueToValue(m1, m2, hue) * kRgbMax + kHlsMax / 2) / kHlsMax; };
    return Rgb{channel(h + kHlsMax / 3), channel(h), channel(h - kHlsMax / 3)};
}
