/*
 * Pins the keying arithmetic: a pixel inside the tolerance box around the key colour turns grey
 * and takes the key alpha, one in the smoothing band around the box turns grey with an alpha that
 * ramps up to 255, and one beyond the band passes unchanged. A KeyRule is built from a
 * KeySettings, then applied to pixels given as alpha, red, green, blue. Below, T is the
 * transparency, S the smoothing and d the largest distance of a channel from the box. Fixed cases
 * come first, then sweeps that recompute the ramp in double precision.
 */
#include "KeyRule.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace keyloom {
namespace {

// Tolerance 10 gives a box of green 190..210 with red and blue 0..10, since the lower side stops
// at 0.
KeySettings GreenKey(int tolerance, int transparency, int smoothing) {
    KeySettings s;
    s.keySet = true;
    s.red = 0;
    s.green = 200;
    s.blue = 0;
    s.toleranceAbove = s.toleranceBelow = tolerance;
    s.transparency = transparency;
    s.smoothing = smoothing;
    return s;
}

TEST(GreyValue, WeightsGreenBlueRedAndTruncates) {
    EXPECT_EQ(GreyValue(0, 0, 0), 0);
    EXPECT_EQ(GreyValue(255, 255, 255), 255);  // the weights sum to 1
    EXPECT_EQ(GreyValue(0, 180, 0), 128);      // 128.772
    EXPECT_EQ(GreyValue(255, 0, 0), 54);       // 54.1875
    EXPECT_EQ(GreyValue(0, 0, 255), 18);       // 18.3855
    EXPECT_EQ(GreyValue(5, 195, 8), 141);      // 139.503 + 0.5768 + 1.0625
}

TEST(KeyRule, WithoutAKeyColourThePixelPassesUnchanged) {
    KeySettings s;
    s.keySet = false;
    // The wide tolerance and band must have no effect while keySet is false.
    s.toleranceAbove = s.toleranceBelow = 100;
    s.smoothing = 100;
    const KeyRule rule(s);
    const KeyedPixel p = rule.Apply(255, 0, 0, 0);
    EXPECT_EQ(p.alpha, 255);
    EXPECT_EQ(p.red, 0);
    const KeyedPixel q = rule.Apply(17, 1, 2, 3);
    EXPECT_EQ(q.alpha, 17);
    EXPECT_EQ(q.red, 1);
    EXPECT_EQ(q.green, 2);
    EXPECT_EQ(q.blue, 3);
}

struct KeyCase {
    const char* what;
    int tolerance, transparency, smoothing;
    uint8_t r, g, b;
    int alpha;  // expected blend alpha
    bool grey;  // expected colour: grey of the pixel, or the pixel itself
};

TEST(KeyRule, GreenKeyCases) {
    const KeyCase cases[] = {
        {"inside the box, fully transparent", 10, 100, 0, 5, 195, 8, 0, true},
        {"outside the box, no smoothing: opaque, coloured", 10, 100, 0, 0, 180, 0, 255, false},
        {"d = 10 into a 20 band", 10, 100, 20, 0, 180, 0, 127, true},
        {"d = 1: just above the key alpha", 10, 100, 20, 0, 189, 0, 12, true},
        {"d = S: fully opaque but grey", 10, 100, 20, 0, 170, 0, 255, true},
        {"beyond the band", 10, 100, 20, 0, 169, 0, 255, false},
        {"the largest channel distance decides", 10, 100, 20, 20, 185, 0, 127, true},
        {"T = 0: keyed pixels opaque grey", 10, 0, 0, 5, 195, 8, 254, true},
        {"T = 50 inside the box", 10, 50, 0, 0, 200, 0, 127, true},
        {"tolerance 0 keys the exact colour only", 0, 100, 0, 0, 200, 0, 0, true},
        {"tolerance 0, one step away", 0, 100, 0, 0, 201, 0, 255, false},
        {"box clipped at 255 above", 100, 100, 0, 0, 255, 100, 0, true},
    };
    // The band cases follow 100 - (S - d) T / S percent of 255, truncated. Pixel (0, 180, 0) lies
    // 10 below the box edge of 190, so 100 - 10 * 100 / 20 = 50 percent, 127.5, gives 127. For
    // (20, 185, 0) red is 10 out and green 5; taking green's distance would give 63 instead of
    // 127.
    for (const auto& c : cases) {
        const KeyRule rule(GreenKey(c.tolerance, c.transparency, c.smoothing));
        const KeyedPixel p = rule.Apply(255, c.r, c.g, c.b);
        EXPECT_EQ(p.alpha, c.alpha) << c.what;
        const uint8_t y = GreyValue(c.r, c.g, c.b);
        if (c.grey) {
            EXPECT_EQ(p.red, y) << c.what;
            EXPECT_EQ(p.green, y) << c.what;
            EXPECT_EQ(p.blue, y) << c.what;
        } else {
            EXPECT_EQ(p.red, c.r) << c.what;
            EXPECT_EQ(p.green, c.g) << c.what;
            EXPECT_EQ(p.blue, c.b) << c.what;
        }
    }
    // The worked example's grey.
    EXPECT_EQ(KeyRule(GreenKey(10, 100, 20)).Apply(255, 0, 180, 0).red, 128);
}

TEST(KeyRule, AlphaRisesMonotonicallyThroughTheBandToOpaque) {
    for (int t : {0, 1, 37, 50, 99, 100}) {
        for (int s : {1, 3, 20, 100}) {
            const KeyRule rule(GreenKey(0, t, s));
            // Tolerance 0 shrinks the box to the key colour, so d counts straight down from green
            // 200 and the key alpha is the value at d = 0.
            int previous = rule.KeyAlpha();
            for (int d = 1; d <= s && 200 - d >= 0; ++d) {
                const int a = rule.Apply(255, 0, static_cast<uint8_t>(200 - d), 0).alpha;
                EXPECT_GE(a, previous) << "T=" << t << " S=" << s << " d=" << d;
                // 100 - (S - d) T / S, scaled to 255; the single-precision ramp may land
                // just under a whole number that the exact value reaches.
                const double ramp = 100.0 - (s - d) * static_cast<double>(t) / s;
                // The margin of 1 covers the truncation: 12.75 becomes 12, and a whole number just
                // missed drops by one.
                EXPECT_NEAR(a, 255.0 - (100.0 - ramp) * 2.55, 1.001) << "T=" << t << " S=" << s;
                previous = a;
            }
            // At d = S the ramp is 100 whatever T is, and here the result must be exactly 255; the
            // margin above would let 254 through.
            if (200 - s >= 0) {
                EXPECT_EQ(rule.Apply(255, 0, static_cast<uint8_t>(200 - s), 0).alpha, 255);
            }
        }
    }
}

TEST(KeyRule, EveryChannelValueIsKeyedBandedOrLeftByItsBoxAndWidenedBox) {
    // Uneven tolerances and keys near both ends, where the boxes are clipped to 0..255.
    struct Case {
        uint8_t r, g, b;
        int above, below, transparency, smoothing;
    } cases[] = {
        {0, 200, 0, 10, 10, 100, 20},  {250, 3, 128, 30, 5, 60, 12},  {5, 252, 100, 0, 40, 37, 100},
        {128, 128, 128, 0, 0, 100, 0}, {255, 0, 255, 100, 100, 0, 7},
    };
    for (const Case& c : cases) {
        KeySettings s;
        s.keySet = true;
        s.red = c.r, s.green = c.g, s.blue = c.b;
        s.toleranceAbove = c.above, s.toleranceBelow = c.below;
        s.transparency = c.transparency, s.smoothing = c.smoothing;
        const KeyRule rule(s);
        const int key[3] = {c.r, c.g, c.b};
        for (int ch = 0; ch < 3; ++ch) {
            // For key red 250, above 30 and below 5 the box is 245..255, and smoothing 12 widens
            // it to 233..255.
            const int lo = std::max(key[ch] - c.below, 0), hi = std::min(key[ch] + c.above, 255);
            const int wideLo = std::max(lo - c.smoothing, 0), wideHi = std::min(hi + c.smoothing, 255);
            for (int v = 0; v < 256; ++v) {
                // The other two channels stay on the key, at distance 0, so the swept channel
                // alone decides d.
                int px[3] = {key[0], key[1], key[2]};
                px[ch] = v;
                // Alpha 77 goes in so that a pixel passed through can be told from one given a
                // computed alpha.
                const KeyedPixel p = rule.Apply(77, px[0], px[1], px[2]);
                SCOPED_TRACE(testing::Message() << "key " << key[0] << "," << key[1] << "," << key[2] << " channel "
                                                << ch << " value " << v);
                if (v < wideLo || v > wideHi) {
                    EXPECT_EQ(p.alpha, 77);
                    EXPECT_EQ(p.red, px[0]);
                    EXPECT_EQ(p.blue, px[2]);
                } else {
                    // With the box 245..255, value 235 has d = 10; for T = 60 and S = 12 the ramp
                    // is 100 - 2 * 60 / 12 = 90, an alpha near 229.5.
                    const int d = v < lo ? lo - v : (v > hi ? v - hi : 0);
                    if (d == 0) {
                        EXPECT_EQ(p.alpha, rule.KeyAlpha());
                    } else {
                        // Smoothing 0 does not get here to divide by zero: the widened box then
                        // equals the box, so d is 0.
                        const double ramp =
                            100.0 - (c.smoothing - d) * static_cast<double>(c.transparency) / c.smoothing;
                        EXPECT_NEAR(p.alpha, 255.0 - (100.0 - ramp) * 2.55, 1.001);
                    }
                    EXPECT_EQ(p.red, GreyValue(px[0], px[1], px[2]));
                }
            }
        }
    }
}

// A keyed pixel's alpha comes from the transparency alone: 3 goes in and 254 comes out. Pure red
// lies outside the box with no band around it, so its 90 stays.
TEST(KeyRule, KeyedPixelsIgnoreTheirOwnAlphaAndOthersKeepIt) {
    const KeyRule rule(GreenKey(10, 100, 0));
    EXPECT_EQ(rule.Apply(0, 0, 200, 0).alpha, 0);
    EXPECT_EQ(KeyRule(GreenKey(10, 0, 0)).Apply(3, 0, 200, 0).alpha, 254);
    EXPECT_EQ(rule.Apply(90, 255, 0, 0).alpha, 90);
}

TEST(KeyRule, RecordValuesOutsideTheSliderRangeAreHeldToIt) {
    KeySettings s = GreenKey(500, -40, 1000);
    const KeyRule rule(s);
    // Held to tolerance 100, transparency 0, smoothing 100.
    EXPECT_EQ(rule.Apply(255, 100, 100, 100).alpha, 254);  // inside the box
    // The held box is red 0..100, green 100..255, blue 0..100. Red 200 is therefore the band's
    // last step, and red 201 on the next line keeps its colour instead of turning grey.
    EXPECT_EQ(rule.Apply(255, 200, 100, 0).alpha, 255);    // d = 100 = S
    EXPECT_EQ(rule.Apply(255, 201, 100, 0).red, 201);      // past the band
    EXPECT_EQ(rule.KeyAlpha(), 254);
}

}  // namespace
}  // namespace keyloom
