/*
 * Checks the 24-bit and the ARGB scaler by properties their results must have, with few fixed
 * pixel values. A test builds a small picture, passes a view of its rows with a placement and a
 * frame size, and gets back a layer holding the visible area and its pixels. Layer coordinates
 * start at the corner of that area, not of the frame, so comparisons shift them by the area's
 * origin. Views point into the picture's own vector, so the picture has to outlive their use.
 */
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

#include "Resample.h"

using namespace overlay;

namespace {

// Top-down 24-bit rows padded to 4 bytes, as the movie readers hand them out.
struct Picture {
    int width, height, stride;
    std::vector<uint8_t> bytes;
    // Rounds the row length up to a multiple of 4: 5 pixels take 15 bytes and get a stride of 16.
    // The vector is sized from stride, so stride must stay declared before it.
    Picture(int w, int h) : width(w), height(h), stride((w * 3 + 3) & ~3), bytes(static_cast<size_t>(stride) * h, 0) {}
    Rows24 View() const { return {bytes.data(), width, height, stride}; }
    void Put(int x, int y, uint8_t b, uint8_t g, uint8_t r) {
        uint8_t* p = &bytes[static_cast<size_t>(y) * stride + x * 3];
        p[0] = b, p[1] = g, p[2] = r;
    }
    uint32_t Argb(int x, int y) const {
        const uint8_t* p = &bytes[static_cast<size_t>(y) * stride + x * 3];
        return 0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
};

// The order in which the three rng() arguments are evaluated is up to the compiler, so one seed
// may give different pictures on different builds. Compare results with the picture itself, not
// with constants.
Picture Noise(int w, int h, unsigned seed) {
    Picture p(w, h);
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.Put(x, y, uint8_t(rng()), uint8_t(rng()), uint8_t(rng()));
    return p;
}

// Rows of ARGB pixels, as a decoded picture's locked bits.
struct ArgbPicture {
    int width, height;
    std::vector<uint32_t> argb;
    ArgbPicture(int w, int h) : width(w), height(h), argb(static_cast<size_t>(w) * h, 0) {}
    Rows32 View() const { return {reinterpret_cast<const uint8_t*>(argb.data()), width, height, width * 4}; }
    uint32_t& At(int x, int y) { return argb[static_cast<size_t>(y) * width + x]; }
};

ArgbPicture OpaqueNoise(int w, int h, unsigned seed) {
    ArgbPicture p(w, h);
    std::mt19937 rng(seed);
    for (uint32_t& px : p.argb) px = 0xFF000000u | (rng() & 0xFFFFFFu);
    return p;
}

// 2^37. Placements 2 * kFar across are still expected to be drawn below, while one 8 * kFar wide
// is expected to give nothing.
constexpr int64_t kFar = int64_t{1} << 37;

}  // namespace

TEST(Rows24Scaler, ASameSizeCopyIsExactWhereverItLands) {
    // 322 pixels: rows of 966 bytes, padded to 968.
    const Picture clip = Noise(322, 9, 3);
    for (FrameRect at : {FrameRect{0, 0, 322, 9}, FrameRect{17, 4, 322, 9}}) {
        const LayerPixels l = ScaleRows24(clip.View(), at, 400, 20);
        ASSERT_EQ(l.area, at);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 322; ++x) ASSERT_EQ(l.At(x, y), clip.Argb(x, y)) << x << "," << y;
    }
}

TEST(Rows24Scaler, OneFlatColourStaysExactAtAnyScale) {
    struct Case {
        int w, h;
        FrameRect at;
    } cases[] = {
        {7, 5, {0, 0, 322, 97}},
        {322, 97, {3, 2, 7, 5}},
        {1, 1, {0, 0, 50, 3}},
        {2, 3, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        Picture p(c.w, c.h);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) p.Put(x, y, 201, 0, 255);
        const LayerPixels l = ScaleRows24(p.View(), c.at, 400, 120);
        ASSERT_EQ(l.area, c.at);
        // Blue 201 is 0xC9. The match is exact, so weights that did not add up to the full scale,
        // or a rounding drift, would show here.
        for (uint32_t px : l.argb) ASSERT_EQ(px, 0xFFFF00C9u) << c.w << "x" << c.h << " to " << c.at.width;
    }
}

