#include "ClipBlend.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "LayerBlend.h"
#include "Resample.h"

namespace keyloom {
namespace {

// A clip like keyed footage: bands of key green, near-key greens, flat colours and noise.
ClipFrame FootageLike(int w, int h, std::mt19937& rng) {
    ClipFrame f;
    f.width = w, f.height = h, f.stride = Rows24Stride(w);
    f.rows.assign(static_cast<size_t>(f.stride) * h, 0);
    const uint8_t flat[][3] = {{0, 200, 0}, {3, 188, 1}, {0, 175, 0}, {40, 40, 220}, {255, 255, 255}};
    std::uniform_int_distribution<int> pick(0, 5), run(1, 12);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w;) {
            const int k = pick(rng), n = run(rng);
            for (int i = 0; i < n && x < w; ++i, ++x) {
                uint8_t* p = &f.rows[static_cast<size_t>(y) * f.stride + x * 3];
                for (int c = 0; c < 3; ++c) p[c] = k < 5 ? flat[k][c] : static_cast<uint8_t>(rng());
            }
        }
    return f;
}

KeySettings Green(int smoothing) {
    KeySettings s;
    s.keySet = true;
    s.green = 200;
    s.toleranceAbove = s.toleranceBelow = 10;
    s.transparency = 70;
    s.smoothing = smoothing;
    return s;
}

}  // namespace

TEST(BlendKeyedClip, GivesTheKeyedBlendOfTheScaledClipPixelForPixel) {
    std::mt19937 rng(4);
    constexpr int64_t far = int64_t{1} << 37;  // placements of any stored numbers reach this far
    struct Case {
        int w, h, bpp;
        bool bottomUp;
        overlay::PlacedRect at;
        KeySettings key;
        ChannelOrder order = ChannelOrder::BlueFirst;
    } cases[] = {
        {97, 41, 3, true, {5, 3, 80, 30}, Green(20)},
        {97, 41, 4, false, {-30, -9, 150, 60}, Green(0)},
        {64, 30, 3, false, {10, 2, 23, 11}, KeySettings{}},
        {50, 20, 4, true, {49, 19, 9, 9}, Green(100)},
        {97, 41, 3, true, {5, 3, 80, 2 * far}, Green(20)},
        {97, 41, 4, false, {-far, -far, 2 * far, 2 * far}, KeySettings{}},
        {50, 20, 3, false, {-far, 2, far + 30, 11}, Green(0)},
        {50, 20, 3, false, {far, 2, far, 11}, Green(0)},     // right of the frame: nothing
        {50, 20, 4, true, {30, 10, -20, 5}, KeySettings{}},  // reversed: nothing
        // As large as the clip (taken without the scale), partly off the frame; red first.
        {50, 20, 4, false, {-5, -3, 23, 11}, Green(20)},
        {50, 20, 3, true, {40, 15, 23, 11}, Green(0), ChannelOrder::RedFirst},
        {97, 41, 4, false, {5, 3, 80, 30}, Green(20), ChannelOrder::RedFirst},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << "x" << c.bpp);
        const ClipFrame clip = FootageLike(23, 11, rng);
        const int stride = c.w * c.bpp + 2;
        std::vector<uint8_t> frame(static_cast<size_t>(stride) * c.h);
        for (auto& b : frame) b = static_cast<uint8_t>(rng());
        std::vector<uint8_t> expected = frame;

        // The same composition in its plainest form: the whole scaled layer, then the rule
        // and the blend pixel by pixel.
        const KeyRule rule(c.key);
        const overlay::LayerPixels layer =
            overlay::ScaleRows24({clip.rows.data(), clip.width, clip.height, clip.stride}, c.at, c.w, c.h);
        overlay::BlendLayer(overlay::ImageView{expected.data(), c.w, c.h, stride, c.bpp, c.bottomUp}, layer,
                            [&rule, &c](uint32_t p) {
                                const KeyedPixel k = rule.Apply(p >> 24, p >> 16, p >> 8, p);
                                // Red first: the frame's first byte takes the red.
                                if (c.order == ChannelOrder::RedFirst)
                                    return overlay::BlendSource{k.alpha, k.blue, k.green, k.red};
                                return overlay::BlendSource{k.alpha, k.red, k.green, k.blue};
                            });

        BlendKeyedClip(overlay::ImageView{frame.data(), c.w, c.h, stride, c.bpp, c.bottomUp}, clip, c.at, rule,
                       c.order);
        EXPECT_EQ(frame, expected);
    }
}

}  // namespace keyloom
