/*
 * Checks the filters that change a picture's colours in place, and the conversion between RGB and
 * HLS that the tint is measured with. The tests mostly use flat pictures with one or two odd
 * pixels, so that each expected value can be worked out by hand. Results are truncated to whole
 * numbers, and several expectations would be off by one if a filter rounded instead. Alpha keeps
 * its value except when two 32-bit pictures are blended.
 */
#include <gtest/gtest.h>

#include "CDib.h"
#include "HlsColour.h"
#include "TestSupport.h"

namespace {

// A picture whose every channel of every pixel is `value`.
void Fill(CDib& picture, uint8_t value, uint8_t alpha = 0) {
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) SetPixel(picture, x, y, {value, value, value, alpha});
}

TEST(LimitToVideoLevels, LeavesSafePicturesAndCompressesTheRest) {
    CDib safe(3, 3, 24);
    Fill(safe, 18);
    // 18 and 234 are both still within the limits, so this picture must come through unchanged.
    SetPixel(safe, 1, 1, {234, 100, 18, 0});
    safe.LimitToVideoLevels();
    EXPECT_EQ(PixelAt(safe, 0, 0).red, 18);
    EXPECT_EQ(PixelAt(safe, 1, 1).red, 234);

    CDib hot(3, 3, 32);
    Fill(hot, 100, 9);
    // One pixel out of range is enough to compress the whole picture with (86 * v + 1548) / 100:
    // 255 becomes 234, 0 becomes 15, and the surrounding 100 becomes 101.
    SetPixel(hot, 2, 2, {255, 0, 17, 9});
    hot.LimitToVideoLevels();
    Colour c = PixelAt(hot, 2, 2);
    EXPECT_EQ(c.red, 234);
    EXPECT_EQ(c.green, 15);
    EXPECT_EQ(c.blue, 30);  // (86 * 17 + 1548) / 100
    EXPECT_EQ(PixelAt(hot, 0, 0).red, 101) << "the whole picture moves";
    EXPECT_EQ(c.alpha, 9);
}

TEST(AdjustContrastBrightness, ListedValues) {
    struct Case {
        int contrast, brightness, in, out;
    } cases[] = {
        {50, 50, 0, 0},      {50, 50, 77, 77},    {50, 50, 255, 255}, {100, 50, 0, 0},  {100, 50, 64, 0},
        {100, 50, 192, 255}, {100, 50, 128, 128}, {100, 50, 100, 72}, {50, 100, 0, 92}, {50, 100, 100, 192},
        {50, 100, 200, 255}, {50, 0, 100, 8},     {0, 50, 200, 128},
    };
    // At contrast 100 the listed values double their distance from 128: 100 gives 128 - 56 = 72,
    // and 64 gives 0. Brightness 100 adds 92 and brightness 0 takes 92 away, with results held to
    // 0..255. At 50 and 50 nothing changes.
    for (const Case& c : cases) {
        CDib picture(2, 1, 24);
        Fill(picture, static_cast<uint8_t>(c.in));
        picture.AdjustContrastBrightness(c.contrast, c.brightness);
        EXPECT_EQ(PixelAt(picture, 1, 0).green, c.out) << c.contrast << "/" << c.brightness << " on " << c.in;
    }
    CDib indexed(2, 1, 8);
    indexed.RowPtr(0)[0] = 100;
    indexed.AdjustContrastBrightness(100, 100);
    EXPECT_EQ(indexed.RowPtr(0)[0], 100) << "24 and 32 bits only";
}

TEST(TintWithColour, TakesHueAndSaturationFromTheColourAndLightnessFromThePixel) {
    CDib picture(3, 1, 32);
    SetPixel(picture, 0, 0, {128, 128, 128, 5});
    SetPixel(picture, 1, 0, {255, 255, 255, 5});
    SetPixel(picture, 2, 0, {0, 0, 0, 5});
    // The colour has red in its low byte. A grey of 128 has lightness 120, the middle of the
    // 0..240 scale, where full saturation gives the pure hue; at lightness 240 or 0 the hue no
    // longer shows.
    picture.TintWithColour(0x0000FF);  // pure red
    Colour grey = PixelAt(picture, 0, 0);
    EXPECT_EQ(grey.red, 255);
    EXPECT_EQ(grey.green, 0);
    EXPECT_EQ(grey.blue, 0);
    EXPECT_EQ(RgbToHls(grey.red, grey.green, grey.blue).lightness, RgbToHls(128, 128, 128).lightness);
    Colour white = PixelAt(picture, 1, 0), black = PixelAt(picture, 2, 0);
    EXPECT_EQ(white.red + white.green + white.blue, 3 * 255);
    EXPECT_EQ(black.red + black.green + black.blue, 0);
    EXPECT_EQ(grey.alpha, 5);
}