TEST(Rows24Scaler, DoublingSamplesAtPixelCentresAndHoldsTheEdges) {
    // Sample points -0.25, 0.25, 0.75, 1.25 of a 2-pixel ramp 0..255: 0 (held), 63.75,
    // 191.25, 255 (held), rounded.
    Picture p(2, 2);
    p.Put(0, 0, 0, 0, 0), p.Put(1, 0, 255, 100, 10);
    p.Put(0, 1, 0, 0, 0), p.Put(1, 1, 255, 100, 10);
    // Output pixel x samples the source at (x + 0.5) * 2 / 4 - 0.5. The red ramp 0 to 10 gives 2.5
    // and 7.5 in the middle, expected as 3 and 8, so halves round up.
    const LayerPixels across = ScaleRows24(p.View(), {0, 0, 4, 4}, 4, 4);
    const uint8_t blue[4] = {0, 64, 191, 255}, green[4] = {0, 25, 75, 100}, red[4] = {0, 3, 8, 10};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(across.At(x, y), 0xFF000000u | uint32_t(red[x]) << 16 | uint32_t(green[x]) << 8 | blue[x])
                << x << "," << y;

    // Down the rows the same weights: a 1 x 2 picture of black over white.
    Picture q(1, 2);
    q.Put(0, 1, 255, 255, 255);
    const LayerPixels down = ScaleRows24(q.View(), {0, 0, 1, 4}, 1, 4);
    for (int y = 0; y < 4; ++y) EXPECT_EQ(down.At(0, y) & 0xFF, blue[y]) << y;
}

TEST(Rows24Scaler, ClippingToTheFrameKeepsThePixelsOfTheWholePlacement) {
    const Picture clip = Noise(33, 21, 5);
    const FrameRect whole{0, 0, 90, 50};
    const LayerPixels full = ScaleRows24(clip.View(), whole, 90, 50);
    // The same placement moved partly off each edge of a 60 x 30 frame.
    for (FrameRect at : {FrameRect{-20, -7, 90, 50}, FrameRect{10, 5, 90, 50}, FrameRect{-40, 3, 90, 50}}) {
        // For the placement at -20, -7 the area is the full 60 x 30 frame, and its first pixel
        // must equal pixel 20, 7 of the unclipped result. Scaling just the visible part as if it
        // were the whole would shift the sample points and fail.
        const LayerPixels l = ScaleRows24(clip.View(), at, 60, 30);
        const int x0 = std::max(at.x, 0), y0 = std::max(at.y, 0);
        ASSERT_EQ(l.area, (FrameRect{x0, y0, std::min(at.x + 90, 60) - x0, std::min(at.y + 50, 30) - y0}));
        for (int y = 0; y < l.area.height; ++y)
            for (int x = 0; x < l.area.width; ++x)
                ASSERT_EQ(l.At(x, y), full.At(x0 + x - at.x, y0 + y - at.y)) << at.x << "," << at.y;
    }
    // Outside the frame, or empty: nothing.
    for (FrameRect at : {FrameRect{60, 0, 10, 10}, FrameRect{-10, 0, 10, 10}, FrameRect{0, 30, 5, 5},
                         FrameRect{5, 5, 0, 9}, FrameRect{5, 5, 9, -3}})
        EXPECT_TRUE(ScaleRows24(clip.View(), at, 60, 30).argb.empty());
    EXPECT_TRUE(ScaleRows24(Rows24{}, whole, 60, 30).argb.empty());
}

TEST(Rows24Scaler, RowsInAnyOrderGiveTheSamePixels) {
    const Picture clip = Noise(13, 17, 9);
    for (FrameRect at : {FrameRect{0, 0, 40, 50}, FrameRect{0, 0, 40, 8}}) {
        const LayerPixels forward = ScaleRows24(clip.View(), at, 40, 50);
        Rows24Scaler scaler(clip.View(), at, 40, 50);
        std::vector<uint32_t> row(40);
        // The order starts at the last row, jumps back, repeats row 3 and steps down to 2, so a
        // row may not depend on the one asked for before it. The two placements cover both
        // enlarging 17 rows to 50 and shrinking them to 8, and the listed rows exist in both.
        for (int y : {at.height - 1, 0, 3, 3, 2, at.height / 2, 1}) {
            scaler.Row(y, row.data());
            for (int x = 0; x < 40; ++x) ASSERT_EQ(row[x], forward.At(x, y)) << "row " << y;
        }
    }
}

