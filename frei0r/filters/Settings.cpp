/*
 * Checks frei0r parameter values and turns them into whole percents, colour bytes and pixel
 * rectangles, keeping no state; the bool functions refuse unusable input with false, so callers
 * test the result before they use the outputs.
 */
#include "Settings.h"

#include <algorithm>
#include <cmath>

namespace frei0r_filters {

bool PercentOf(double value, int& percent) {
    if (!(value >= 0.0 && value <= 1.0)) return false;  // also false for NaN
    percent = static_cast<int>(std::lround(value * 100.0));
    return true;
}

namespace {

bool ByteOf(float v, uint8_t& byte) {
    if (!(v >= 0.0f && v <= 1.0f)) return false;
    byte = static_cast<uint8_t>(std::lround(v * 255.0));
    return true;
}

// An edge at a fraction of a side of `side` pixels, held far off the frame when huge.
int64_t EdgeOf(double fraction, int side) {
    // The clamp comes before the rounding because llround has no specified result for a value
    // beyond 64 bits.
    const double limit = static_cast<double>(overlay::kPlacedEdgeLimit);
    return static_cast<int64_t>(std::llround(std::clamp(fraction * side, -limit, limit)));
}

}  // namespace

bool ColourBytes(const f0r_param_color_t& colour, uint8_t& red, uint8_t& green, uint8_t& blue) {
    // Stops at the first bad channel, so after false the earlier channels may already be written.
    return ByteOf(colour.r, red) && ByteOf(colour.g, green) && ByteOf(colour.b, blue);
}

bool PlacementOf(double left, double top, double right, double bottom, int frameWidth, int frameHeight,
                 overlay::PlacedRect& at, std::string& why) {
    if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(right) || !std::isfinite(bottom)) {
        why = "the placement's left, top, right and bottom must be numbers";
        return false;
    }
    const int64_t x0 = EdgeOf(left, frameWidth), x1 = EdgeOf(right, frameWidth);
    const int64_t y0 = EdgeOf(top, frameHeight), y1 = EdgeOf(bottom, frameHeight);
    // Each edge is rounded by itself and the size is their difference: 0.25 to 0.75 of 720 pixels
    // gives edges 180 and 540, width 360.
    at = overlay::PlacedRect(x0, y0, x1 - x0, y1 - y0);
    if (at.Empty()) {
        why = "the placement is empty (right must lie right of left and bottom below top by a pixel or more)";
        return false;
    }
    return true;
}

overlay::PlacedRect RecordPlacement(const overlay::Placement& placement, int frameWidth, int frameHeight) {
    return overlay::MapPlacementWide(placement, frameWidth, frameHeight, 1.0f);
}

}  // namespace frei0r_filters
