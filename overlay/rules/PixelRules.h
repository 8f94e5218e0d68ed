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
    bool operator==(const FrameRect& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
};

// The overlay's rectangle in frame pixels before any clipping to the frame. A stored record
// may hold any numbers, so the edges are 64-bit; those MapPlacementWide gives lie within
// +-kPlacedEdgeLimit, which keeps every product of the scalers inside 64 bits.
struct PlacedRect {
    int64_t x = 0;
    int64_t y = 0;
    int64_t width = 0;
    int64_t height = 0;
    PlacedRect() = default;
    PlacedRect(int64_t x_, int64_t y_, int64_t w, int64_t h) : x(x_), y(y_), width(w), height(h) {}
    PlacedRect(const FrameRect& r) : x(r.x), y(r.y), width(r.width), height(r.height) {}  // NOLINT: widening
    bool Empty() const { return width <= 0 || height <= 0; }
    bool operator==(const PlacedRect& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};
constexpr int64_t kPlacedEdgeLimit = int64_t{1} << 38;

// Maps a placement made on a (360 s) x (240 s) preview onto a W x H frame. The products are
// taken in single precision and truncated, as the stored placements always were; an edge
// beyond +-kPlacedEdgeLimit (hundreds of billions of pixels off any frame) is held there.
// Right below left or bottom above top gives a negative size: nothing is drawn.
PlacedRect MapPlacementWide(const Placement& p, int frameWidth, int frameHeight, float scale);
// The same for placements whose rectangle fits in int; other values are held to int's range.
FrameRect MapPlacement(const Placement& p, int frameWidth, int frameHeight, float scale);
// The part of `placement` inside a W x H frame; empty when nothing of it is in the frame.
FrameRect VisiblePart(const PlacedRect& placement, int frameWidth, int frameHeight);

// The blend of one channel is defined in double precision:
//   out = trunc((1 - k) dst + k src), k = a * (1 / 255), alpha a in 0..255,
// so alpha 255 gives src and alpha 0 gives dst.
inline uint8_t BlendChannelInDouble(int alpha, uint8_t dst, uint8_t src) {
    const double k = alpha * (1.0 / 255.0);
    return static_cast<uint8_t>(static_cast<int>((1.0 - k) * dst + k * src));
}

// Whether the double formula lands just below a whole result, one under the exact
// quotient (dst (255 - a) + src a) / 255. It only can when that quotient is whole.
bool BlendRoundsDown(int alpha, uint8_t dst, uint8_t src);

// The same result in integers: the exact quotient is whole or at least 1/255 away from the
// next whole number, far more than the double formula's error, so truncating it agrees
// except where the quotient is whole and the double result fell just short.
inline uint8_t BlendChannel(int alpha, uint8_t dst, uint8_t src) {
    const unsigned v = dst * (255u - alpha) + src * static_cast<unsigned>(alpha);
    unsigned q = (v + 1 + (v >> 8)) >> 8;  // v / 255 for every v up to 255 * 255
    if (q * 255 == v && BlendRoundsDown(alpha, dst, src)) --q;
    return static_cast<uint8_t>(q);
}

// Plateon: the picture's own alpha weakened by the opacity, in integers.
inline int OpacityAlpha(int pictureAlpha, int opacity) { return pictureAlpha * opacity / 100; }

}  // namespace overlay