TEST(Rows24Scaler, ExtremeScalesStayInsideTheSource) {
    // Under the sanitizers: every tap lies inside the rows, whatever the scale.
    const Picture clip = Noise(322, 5, 1);
    const Picture dot = Noise(1, 1, 2);
    // The third case puts the small frame near the middle of a placement INT_MAX wide and high. In
    // the fourth the right edge falls exactly on INT_MAX, the last value an int holds, and just 70
    // x 40 pixels of the huge frame are covered.
    struct Case {
        const Picture* p;
        FrameRect at;
        int fw, fh;
    } cases[] = {
        {&clip, {0, 0, 1, 1}, 8, 8},
        {&dot, {0, 0, 1000, 3}, 1000, 3},
        {&clip, {-(INT_MAX / 2), -(INT_MAX / 2), INT_MAX, INT_MAX}, 64, 48},
        {&clip, {INT_MAX - 70, 0, 70, INT_MAX}, INT_MAX, 40},
        {&clip, {0, 0, 3, 100000}, 3, 100},
    };
    for (const Case& c : cases) {
        const LayerPixels l = ScaleRows24(c.p->View(), c.at, c.fw, c.fh);
        EXPECT_FALSE(l.argb.empty());
        for (uint32_t px : l.argb) ASSERT_EQ(px >> 24, 0xFFu);
    }
    // A one-pixel source gives its colour everywhere.
    for (uint32_t px : ScaleRows24(dot.View(), {0, 0, 1000, 3}, 1000, 3).argb) ASSERT_EQ(px, dot.Argb(0, 0));
}

TEST(Rows24Scaler, PlacementsBeyondIntShowTheirVisiblePart) {
    // The top rows of a placement 2^38 pixels tall all sample the clip's first row, which
    // is then scaled across exactly as a one-row clip of the same width would be.
    const Picture clip = Noise(33, 21, 7);
    Picture top(33, 1);
    for (int x = 0; x < 33; ++x) {
        const uint32_t p = clip.Argb(x, 0);
        top.Put(x, 0, uint8_t(p), uint8_t(p >> 8), uint8_t(p >> 16));
    }
    const LayerPixels row = ScaleRows24(top.View(), FrameRect{-5, 0, 70, 1}, 60, 1);
    // Row y samples at (y + 0.5) * 21 / 2^38 - 0.5, which for y up to 29 stays barely above -0.5
    // and is held at the first row.
    const LayerPixels tall = ScaleRows24(clip.View(), PlacedRect{-5, 0, 70, 2 * kFar}, 60, 30);
    ASSERT_EQ(tall.area, (FrameRect{0, 0, 60, 30}));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x) ASSERT_EQ(tall.At(x, y), row.At(x, 0)) << x << "," << y;

    // Spread over the whole range the frame lies between two pixels' centres: one colour.
    const LayerPixels wide = ScaleRows24(clip.View(), PlacedRect{-kFar, -kFar, 2 * kFar, 2 * kFar}, 64, 48);
    ASSERT_EQ(wide.area, (FrameRect{0, 0, 64, 48}));
    // 64 frame pixels span 64 * 33 / 2^38 of a source pixel, far too little to change a rounded
    // colour.
    for (uint32_t px : wide.argb) ASSERT_EQ(px, wide.argb[0]);

    // Past the limits (made by hand), off the frame, or too large to hold: nothing.
    for (PlacedRect at : {PlacedRect{-4 * kFar, 0, 8 * kFar, 30}, PlacedRect{0, 0, INT64_MAX, INT64_MAX},
                          PlacedRect{60, 0, kFar, 30}, PlacedRect{-kFar, 0, kFar, 30}, PlacedRect{0, 0, -kFar, 30}})
        EXPECT_TRUE(ScaleRows24(clip.View(), at, 60, 30).argb.empty()) << at.x << "," << at.width;
    // The visible part would be the whole frame, 2^27 pixels or 512 MiB at four bytes each, and is
    // refused with an empty layer.
    EXPECT_TRUE(ScaleRows24(clip.View(), PlacedRect{0, 0, kFar, kFar}, 1 << 14, 1 << 13).argb.empty());
}

