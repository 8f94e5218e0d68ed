#include "PixelRules.h"

#include <vector>

namespace overlay {

FrameRect MapPlacement(const Placement& p, int frameWidth, int frameHeight, float scale) {
    const float fx = static_cast<float>(frameWidth) / (scale * 360.0f);
    const float fy = static_cast<float>(frameHeight) / (240.0f * scale);
    const float l = static_cast<float>(p.left) * fx;
    const float r = static_cast<float>(p.right) * fx;
    const float t = static_cast<float>(p.top) * fy;
    const float b = static_cast<float>(p.bottom) * fy;
    FrameRect out;
    out.x = static_cast<int>(l);
    out.y = static_cast<int>(t);
    out.width = static_cast<int>(r) - out.x;
    out.height = static_cast<int>(b) - out.y;
    return out;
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
