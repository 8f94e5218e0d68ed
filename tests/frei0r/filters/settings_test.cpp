// Parameter values into the core's numbers, and stored path text.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "RecordFile.h"
#include "Settings.h"

namespace {

using frei0r_filters::PercentOf;
using frei0r_filters::PlacementOf;

// A half goes up: 0.375 gives 37.5 and so 38, while 0.994 gives 99.4 and so 99. Values outside
// 0..1 are refused, not clamped.
TEST(Settings, PercentagesAreTheNearestWholePercent) {
    struct Case {
        double value;
        bool ok;
        int percent;
    };
    // 0.29 * 100 is 28.999...: truncated it would be 28.
    const Case cases[] = {{0, true, 0},      {1, true, 100},    {0.29, true, 29}, {0.375, true, 38},
                          {0.994, true, 99}, {-0.01, false, 0}, {1.01, false, 0}, {std::nan(""), false, 0}};
    for (const Case& c : cases) {
        // Starts at a value no row expects, so the row for 0 passes only if PercentOf really
        // writes its result.
        int percent = -1;
        EXPECT_EQ(PercentOf(c.value, percent), c.ok) << c.value;
        if (c.ok) {
            EXPECT_EQ(percent, c.percent) << c.value;
        }
    }
}

TEST(Settings, ColoursAreTheNearestStep) {
    uint8_t r = 0, g = 0, b = 0;
    ASSERT_TRUE(frei0r_filters::ColourBytes({0.0f, 0.784f, 1.0f}, r, g, b));
    EXPECT_EQ(r, 0);
    // 0.784 * 255 is 199.92, which truncation would turn into 199.
    EXPECT_EQ(g, 200);
    EXPECT_EQ(b, 255);
    EXPECT_FALSE(frei0r_filters::ColourBytes({0.0f, 1.5f, 0.0f}, r, g, b));
    // NaN compares false with both bounds, so a check for below 0 or above 1 alone would let it
    // through.
    EXPECT_FALSE(frei0r_filters::ColourBytes({std::nanf(""), 0.0f, 0.0f}, r, g, b));
}

TEST(Settings, PlacementEdgesAreTheNearestPixels) {
    struct Case {
        double l, t, r, b;
        bool ok;
        overlay::PlacedRect at;
    };
    // Edges are fractions of the 720x480 frame, results are x, y, width, height. For 0.29 to 0.5
    // the left edge is 208.8, so 209, the right edge is 360, and the width is 360 - 209 = 151.
    const Case cases[] = {
        {0, 0, 1, 1, true, {0, 0, 720, 480}},
        {20.0 / 720, 40.0 / 480, 84.0 / 720, 88.0 / 480, true, {20, 40, 64, 48}},
        {0.29, 0.29, 0.5, 0.5, true, {209, 139, 151, 101}},
        {-0.5, -0.5, 1.5, 1.5, true, {-360, -240, 1440, 960}},  // partly off the frame
        {0.5, 0, 0.5, 1, false, {}},                            // empty
        {0.6, 0, 0.5, 1, false, {}},                            // right of left
        {0, 0, std::nan(""), 1, false, {}},
        {0, 0, 1, INFINITY, false, {}},
    };
    for (const Case& c : cases) {
        overlay::PlacedRect at;
        std::string why;
        EXPECT_EQ(PlacementOf(c.l, c.t, c.r, c.b, 720, 480, at, why), c.ok) << c.l << "," << c.r;
        if (c.ok) {
            EXPECT_EQ(at, c.at) << at.x << "," << at.y << "," << at.width << "," << at.height;
        } else {
            EXPECT_FALSE(why.empty());
        }
    }
    // Edges beyond any frame are held where the core's scalers still work in 64 bits.
    overlay::PlacedRect at;
    std::string why;
    // 1e300 is finite, so it is accepted where INFINITY is not, but its pixel edge fits no integer
    // and has to be limited before conversion.
    ASSERT_TRUE(PlacementOf(-1e300, 0, 1e300, 1, 720, 480, at, why));
    EXPECT_EQ(at.x, -overlay::kPlacedEdgeLimit);
    EXPECT_EQ(at.width, 2 * overlay::kPlacedEdgeLimit);
}

TEST(RecordFile, StoredTextBecomesUtf8) {
    EXPECT_EQ(frei0r_filters::Utf8Path(u"Z:\\B\u00fcro\\\u65e5.png"), "Z:\\B\xc3\xbcro\\\xe6\x97\xa5.png");
    // A surrogate pair in UTF-16 joins into one four-byte sequence.
    EXPECT_EQ(frei0r_filters::Utf8Path(u"\U0001F600"), "\xf0\x9f\x98\x80");
    // Half a pair alone encodes no character and becomes U+FFFD.
    EXPECT_EQ(frei0r_filters::Utf8Path(std::u16string(1, char16_t(0xD800))), "\xef\xbf\xbd");
}

}  // namespace