TEST(ArgbScaler, ASameSizeOpaqueCopyIsExactAndOneColourStaysExactAtAnyScale) {
    const ArgbPicture noise = OpaqueNoise(37, 23, 3);
    for (PlacedRect at : {PlacedRect{0, 0, 37, 23}, PlacedRect{-9, 4, 37, 23}, PlacedRect{50, -11, 37, 23}}) {
        // With the placement at -9, 4 the layer's first pixel lies at frame position 0, 4 and must
        // be pixel 9, 0 of the source.
        const LayerPixels l = ScaleArgb(noise.View(), at, 60, 30);
        ASSERT_FALSE(l.argb.empty());
        for (int y = 0; y < l.area.height; ++y)
            for (int x = 0; x < l.area.width; ++x)
                ASSERT_EQ(l.At(x, y), noise.argb[static_cast<size_t>(l.area.y + y - at.y) * 37 + l.area.x + x - at.x]);
    }
    ArgbPicture flat(5, 3);
    for (uint32_t& px : flat.argb) px = 0x80C86432u;  // alpha 128
    // The loop iterates a member of the returned layer, which keeps that temporary alive until the
    // loop ends.
    for (PlacedRect at : {PlacedRect{0, 0, 400, 120}, PlacedRect{3, 2, 7, 11},
                          PlacedRect{-kFar, -kFar, 2 * kFar, 2 * kFar}, PlacedRect{0, 0, 1, 1}})
        for (uint32_t px : ScaleArgb(flat.View(), at, 400, 120).argb) ASSERT_EQ(px, 0x80C86432u);
}

TEST(ArgbScaler, ClippingToTheFrameKeepsThePixelsOfTheWholePlacement) {
    ArgbPicture clip = OpaqueNoise(21, 13, 11);
    // Clears the top two bits of alpha, 255 to 63. Rows blended from this one and its opaque
    // neighbours have varying alpha, so clipping is checked there as well.
    for (int x = 0; x < 21; ++x) clip.At(x, 6) &= 0x3FFFFFFFu;  // a translucent row
    const PlacedRect whole{0, 0, 90, 50};
    const LayerPixels full = ScaleArgb(clip.View(), whole, 90, 50);
    for (PlacedRect at : {PlacedRect{-20, -7, 90, 50}, PlacedRect{10, 5, 90, 50}, PlacedRect{-40, 3, 90, 50}}) {
        const LayerPixels l = ScaleArgb(clip.View(), at, 60, 30);
        ASSERT_EQ(l.area, VisiblePart(at, 60, 30));
        for (int y = 0; y < l.area.height; ++y)
            for (int x = 0; x < l.area.width; ++x)
                ASSERT_EQ(l.At(x, y), full.At(int(l.area.x + x - at.x), int(l.area.y + y - at.y)))
                    << at.x << "," << at.y;
    }
    for (PlacedRect at : {PlacedRect{60, 0, 10, 10}, PlacedRect{-10, 0, 10, 10}, PlacedRect{5, 5, -9, 9},
                          PlacedRect{0, 0, INT64_MAX, 30}})
        EXPECT_TRUE(ScaleArgb(clip.View(), at, 60, 30).argb.empty());
    EXPECT_TRUE(ScaleArgb(Rows32{}, whole, 60, 30).argb.empty());
}

TEST(ArgbScaler, ATransparentPixelLendsNoColourToItsNeighbours) {
    // Opaque red beside transparent green: the scaled pixels fade out but stay red.
    ArgbPicture p(2, 1);
    p.At(0, 0) = 0xFFFF0000u;
    p.At(1, 0) = 0x0000FF00u;
    // The eight samples fall at x / 4 - 0.375: the first two are held at the red pixel, the next
    // four blend, and the last two are held at the transparent one. Plain blending of the colours
    // would let green into the middle four.
    const LayerPixels l = ScaleArgb(p.View(), PlacedRect{0, 0, 8, 1}, 8, 1);
    ASSERT_EQ(l.argb.size(), 8u);
    // Starts above the largest alpha so that the first pixel passes the comparison.
    uint32_t lastAlpha = 256;
    for (uint32_t px : l.argb) {
        const uint32_t a = px >> 24;
        EXPECT_LE(a, lastAlpha);
        if (a != 0) {
            EXPECT_EQ(px & 0xFFFFFFu, 0xFF0000u);
        }
        lastAlpha = a;
    }
    EXPECT_EQ(l.argb.front(), 0xFFFF0000u);
    // A fully transparent result is expected as 0 throughout: the source's green must not remain
    // under alpha 0.
    EXPECT_EQ(l.argb.back(), 0u);
}
