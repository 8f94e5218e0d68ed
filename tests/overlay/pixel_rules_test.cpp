/*
 * Pins down the arithmetic that decides which frame pixels an overlay covers and what bytes they
 * get. The channel blend is compared with its formula in double over the whole input range, and
 * BlendLayer is then run on small frames of either row order with known contents. The placement
 * tests follow a rectangle from preview coordinates to frame coordinates, first in int, then in 64
 * bits, and last clipped to the frame. Much of the expected data rests on truncation, so rounding
 * anywhere would break it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "LayerBlend.h"
#include "PixelRules.h"

using namespace overlay;

TEST(Blend, FullAlphaGivesOverlayAndZeroAlphaGivesFrame) {
    for (int d = 0; d < 256; ++d)
        for (int s = 0; s < 256; ++s) {
            ASSERT_EQ(BlendChannel(255, d, s), s);
            ASSERT_EQ(BlendChannel(0, d, s), d);
        }
}

TEST(Blend, TruncatesTheDoubleResult) {
    // The sum is cut, not rounded: the last case comes to 7.490 + 5.019 = 12.509, and one just
    // above a half would already betray rounding by giving 13.
    struct Case {
        int a, d, s, expected;
    } cases[] = {
        {127, 0, 255, 127},                        // 127/255*255 = 127 exactly
        {128, 0, 255, 128}, {128, 100, 200, 150},  // 100*127/255 + 200*128/255 = 150.196...
        {1, 255, 0, 254},                          // 255*254/255 = 254
        {64, 10, 20, 12},                          // 12.509...
    };
    for (const auto& c : cases) EXPECT_EQ(BlendChannel(c.a, c.d, c.s), c.expected) << c.a << " " << c.d << " " << c.s;
    // The double formula's own quirks: blending a colour with itself can lose one.
    EXPECT_EQ(BlendChannelInDouble(5, 3, 3), 2);
    // Exactly, 3 * 250 / 255 + 3 * 5 / 255 is 3, but in double the sum falls just short and is cut
    // to 2. The integer form has to repeat that loss.
    EXPECT_EQ(BlendChannel(5, 3, 3), 2);
}

TEST(Blend, IntegerFormAgreesWithTheDoubleFormulaEverywhere) {
    // Counts over all 256 * 256 * 256 = 16777216 combinations and asserts once, so a broken
    // formula gives one number instead of a flood of messages.
    long disagreements = 0;
    for (int a = 0; a < 256; ++a)
        for (int d = 0; d < 256; ++d)
            for (int s = 0; s < 256; ++s)
                if (BlendChannel(a, d, s) != BlendChannelInDouble(a, d, s)) ++disagreements;
    EXPECT_EQ(disagreements, 0);
}

TEST(Opacity, IntegerDivision) {
    // 255 * 50 / 100 is 127.5, cut to 127.
    EXPECT_EQ(OpacityAlpha(255, 50), 127);
    EXPECT_EQ(OpacityAlpha(128, 100), 128);
    EXPECT_EQ(OpacityAlpha(255, 0), 0);
    EXPECT_EQ(OpacityAlpha(255, 100), 255);
}

TEST(Placement, MapsPreviewPixelsToFramePixels) {
    // The factors are width / 360 and height / 240 at scale 1. Each edge is truncated first and
    // the size is the difference of the edges: at 1000 wide, edges 1 and 2 become 2 and 5, a width
    // of 3, where truncating the width itself would give 2.
    struct Case {
        Placement p;
        int w, h;
        float s;
        FrameRect expected;
    } cases[] = {
        {{10, 20, 110, 70}, 720, 480, 1.0f, {20, 40, 200, 100}},
        {{0, 0, 360, 240}, 720, 576, 1.0f, {0, 0, 720, 576}},
        {{0, 0, 360, 240}, 1920, 1080, 1.0f, {0, 0, 1920, 1080}},
        {{1, 1, 2, 2}, 1000, 1000, 1.0f, {2, 4, 3, 4}},  // 2.77 -> 2, 5.55 -> 5
        {{-10, -10, 50, 50}, 720, 480, 1.0f, {-20, -20, 120, 120}},
        {{10, 10, 10, 60}, 720, 480, 1.0f, {20, 20, 0, 100}},
    };
    for (const auto& c : cases) {
        const FrameRect r = MapPlacement(c.p, c.w, c.h, c.s);
        EXPECT_EQ(r, c.expected) << r.x << "," << r.y << " " << r.width << "x" << r.height;
    }
    // A preview scale off 1 (as a settings window may leave it) shifts the mapping.
    const FrameRect r = MapPlacement({100, 0, 200, 240}, 720, 480, 1.0526316f);
    // The expected value repeats the float expression, because the product lies close to the whole
    // number 190 and may truncate to either side of it.
    EXPECT_EQ(r.x, static_cast<int>(100.0f * (720.0f / (1.0526316f * 360.0f))));
}

namespace {

// A frame with known contents and the view that BlendLayer writes through. The view points into
// the vector, so a copy of a Frame would still draw into the original's bytes.
struct Frame {
    std::vector<uint8_t> bytes;
    ImageView view;
    Frame(int w, int h, int bpp, bool bottomUp, int pad = 0) {
        const int stride = w * bpp + pad;
        bytes.resize(static_cast<size_t>(stride) * h);
        // Set only after the resize, which may move the storage.
        view = {bytes.data(), w, h, stride, bpp, bottomUp};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Row() takes care of the row order, so the same x and y get the same values in
                // bottom-up and top-down frames.
                uint8_t* p = view.Row(y) + x * bpp;
                p[0] = static_cast<uint8_t>(x * 7);
                p[1] = static_cast<uint8_t>(y * 11);
                p[2] = static_cast<uint8_t>(x + y);
                if (bpp == 4) p[3] = 0x5A;
            }
    }
    // Packs blue lowest, then green and red, with the fourth byte on top, or 0 there at 3 bytes a
    // pixel. This lets frames of different stride and row order be compared by position.
    uint32_t Pixel(int x, int y) const {
        const uint8_t* p = view.Row(y) + x * view.bytesPerPixel;
        return p[0] | p[1] << 8 | p[2] << 16 | (view.bytesPerPixel == 4 ? p[3] << 24 : 0);
    }
};

LayerPixels Layer(FrameRect area, uint32_t argb) {
    LayerPixels l;
    l.area = area;
    l.argb.assign(static_cast<size_t>(area.width) * area.height, argb);
    return l;
}

// Passes on each pixel's own alpha without an opacity percentage; it does not make the layer
// opaque.
auto Opaque = [](uint32_t p) { return SplitArgb(p, static_cast<int>(p >> 24)); };

}  // namespace

TEST(LayerBlend, BottomUpAndTopDownFramesGiveTheSameResult) {
    for (int bpp : {3, 4}) {
        // The paddings differ, giving strides of 41 and 42 at 3 bytes a pixel, so the raw bytes
        // cannot be compared and Pixel() is used.
        Frame up(13, 9, bpp, true, 2), down(13, 9, bpp, false, 3);
        LayerPixels layer = Layer({3, 2, 5, 4}, 0x80FF4020u);
        layer.argb[0] = 0xFF010203u;
        BlendLayer(up.view, layer, Opaque);
        BlendLayer(down.view, layer, Opaque);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 13; ++x) ASSERT_EQ(up.Pixel(x, y), down.Pixel(x, y)) << x << "," << y;
        EXPECT_EQ(up.Pixel(3, 2) & 0xFFFFFF, 0x010203u);  // alpha 255: the overlay exactly (B,G,R = 3,2,1)
    }
}

TEST(LayerBlend, KeepsTheFourthByteAndTheFrameOutsideTheLayer) {
    Frame f(8, 8, 4, true), orig(8, 8, 4, true);
    BlendLayer(f.view, Layer({2, 2, 3, 3}, 0xFFFFFFFFu), Opaque);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // The right and bottom edges are exclusive: 3 pixels from x = 2 are 2, 3 and 4.
            const bool inside = x >= 2 && x < 5 && y >= 2 && y < 5;
            EXPECT_EQ(f.Pixel(x, y) >> 24, 0x5Au);
            if (inside)
                EXPECT_EQ(f.Pixel(x, y) & 0xFFFFFF, 0xFFFFFFu);
            else
                EXPECT_EQ(f.Pixel(x, y), orig.Pixel(x, y));
        }
}

TEST(LayerBlend, ZeroAlphaLeavesTheFrameExactly) {
    Frame f(6, 5, 3, false), orig(6, 5, 3, false);
    BlendLayer(f.view, Layer({0, 0, 6, 5}, 0x00FFFFFFu), Opaque);
    EXPECT_EQ(f.bytes, orig.bytes);
}

TEST(LayerBlend, LayerReachingPastTheFrameWritesOnlyInsideIt) {
    // Guard bytes around the frame catch any write outside it.
    const int w = 5, h = 4, stride = w * 3;
    // The frame takes 60 bytes, with 32 guard bytes before and 32 after it.
    std::vector<uint8_t> memory(stride * h + 64, 0xEE);
    ImageView v{memory.data() + 32, w, h, stride, 3, true};
    // The three layers cover the whole frame, only its corner pixel (4, 3), and nothing at all.
    for (const FrameRect area : {FrameRect{-3, -2, 20, 20}, FrameRect{4, 3, 10, 10}, FrameRect{-10, -10, 5, 5}}) {
        LayerPixels l = Layer(area, 0xFF000000u);
        BlendLayer(v, l, Opaque);
        for (int i = 0; i < 32; ++i) {
            ASSERT_EQ(memory[i], 0xEE);
            ASSERT_EQ(memory[memory.size() - 1 - i], 0xEE);
        }
    }
    EXPECT_EQ(memory[32], 0);  // (0, h - 1) was covered by the first layer
}

TEST(Placement, AnyStoredNumbersMapToEdgesInside64Bits) {
    // The float products truncated as always; where they overflow int the edges go on in 64
    // bits instead of wrapping. (INT_MAX and 2147483632 are 2^31 as
    // floats, 1073742064 is 1073742080.)
    constexpr int64_t k32 = int64_t{1} << 32;
    // At 720 x 480 the factor is 2, so an edge of 2^31 lands on 2^32. Reversed edges keep their
    // negative size. With scale 0 the factor is infinite: -5 goes to the lower limit, 360 and 240
    // to the upper one, and the undefined 0 * infinity must come out as 0.
    struct Case {
        Placement p;
        int w, h;
        float s;
        PlacedRect expected;
    } cases[] = {
        {{10, 20, 110, 70}, 720, 480, 1.0f, {20, 40, 200, 100}},
        {{10, 20, 110, 2147483632}, 720, 480, 1.0f, {20, 40, 200, k32 - 40}},
        {{10, 20, 110, 1073742064}, 360, 240, 1.0f, {10, 20, 100, 1073742080 - 20}},
        {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 720, 480, 1.0f, {-k32, -k32, 2 * k32, 2 * k32}},
        {{110, 70, 10, 20}, 720, 480, 1.0f, {220, 140, -200, -100}},
        {{INT_MAX, INT_MAX, INT_MIN, INT_MIN}, 360, 240, 1.0f, {k32 / 2, k32 / 2, -k32, -k32}},
        // Held at the limit: a frame a billion pixels wide, and a zero scale.
        {{INT_MIN, 0, INT_MAX, 240}, 1 << 30, 240, 1.0f, {-kPlacedEdgeLimit, 0, 2 * kPlacedEdgeLimit, 240}},
        {{0, -5, 360, 240}, 720, 480, 0.0f, {0, -kPlacedEdgeLimit, kPlacedEdgeLimit, 2 * kPlacedEdgeLimit}},
    };
    for (const auto& c : cases) {
        const PlacedRect r = MapPlacementWide(c.p, c.w, c.h, c.s);
        EXPECT_EQ(r, c.expected) << r.x << "," << r.y << " " << r.width << "x" << r.height;
    }
    // The int form agrees wherever the rectangle fits, and is held to int's range elsewhere.
    EXPECT_EQ(MapPlacement({10, 20, 110, 70}, 720, 480, 1.0f), (FrameRect{20, 40, 200, 100}));
    // Position and size are each held to int's range, so here x + width is -1 and no longer the
    // right edge. Clipping has to start from the wide form.
    EXPECT_EQ(MapPlacement({INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 720, 480, 1.0f),
              (FrameRect{INT_MIN, INT_MIN, INT_MAX, INT_MAX}));
}

TEST(Placement, VisiblePartIsThePlacementClippedToTheFrame) {
    constexpr int64_t big = int64_t{1} << 40, huge = INT64_MAX;
    // For {-20, -10, 60, 30} the far edges are 40 and 20, and the near ones rise to 0. A rectangle
    // that only touches the frame, such as one ending at x = 0, is empty, and an empty result must
    // be the default FrameRect. The huge values would overflow if position and size were simply
    // added.
    struct Case {
        PlacedRect at;
        FrameRect expected;
    } cases[] = {
        {{20, 40, 200, 100}, {20, 40, 200, 100}},
        {{-20, -10, 60, 30}, {0, 0, 40, 20}},
        {{700, 470, 100, 100}, {700, 470, 20, 10}},
        {{-big, -big, 2 * big, 2 * big}, {0, 0, 720, 480}},
        {{20, 40, 200, big}, {20, 40, 200, 440}},
        {{-big, -big, huge, huge}, {0, 0, 720, 480}},  // made by hand: held, no overflow
        {{huge, 0, huge, 480}, {}},
        {{720, 0, 10, 480}, {}},
        {{-10, 0, 10, 480}, {}},
        {{0, 480, 720, big}, {}},
        {{20, 40, -200, 100}, {}},
        {{20, 40, 200, 0}, {}},
        {{INT64_MIN, INT64_MIN, INT64_MIN, INT64_MIN}, {}},
    };
    for (const auto& c : cases) {
        const FrameRect r = VisiblePart(c.at, 720, 480);
        EXPECT_EQ(r, c.expected) << c.at.x << "," << c.at.y << ": " << r.x << "," << r.y << " " << r.width << "x"
                                 << r.height;
    }
    EXPECT_TRUE(VisiblePart({0, 0, 10, 10}, 0, 480).Empty());
}
