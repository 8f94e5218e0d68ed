#include "PixelRules.h"

#include <algorithm>
#include <vector>

namespace overlay {

namespace {

// Truncation toward zero, as the int conversion of the stored placements always did for the
// values that fit; beyond the limit (or not a number, from a zero scale) the edge is held.
int64_t Edge(float v) {
    const float limit = static_cast<float>(kPlacedEdgeLimit);
    if (!(v > -limit)) return v != v ? 0 : -kPlacedEdgeLimit;
    if (!(v < limit)) return kPlacedEdgeLimit;
    return static_cast<int64_t>(v);
}

int HeldToInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

PlacedRect MapPlacementWide(const Placement& p, int frameWidth, int frameHeight, float scale) {
    const float fx = static_cast<float>(frameWidth) / (scale * 360.0f);
    const float fy = static_cast<float>(frameHeight) / (240.0f * scale);
    const int64_t l = Edge(static_cast<float>(p.left) * fx);
    const int64_t r = Edge(static_cast<float>(p.right) * fx);
    const int64_t t = Edge(static_cast<float>(p.top) * fy);
    const int64_t b = Edge(static_cast<float>(p.bottom) * fy);
    return {l, t, r - l, b - t};
}

FrameRect MapPlacement(const Placement& p, int frameWidth, int frameHeight, float scale) {
    const PlacedRect w = MapPlacementWide(p, frameWidth, frameHeight, scale);
    return {HeldToInt(w.x), HeldToInt(w.y), HeldToInt(w.width), HeldToInt(w.height)};
}

FrameRect VisiblePart(const PlacedRect& placement, int frameWidth, int frameHeight) {
    if (placement.Empty() || frameWidth <= 0 || frameHeight <= 0) return {};
    // Held far inside 64 bits, so that a rectangle made by hand cannot overflow the sums.
    constexpr int64_t far = int64_t{1} << 61;
    const PlacedRect p{std::clamp(placement.x, -far, far), std::clamp(placement.y, -far, far),
                       std::min(placement.width, far), std::min(placement.height, far)};
    const int64_t x0 = std::max<int64_t>(p.x, 0), y0 = std::max<int64_t>(p.y, 0);
    const int64_t x1 = std::min<int64_t>(p.x + p.width, frameWidth);
    const int64_t y1 = std::min<int64_t>(p.y + p.height, frameHeight);
    if (x1 <= x0 || y1 <= y0) return {};
    return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
}

namespace {

// One bit per (alpha, dst, src): set where the double formula gives one less than the
// whole quotient. Only triples with a whole quotient are evaluated: with g = gcd(a, 255),
// dst (255 - a) + src a is a multiple of 255 exactly when src = dst (mod 255 / g).
class RoundsDownTable {
public:
    RoundsDownTable() : bits_(256u * 256u * 256u / 8u, 0) {
        for (int a = 1; a < 255; ++a) {
            int g = 255, b = a;
            while (b) {
                const int t = g % b;
                g = b;
                b = t;
            }
            const int step = 255 / g;
            for (int d = 0; d < 256; ++d)
                for (int s = d % step; s < 256; s += step) {
                    const unsigned exact = (d * (255u - a) + s * static_cast<unsigned>(a)) / 255u;
                    if (BlendChannelInDouble(a, static_cast<uint8_t>(d), static_cast<uint8_t>(s)) != exact)
                        Set(a, d, s);
                }
        }
    }
    bool Get(int a, int d, int s) const {
        const unsigned i = (static_cast<unsigned>(a) << 16) | (d << 8) | s;
        return (bits_[i >> 3] >> (i & 7)) & 1;
    }

private:
    void Set(int a, int d, int s) {
        const unsigned i = (static_cast<unsigned>(a) << 16) | (d << 8) | s;
        bits_[i >> 3] |= static_cast<uint8_t>(1u << (i & 7));
    }
    std::vector<uint8_t> bits_;
};

}  // namespace

bool BlendRoundsDown(int alpha, uint8_t dst, uint8_t src) {
    static const RoundsDownTable table;
    return table.Get(alpha, dst, src);
}

}  // namespace overlay
