/*
 * Holds the planned blend, the row-by-row blend and the run blenders to the bytes of a plainer
 * blend that serves as the reference. A generated layer goes over a random frame three times,
 * through BlendLayer, through MakeBlendPlan with ApplyBlendPlan, and through RowBlender, each on
 * its own copy of the same bytes. The generators have fixed seeds, so a failure can be run again.
 * Two further tests look at the spans inside a plan and at a frame of another shape.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "BlendPlan.h"

using namespace overlay;

namespace {

// A layer like a graphic: flat areas of a few colours and alphas, soft edges, noise.
LayerPixels GraphicLayer(FrameRect area, std::mt19937& rng) {
    LayerPixels l;
    l.area = area;
    l.argb.resize(static_cast<size_t>(area.width) * area.height);
    const uint32_t flat[] = {0x00000000u, 0xFF2040F0u, 0xE01565C0u, 0x80FFFFFFu, 0x05030303u, 0xFE000000u};
    std::uniform_int_distribution<int> pick(0, 5), run(1, 40), any(0, 255);
    for (int y = 0; y < area.height; ++y) {
        int x = 0;
        while (x < area.width) {
            const int n = run(rng);
            const bool noisy = pick(rng) == 0;
            const uint32_t c = flat[pick(rng)];
            // The stretch is cut at the row's end: a run of 40 begun at x = 70 of 80 fills 10
            // pixels, and the next row starts afresh.
            for (int k = 0; k < n && x < area.width; ++k, ++x)
                l.argb[static_cast<size_t>(y) * area.width + x] =
                    noisy ? (uint32_t(any(rng)) << 24 | uint32_t(any(rng)) << 16 | any(rng) << 8 | any(rng)) : c;
        }
    }
    return l;
}

// Gives the pixel function that the three blends share, so a difference comes from the blending
// alone. The opacity is captured by value because the lambda outlives this call.
auto Opacity(int opacity) {
    return [opacity](uint32_t p) { return SplitArgb(p, OpacityAlpha(static_cast<int>(p >> 24), opacity)); };
}

}  // namespace

TEST(BlendPlan, GivesTheBytesOfTheDirectBlend) {
    std::mt19937 rng(7);
    // The second area reaches past the frame on each side (-7 to 113 over 0 to 97). The fourth
    // leaves 3 x 1 pixels visible, at an alpha of at most 255 * 1 / 100 = 2.
    struct Case {
        int w, h, bpp, pad;
        bool bottomUp;
        FrameRect area;
        int opacity;
    } cases[] = {
        {97, 31, 3, 1, true, {5, 3, 80, 20}, 50},  {97, 31, 4, 0, false, {-7, -2, 120, 40}, 100},
        {64, 16, 3, 0, false, {0, 0, 64, 16}, 73}, {33, 9, 4, 8, true, {30, 8, 10, 10}, 1},
        {300, 4, 3, 2, true, {1, 0, 299, 4}, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << "x" << c.bpp);
        const int stride = c.w * c.bpp + c.pad;
        std::vector<uint8_t> frame(static_cast<size_t>(stride) * c.h);
        // The padding gets random bytes too, so a stray write there shows in the comparison.
        for (auto& b : frame) b = static_cast<uint8_t>(rng());
        std::vector<uint8_t> expected = frame;
        const std::vector<uint8_t> original = frame;
        const LayerPixels layer = GraphicLayer(c.area, rng);

        ImageView direct{expected.data(), c.w, c.h, stride, c.bpp, c.bottomUp};
        BlendLayer(direct, layer, Opacity(c.opacity));
        ImageView planned{frame.data(), c.w, c.h, stride, c.bpp, c.bottomUp};
        const BlendPlan plan = MakeBlendPlan(layer, c.w, c.h, c.bpp, Opacity(c.opacity));
        ApplyBlendPlan(planned, plan);
        EXPECT_EQ(frame, expected);

        // Row by row, as overlays made afresh every frame are blended.
        std::vector<uint8_t> rows = original;
        const ImageView byRows{rows.data(), c.w, c.h, stride, c.bpp, c.bottomUp};
        const int x0 = std::max(c.area.x, 0), x1 = std::min(c.area.x + c.area.width, c.w);
        const int y0 = std::max(c.area.y, 0), y1 = std::min(c.area.y + c.area.height, c.h);
        RowBlender blender(c.bpp, x1 - x0);
        for (int y = y0; y < y1; ++y) {
            // The blender counts from the visible left edge, the layer from its own corner: in the
            // second case x = 0 is entry 0 but layer column 7.
            for (int x = x0; x < x1; ++x) blender.Set(x - x0, Opacity(c.opacity)(layer.At(x - c.area.x, y - c.area.y)));
            blender.Blend(byRows.Row(y) + x0 * c.bpp, x1 - x0);
        }
        EXPECT_EQ(rows, expected) << "row blender";
    }
}

TEST(BlendPlan, RunsAndLanesAgreeWithTheChannelBlendForEveryAlpha) {
    std::mt19937 rng(11);
    for (int bpp : {3, 4})
        for (int a = 0; a < 256; ++a) {
            const BlendSource s{a, static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()),
                                static_cast<uint8_t>(rng())};
            // 37 pixels are 111 or 148 bytes, neither a multiple of 16, so a blend working in
            // blocks of 16 has a remainder to finish.
            const int pixels = 37;
            std::vector<uint8_t> dst(pixels * bpp), plain;
            for (size_t i = 0; i < dst.size(); ++i) dst[i] = static_cast<uint8_t>(i * 7 + a);
            plain = dst;
            BlendUniform(dst.data(), pixels, bpp, s, SourceRoundsDown(s));
            // At 4 bytes a pixel the fourth byte is left alone here, so BlendUniform must keep it
            // as well.
            for (int i = 0; i < pixels; ++i) {
                uint8_t* p = plain.data() + i * bpp;
                p[0] = BlendChannel(a, p[0], s.blue);
                p[1] = BlendChannel(a, p[1], s.green);
                p[2] = BlendChannel(a, p[2], s.red);
            }
            ASSERT_EQ(dst, plain) << "alpha " << a << " bpp " << bpp;

            // BlendRun takes one alpha and one colour for each byte, not for each pixel, so both
            // arrays are as long as the frame bytes.
            std::vector<uint8_t> alpha(dst.size()), colour(dst.size()), run = dst, runPlain = dst;
            for (size_t i = 0; i < dst.size(); ++i)
                alpha[i] = static_cast<uint8_t>(rng()), colour[i] = static_cast<uint8_t>(rng());
            BlendRun(run.data(), alpha.data(), colour.data(), run.size());
            BlendRunPlain(runPlain.data(), alpha.data(), colour.data(), runPlain.size());
            ASSERT_EQ(run, runPlain);
        }
}

TEST(BlendPlan, TransparentRunsCostNothingAndFlatRunsNeedNoLanes) {
    LayerPixels l;
    l.area = {0, 0, 100, 2};
    l.argb.assign(200, 0u);
    for (int x = 10; x < 90; ++x) l.argb[x] = 0xFF112233u;  // row 0: one flat run
    const BlendPlan plan = MakeBlendPlan(l, 100, 2, 3, Opacity(100));
    ASSERT_EQ(plan.spans.size(), 1u);
    EXPECT_TRUE(plan.spans[0].uniform);
    EXPECT_EQ(plan.spans[0].x, 10);
    EXPECT_EQ(plan.spans[0].length, 80);
    EXPECT_TRUE(plan.alpha.empty());
}

TEST(BlendPlan, IsNotAppliedToAFrameOfAnotherShape) {
    LayerPixels l;
    l.area = {0, 0, 4, 4};
    // Opaque black would turn a blended byte from 9 to 0, so even one written pixel shows.
    l.argb.assign(16, 0xFF000000u);
    const BlendPlan plan = MakeBlendPlan(l, 4, 4, 3, Opacity(100));
    std::vector<uint8_t> small(3 * 3 * 3, 9);
    ApplyBlendPlan(ImageView{small.data(), 3, 3, 9, 3, false}, plan);
    EXPECT_EQ(small, std::vector<uint8_t>(27, 9));
}