TEST(BlurInPlace, WeighsTheNeighbourhoodAndUsesPixelsAlreadyBlurred) {
    // Only the pixels at 1,1 and 2,1 have neighbours on all sides, so these two are the ones the
    // blur may change.
    CDib picture(4, 3, 24);
    SetPixel(picture, 1, 1, {160, 160, 160, 0});
    picture.BlurInPlace();
    EXPECT_EQ(PixelAt(picture, 1, 1).red, 40) << "4/16 of itself";
    // Its right neighbour sees the blurred value (2 * 40 / 16), not the original
    // (2 * 160 / 16 = 20).
    EXPECT_EQ(PixelAt(picture, 2, 1).red, 5);
    EXPECT_EQ(PixelAt(picture, 0, 1).red, 0) << "edges stay";

    // No pixel of a 2 x 2 picture has a full neighbourhood, so the blur changes nothing.
    CDib tiny(2, 2, 24);
    SetPixel(tiny, 0, 0, {200, 10, 60, 0});
    tiny.BlurInPlace();
    EXPECT_EQ(PixelAt(tiny, 0, 0).red, 200);
}

TEST(BlendWith, WeighsWithTheSystemsOwnPi) {
    CDib frame(2, 2, 32), earlier(2, 2, 32);
    Fill(frame, 200, 200);
    Fill(earlier, 0, 0);
    // At 0.5 the picture's own weight is 0.49995 and the other's 0.50005. An exact half would give
    // 100 here instead of 99.
    ASSERT_TRUE(frame.BlendWith(earlier, 0.5));
    // 0.49995 * 200 = 99.99, truncated.
    EXPECT_EQ(PixelAt(frame, 1, 1).red, 99);
    EXPECT_EQ(PixelAt(frame, 1, 1).alpha, 99) << "both 32 bits: alpha too";

    // A 24-bit picture has no alpha to blend in, so the 32-bit one keeps its 77. The two depths
    // may differ, though the sizes may not.
    CDib solid(2, 2, 32), flat(2, 2, 24);
    Fill(solid, 0, 77);
    Fill(flat, 200);
    ASSERT_TRUE(solid.BlendWith(flat, 0.5));
    EXPECT_EQ(PixelAt(solid, 0, 0).red, 100);  // 0.50005 * 200 = 100.01
    EXPECT_EQ(PixelAt(solid, 0, 0).alpha, 77);

    CDib x0(1, 1, 24), other(1, 1, 24);
    Fill(x0, 10);
    Fill(other, 250);
    ASSERT_TRUE(x0.BlendWith(other, 0.0));
    EXPECT_EQ(PixelAt(x0, 0, 0).red, 250) << "x = 0 is all the other picture";
}

TEST(BlendWith, RefusesAPictureOfAnotherSize) {
    CDib frame(4, 4, 32), small(2, 2, 32);
    Fill(frame, 10);
    Fill(small, 250);
    EXPECT_FALSE(frame.BlendWith(small, 0.5));
    EXPECT_EQ(PixelAt(frame, 3, 3).red, 10);
}

TEST(Hls, KnownColours) {
    struct Case {
        int r, g, b, h, l, s;
    } cases[] = {
        {255, 0, 0, 0, 120, 240},    {0, 255, 0, 80, 120, 240},  {0, 0, 255, 160, 120, 240},
        {255, 255, 0, 40, 120, 240}, {128, 128, 128, 0, 120, 0}, {129, 129, 129, 0, 121, 0},
        {0, 0, 0, 0, 0, 0},          {255, 255, 255, 0, 240, 0}, {255, 0, 255, 200, 120, 240},
    };
    // Hue, lightness and saturation all run to 240. Red, yellow, green, blue and magenta sit at
    // hues 0, 40, 80, 160 and 200, and greys report hue 0 and saturation 0.
    for (const Case& c : cases) {
        Hls hls = RgbToHls(c.r, c.g, c.b);
        EXPECT_EQ(hls.hue, c.h) << c.r << "," << c.g << "," << c.b;
        EXPECT_EQ(hls.lightness, c.l) << c.r << "," << c.g << "," << c.b;
        EXPECT_EQ(hls.saturation, c.s) << c.r << "," << c.g << "," << c.b;
    }
    Rgb red = HlsToRgb(0, 120, 240);
    EXPECT_EQ(red.red, 255);
    EXPECT_EQ(red.green, 0);
    EXPECT_EQ(red.blue, 0);
    Rgb grey = HlsToRgb(77, 60, 0);  // no special case for zero saturation
    // Adding 120, half the divisor, rounds to nearest: 63.75 becomes 64. The hue of 77 has no
    // effect at zero saturation.
    EXPECT_EQ(grey.red, (60 * 255 + 120) / 240);
    EXPECT_EQ(grey.green, grey.red);
    EXPECT_EQ(grey.blue, grey.red);
}

TEST(Hls, RoundTripsStayWithinRounding) {
    // Steps of 15 reach 255 exactly, so the extremes are covered. The HLS scale has fewer steps
    // than a colour byte, so an exact return cannot be asked for.
    for (int r = 0; r < 256; r += 15) {
        for (int g = 0; g < 256; g += 15) {
            for (int b = 0; b < 256; b += 15) {
                Hls hls = RgbToHls(r, g, b);
                Rgb back = HlsToRgb(hls.hue, hls.lightness, hls.saturation);
                ASSERT_NEAR(back.red, r, 4) << r << "," << g << "," << b;
                ASSERT_NEAR(back.green, g, 4) << r << "," << g << "," << b;
                ASSERT_NEAR(back.blue, b, 4) << r << "," << g << "," << b;
            }
        }
    }
}

}  // namespace
