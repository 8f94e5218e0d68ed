/*
 * Compares the vector kernels for each SimdLevel with the plain routine KeyLanesFrom, over the
 * same pixels and the same KeyBox. The box comes from KeyRule::WidenedBox, so a separate test
 * first shows that KeyRule leaves everything outside that box unchanged. Together they let code
 * use the inside bits to decide which pixels need the rule at all.
 */
#include "KeyLanes.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "KeyRule.h"

namespace keyloom {
namespace {

// Also supplies the suffix of the generated test names, where googletest accepts only letters,
// digits and underscores.
const char* Name(SimdLevel level) {
    switch (level) {
        case SimdLevel::Sse2: return "sse2";
        case SimdLevel::Sse41: return "sse41";
        default: return "avx2";
    }
}

class KeyLanesTest : public testing::TestWithParam<SimdLevel> {
protected:
    void SetUp() override {
        // Relies on SimdLevel being ordered from least to most capable. Skipping in SetUp keeps
        // the test body from running instructions the processor lacks.
        if (GetParam() > ProcessorSimdLevel()) GTEST_SKIP() << "this processor has no " << Name(GetParam());
    }
};

KeySettings Settings(bool set, uint8_t r, uint8_t g, uint8_t b, int tolerance, int smoothing) {
    KeySettings s;
    s.keySet = set;
    s.red = r, s.green = g, s.blue = b;
    s.toleranceAbove = s.toleranceBelow = tolerance;
    s.transparency = 60;
    s.smoothing = smoothing;
    return s;
}

// The keys cover no key set, a box of one single colour, a key at the ends of the byte range where
// the box is clipped, and a wide box (20..220, widened by 7 to 13..227).
const KeySettings kKeys[] = {
    Settings(false, 0, 200, 0, 10, 20), Settings(true, 0, 200, 0, 10, 20), Settings(true, 0, 200, 0, 0, 0),
    Settings(true, 255, 0, 255, 30, 100), Settings(true, 120, 120, 120, 100, 7),
};

}  // namespace

TEST(KeyRule, LeavesEveryPixelOutsideItsWidenedBoxAsItIs) {
    std::mt19937 rng(12);
    for (const KeySettings& s : kKeys) {
        const KeyRule rule(s);
        uint8_t lo[3], hi[3];
        rule.WidenedBox(lo, hi);
        // Random pixels and pixels just outside each bound.
        for (int n = 0; n < 20000; ++n) {
            uint8_t bgr[3];
            for (int c = 0; c < 3; ++c) {
                // A quarter of the rounds aim just below the box and a quarter just above; -1
                // stands for no aim. A bound at 0 or 255 has no byte beyond it, so those rounds
                // fall back to a random value.
                const int edge = n % 4 == 0 ? lo[c] - 1 : (n % 4 == 1 ? hi[c] + 1 : -1);
                bgr[c] = edge >= 0 && edge <= 255 && rng() % 2 ? static_cast<uint8_t>(edge) : static_cast<uint8_t>(rng());
            }
            // Without a key nothing counts as inside, so every pixel must then pass unchanged.
            bool inside = rule.keySet();
            for (int c = 0; c < 3; ++c) inside = inside && bgr[c] >= lo[c] && bgr[c] <= hi[c];
            if (inside) continue;
            const KeyedPixel k = rule.Apply(255, bgr[2], bgr[1], bgr[0]);
            ASSERT_TRUE(k.alpha == 255 && k.red == bgr[2] && k.green == bgr[1] && k.blue == bgr[0])
                << int(bgr[2]) << "," << int(bgr[1]) << "," << int(bgr[0]);
        }
    }
}

TEST_P(KeyLanesTest, GiveTheLanesAndTheInsideBitsOfThePlainSteps) {
    std::mt19937 rng(13);
    for (const KeySettings& s : kKeys) {
        const KeyRule rule(s);
        uint8_t lo[3], hi[3];
        rule.WidenedBox(lo, hi);
        const KeyBox box = KeyBox::Of(rule.keySet(), lo, hi);
        // The pixel counts sit on and around multiples of 4, 8, 16 and 32, so that whole vectors,
        // leftover pixels and rows shorter than one vector are all exercised.
        for (int bpp : {3, 4})
            for (int n : {0, 1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 33, 721}) {
                SCOPED_TRACE(testing::Message() << "bpp " << bpp << " pixels " << n);
                // Pixels near the key colour, at the box's edges, and any.
                std::vector<uint32_t> argb(n);
                for (auto& p : argb) {
                    const int kind = static_cast<int>(rng() % 3);
                    uint32_t v = 0xFF000000u;
                    for (int c = 0; c < 3; ++c) {
                        // Channel 0 is blue because it occupies the lowest byte of an ARGB value.
                        const int key = c == 0 ? s.blue : (c == 1 ? s.green : s.red);
                        const int x = kind == 0 ? key + static_cast<int>(rng() % 21) - 10
                                                : (kind == 1 ? (rng() % 2 ? lo[c] : hi[c]) : static_cast<int>(rng() % 256));
                        v |= static_cast<uint32_t>(std::min(std::max(x, 0), 255)) << (8 * c);
                    }
                    p = v;
                }
                // The lanes get 16 spare bytes for kernels that store whole vectors past the last
                // pixel. The inside bits get no such room: one bit per pixel, rounded up, so 17
                // pixels take 3 bytes.
                const size_t size = static_cast<size_t>(n) * bpp + 16;
                std::vector<uint8_t> alpha(size, 0), colour(size, 0), inside((n + 7) / 8, 0);
                std::vector<uint8_t> wantAlpha = alpha, wantColour = colour, wantInside = inside;
                KeyLanesFrom(0, argb.data(), n, bpp, box, wantAlpha.data(), wantColour.data(), wantInside.data());
                KeyLaneKernelsAt(GetParam()).lanes(argb.data(), n, bpp, box, alpha.data(), colour.data(), inside.data());
                // Cuts off the spare bytes before comparing, since what lands there is not part of
                // the result.
                alpha.resize(static_cast<size_t>(n) * bpp), colour.resize(alpha.size());
                wantAlpha.resize(alpha.size()), wantColour.resize(alpha.size());
                ASSERT_EQ(inside, wantInside);
                ASSERT_EQ(alpha, wantAlpha);
                ASSERT_EQ(colour, wantColour);
            }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, KeyLanesTest, testing::Values(SimdLevel::Sse2, SimdLevel::Sse41, SimdLevel::Avx2),
                         [](const testing::TestParamInfo<SimdLevel>& info) { return std::string(Name(info.param)); });

}  // namespace keyloom
