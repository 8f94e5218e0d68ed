// The transform renderer on small pictures: box filter, rotation and tilt, fields, the
// half-row shift, outside colours, nearest sampling and the two-thread split.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CDib.h"
#include "RenderFixtures.h"

namespace {

// Setting useGeneralTransform on the source picks the renderer, so tests that loop over kRenderers
// put the same window through both. The name goes into the trace of a failure.
struct Renderer {
    const char* name;
    bool general;  // useGeneralTransform of the picture
};
const Renderer kRenderers[] = {{"axis-aligned", false}, {"rotated", true}};

// Pixels off the picture have 17 in all three colour bytes. The alpha depends on the source:
// callers expect 0 for 32-bit pictures and 255 for 24-bit ones, which carry no alpha of their own.
bool IsOutside(const uint8_t* p, uint8_t alpha) { return p[0] == 17 && p[1] == 17 && p[2] == 17 && p[3] == alpha; }

// A new show's first key covers the whole picture: each frame pixel is one picture pixel,
// edges included. One pixel more each way reaches past the picture's right and top edges,
// and only there is the outside colour.
TEST(Renderers, AWindowInsideThePictureShowsOnlyThePicture) {
    for (const Renderer& renderer : kRenderers) {
        for (int bits : {24, 32}) {
            for (int quality : {0, 100}) {
                for (int beyond : {0, 1}) {
                    SCOPED_TRACE(std::string(renderer.name) + " " + std::to_string(bits) + " q" +
                                 std::to_string(quality) + (beyond ? " one pixel beyond" : " whole picture"));
                    CDib source(37, 23, bits);
                    FillRandom(source, 7);
                    source.useGeneralTransform = renderer.general;
                    const int w = 37 + beyond, h = 23 + beyond;
                    CDib target(w, h, 32);
                    RenderWithThreads(source, target, {0, 0, float(w), float(h)}, quality, 0, false);
                    const uint8_t outsideAlpha = bits == 32 ? 0 : 255;
                    for (int row = 0; row < h; ++row) {
                        for (int x = 0; x < w; ++x) {
                            const uint8_t* got = PixelAt(target, x, row);
                            if (x == 37 || row == 23) {
                                ASSERT_TRUE(IsOutside(got, outsideAlpha)) << x << "," << row;
                                continue;
                            }
                            const uint8_t* want = PixelAt(source, x, row);
                            ASSERT_EQ(0, std::memcmp(got, want, 3)) << x << "," << row;
                            ASSERT_EQ(got[3], bits == 32 ? want[3] : 255) << x << "," << row;
                        }
                    }
                }
            }
        }
    }
}

TEST(AxisAligned, HalvingAveragesExactlyTwoColumnsAndTwoRows) {
    for (int bits : {24, 32}) {
        SCOPED_TRACE(bits);
        const int bpp = bits / 8;
        CDib source(40, 30, bits);
        FillRandom(source, 11);
        CDib target(20, 15, 32);
        RenderWithThreads(source, target, {0, 0, 40, 30}, 100, 0, false);
        // The last column and the top row included: their cells end on the picture's edges.
        for (int row = 0; row < 15; ++row) {
            for (int x = 0; x < 20; ++x) {
                for (int c = 0; c < bpp; ++c) {
                    const int below = (PixelAt(source, 2 * x, 2 * row)[c] + PixelAt(source, 2 * x, 2 * row + 1)[c]) / 2;
                    const int right =
                        (PixelAt(source, 2 * x + 1, 2 * row)[c] + PixelAt(source, 2 * x + 1, 2 * row + 1)[c]) / 2;
                    ASSERT_EQ(PixelAt(target, x, row)[c], (below + right) / 2) << x << "," << row << " byte " << c;
                }
            }
        }
    }
}

TEST(Renderers, WindowPartlyLeftOfThePictureShowsTheOutsideColourWithItsAlpha) {
    for (const Renderer& renderer : kRenderers) {
        for (int bits : {24, 32}) {
            for (int quality : {0, 100}) {
                SCOPED_TRACE(std::string(renderer.name) + " " + std::to_string(bits) + " q" + std::to_string(quality));
                CDib source(40, 40, bits);
                FillColour(source, 200, 100, 50, 255);
                source.useGeneralTransform = renderer.general;
                CDib target(20, 20, 32);
                // One source pixel per target pixel, the left half of the window off the picture.
                RenderWithThreads(source, target, {-10, 10, 20, 20}, quality, 0, false);
                const uint8_t alpha = bits == 32 ? 0 : 255;
                for (int row = 0; row < 20; ++row) {
                    // Target column x shows source column x - 10, so 0 to 9 lie off the picture.
                    // The check stops at 7 to keep clear of the edge, where filtering may mix
                    // picture and outside colour.
                    for (int x = 0; x < 8; ++x) {
                        ASSERT_TRUE(IsOutside(PixelAt(target, x, row), alpha)) << x << "," << row;
                    }
                    // Column 15 shows source column 5, well inside. Its alpha is 255 in both
                    // depths, from the fill in a 32-bit picture and supplied by the renderer for a
                    // 24-bit one.
                    const uint8_t* inside = PixelAt(target, 15, row);
                    ASSERT_EQ(inside[0], 200);
                    ASSERT_EQ(inside[2], 50);
                    ASSERT_EQ(inside[3], 255);
                }
            }
        }
    }
}

TEST(Renderers, FieldCodesTouchOnlyTheirRows) {
    struct Case {
        int height;
        bool threads, offset;
    };
    // 486 lines split at the odd row 243: the offset keeps the upper half on the field.
    const Case cases[] = {{20, false, false}, {20, true, false}, {486, false, false}, {486, true, true}};
    for (const Renderer& renderer : kRenderers) {
        for (const Case& k : cases) {
            for (int code : {10, 11}) {
                SCOPED_TRACE(std::string(renderer.name) + " height " + std::to_string(k.height) + " code " +
                             std::to_string(code) + (k.threads ? " threads" : ""));
                CDib source(64, 64, 24);
                FillRandom(source, 3);
                source.useGeneralTransform = renderer.general;
                CDib target(16, k.height, 32);
                // A marker value in every byte shows afterwards which rows the renderer wrote.
                std::memset(target.RowPtr(0), 0xAB, target.PixelBytes());
                RenderWithThreads(source, target, {8, 8, 40, 40}, 100, code, k.threads, k.offset);
                // The reference is a full frame made on one thread, so the threaded cases also
                // check that the split changes nothing in a field.
                CDib whole(16, k.height, 32);
                RenderWithThreads(source, whole, {8, 8, 40, 40}, 100, 0, false);
                for (int row = 0; row < k.height; ++row) {
                    // The last digit of the code is the parity of the rows it draws: 10 draws rows
                    // 0, 2, 4 and 11 draws rows 1, 3, 5.
                    const bool mine = row % 2 == code % 10;
                    const uint8_t* got = target.RowPtr(row);
                    if (mine) {
                        // A field row is the same row of the whole frame.
                        ASSERT_EQ(0, std::memcmp(got, whole.RowPtr(row), 64)) << row;
                    } else {
                        // Rows of the other field must keep the marker in all 64 bytes, which is
                        // 16 pixels of 4 bytes; a field drawn later must not destroy the one
                        // already there.
                        for (int i = 0; i < 64; ++i) ASSERT_EQ(got[i], 0xAB) << row;
                    }
                }
            }
        }
    }
}

TEST(Renderers, CodeOneShiftsTheWindowUpByHalfATargetRow) {
    for (const Renderer& renderer : kRenderers) {
        SCOPED_TRACE(renderer.name);
        CDib source(60, 60, 32);
        FillRandom(source, 5);
        source.useGeneralTransform = renderer.general;
        // Two source rows per target row: half a target row is one source row.
        CDib shifted(20, 20, 32), moved(20, 20, 32);
        RenderWithThreads(source, shifted, {5, 5, 40, 40}, 100, 1, false);
        // The window is 40 rows high for 20 target rows, so the shift is 40 / 20 / 2 = 1 source
        // row, and starting at 6 instead of 5 must give the same bytes.
        RenderWithThreads(source, moved, {5, 6, 40, 40}, 100, 0, false);
        EXPECT_EQ(AllBytes(shifted), AllBytes(moved));
        CDib plain(20, 20, 32);
        RenderWithThreads(source, plain, {5, 5, 40, 40}, 100, 0, false);
        // Guards the comparison above: if the shift had no visible effect on this picture, equal
        // frames would prove nothing.
        EXPECT_NE(AllBytes(plain), AllBytes(shifted));
    }
}

// A picture of four coloured quadrants: blue bottom-left, green bottom-right, red top-left,
// white top-right (rows counted from the bottom).
CDib& Quadrants(CDib& dib) {
    const int w = dib.Width(), h = dib.Height();
    for (int row = 0; row < h; ++row) {
        for (int x = 0; x < w; ++x) {
            // Three bytes per pixel, so the picture passed in must be 24-bit.
            uint8_t* p = dib.RowPtr(row) + 3 * x;
            const bool top = row >= h / 2, right = x >= w / 2;
            // White sets all three bytes; the other quadrants set one each, in the order blue,
            // green, red.
            const uint8_t blue = !top && !right, green = !top && right, red = top && !right, white = top && right;
            p[0] = (blue || white) ? 255 : 0;
            p[1] = (green || white) ? 255 : 0;
            p[2] = (red || white) ? 255 : 0;
        }
    }
    return dib;
}

// Colour of a quadrant of a picture, sampled at its centre: 'b', 'g', 'r', 'w' or '?'.
char QuadrantColour(const CDib& dib, bool right, bool top) {
    const uint8_t* p =
        PixelAt(dib, right ? dib.Width() * 3 / 4 : dib.Width() / 4, top ? dib.Height() * 3 / 4 : dib.Height() / 4);
    // The limit of 200 instead of 255 leaves room for rounding in the filtered renderings. A
    // mixture such as red with green matches none of the cases below and gives '?', which makes
    // the string comparison fail.
    const bool b = p[0] > 200, g = p[1] > 200, r = p[2] > 200;
    if (b && g && r) return 'w';
    if (b && !g && !r) return 'b';
    if (g && !b && !r) return 'g';
    if (r && !b && !g) return 'r';
    return '?';
}

TEST(Rotated, QuarterTurnTurnsThePicture) {
    CDib source(100, 100, 24);
    Quadrants(source);
    source.useGeneralTransform = 1;
    for (int quality : {0, 100}) {
        CDib target(50, 50, 32);
        // The window is centred on (50, 50), where the four quadrants meet, so the quadrants of
        // the frame stay single-coloured when the window is turned about its centre.
        RenderWithThreads(source, target, {10, 10, 80, 80}, quality, 0, false);
        // The letters run bottom-left, bottom-right, top-left, top-right, for this string and the
        // turned one.
        const std::string unturned = {QuadrantColour(target, false, false), QuadrantColour(target, true, false),
                                      QuadrantColour(target, false, true), QuadrantColour(target, true, true)};
        EXPECT_EQ(unturned, "bgrw");
        RenderWithThreads(source, target, {10, 10, 80, 80, 90}, quality, 0, false);
        // A quarter turn: the top edge of the picture becomes the left edge of the frame.
        const std::string turned = {QuadrantColour(target, false, false), QuadrantColour(target, true, false),
                                    QuadrantColour(target, false, true), QuadrantColour(target, true, true)};
        // The picture turns anticlockwise: red moves from top-left to bottom-left, blue from there
        // to bottom-right, green up to top-right and white across to top-left.
        EXPECT_EQ(turned, "rbwg") << "quality " << quality;
    }
}

TEST(Rotated, TiltYNarrowsTheTopEdgeAndWidensTheBottomEdge) {
    // A picture whose red byte is the column number: rows of the frame show which columns
    // the window's edges span.
    CDib source(240, 100, 24);
    for (int row = 0; row < 100; ++row) {
        for (int x = 0; x < 240; ++x) {
            uint8_t* p = source.RowPtr(row) + 3 * x;
            p[0] = p[1] = 0;
            // Columns end at 239, so the number fits in a byte without wrapping.
            p[2] = static_cast<uint8_t>(x);
        }
    }
    source.useGeneralTransform = 1;
    CDib target(80, 40, 32);
    // Window x 80..160: at rotY 90, dx = w / 4 = 20 on each side.
    RenderWithThreads(source, target, {80, 20, 80, 60, 0, 0, 90}, 0, 0, false);
    const uint8_t* bottom = target.RowPtr(0);
    EXPECT_NEAR(bottom[2], 60, 1);                 // x0 - dx
    // The bottom edge spans 80 + 2 * 20 = 120 columns over 80 pixels, 1.5 each, so pixel 79 lies
    // 118.5 columns right of 60.
    EXPECT_NEAR(bottom[4 * 79 + 2], 60 + 118, 2);  // w + 2dx wide
    const uint8_t* top = target.RowPtr(39);
    // The last row (39 of 40) is almost at the top edge x0 + dx .. x0 + w - dx.
    EXPECT_NEAR(top[2], 99, 2);
    // At 39/40 of the height the left edge is at 60 + 39 = 99 and the span is 120 - 78 = 42
    // columns. Pixel 79 of 80 then falls at 99 + 41.5, about 140.
    EXPECT_NEAR(top[4 * 79 + 2], 140, 2);
    // The window's middle row is undistorted.
    const uint8_t* middle = target.RowPtr(20);
    EXPECT_NEAR(middle[2], 80, 1);
    EXPECT_NEAR(middle[4 * 79 + 2], 159, 1);
}

TEST(Renderers, QualityChoosesNearestOrFiltered) {
    // Axis-aligned filters above 50, the rotated renderer from 50 on.
    struct Case {
        bool general;
        int quality;
        bool filtered;
    };
    // The pairs 50 and 51, and 49 and 50, sit on either side of the two thresholds, so moving a
    // limit by one or unifying the two renderers' limits fails here.
    const Case cases[] = {{false, 0, false}, {false, 50, false}, {false, 51, true},
                          {true, 0, false},  {true, 49, false},  {true, 50, true}};
    CDib source(64, 64, 24);
    FillRandom(source, 9);
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.general) + " q" + std::to_string(k.quality));
        source.useGeneralTransform = k.general;
        CDib target(16, 16, 32);
        // 1.5 source pixels per target pixel from (4.25, 6.25).
        RenderWithThreads(source, target, {4.25f, 6.25f, 24, 24}, k.quality, 0, false);
        int nearestPixels = 0;
        // The outermost pixels are left out, since a filter may reach beyond the window there; 14
        // x 14 = 196 pixels remain.
        for (int row = 1; row < 15; ++row) {
            for (int x = 1; x < 15; ++x) {
                // The positions have fractions of .25 or .75, for example 5.75 for x = 1 and 7.25
                // for x = 2, so small floating-point errors cannot move the truncated index to a
                // neighbouring pixel.
                const double sx = 4.25 + 1.5 * x, sy = 6.25 + 1.5 * row;
                const uint8_t* want = PixelAt(source, static_cast<int>(sx), static_cast<int>(sy));
                nearestPixels += std::memcmp(PixelAt(target, x, row), want, 3) == 0;
            }
        }
        if (k.filtered) {
            // On random pixels an average rarely equals the nearest pixel in all three bytes, so a
            // few chance matches are allowed.
            EXPECT_LT(nearestPixels, 20);
        } else {
            EXPECT_EQ(nearestPixels, 14 * 14);
        }
    }
}

TEST(RenderTransformed, TwoThreadsGiveTheSameFrameAsOne) {
    struct Case {
        int height, code;
        bool offset;
    };
    // Half of 480 is even and half of 486 is odd, which matters for the fields; heights 1 and 3
    // cannot be divided evenly at all.
    const Case cases[] = {{480, 0, false}, {480, 1, true},  {480, 10, false}, {480, 11, false}, {486, 0, false},
                          {486, 10, true}, {486, 11, true}, {1, 0, false},    {3, 0, true}};
    CDib source(300, 200, 32);
    FillRandom(source, 13);
    for (const Renderer& renderer : kRenderers) {
        source.useGeneralTransform = renderer.general;
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(renderer.name) + " " + std::to_string(k.height) + " code " +
                         std::to_string(k.code));
            // Fractional origins make the rows start between source pixels, where a second half
            // that computed its start differently would show. The angles are zero for the
            // axis-aligned renderer.
            const Window win{20.5f,
                             10.25f,
                             250,
                             170,
                             renderer.general ? 12.0f : 0,
                             renderer.general ? 20.0f : 0,
                             renderer.general ? -30.0f : 0};
            CDib one(72, k.height, 32), two(72, k.height, 32);
            RenderWithThreads(source, one, win, 100, k.code, false, k.offset);
            // Both calls get the same offset setting, so the thread split is the one difference
            // between the frames.
            RenderWithThreads(source, two, win, 100, k.code, true, k.offset);
            EXPECT_EQ(AllBytes(one), AllBytes(two));
        }
    }
}

TEST(RenderTransformed, EmptyPicturesAndTargetsOfOtherDepthsAreRefused) {
    CDib source(16, 16, 24), shallow(8, 8, 24), target(8, 8, 32), palette(16, 16, 8);
    CDib empty(0, 0, 24);  // creation fails: no blocks
    for (bool general : {false, true}) {
        source.useGeneralTransform = general;
        palette.useGeneralTransform = general;
        EXPECT_TRUE(
            RenderAxisAligned(source, &target, {0, 0, 16, 16, 0, 0, 0}, kAllRows, 100, FieldChoice::WholeFrame()));
        EXPECT_FALSE(
            RenderAxisAligned(source, nullptr, {0, 0, 16, 16, 0, 0, 0}, kAllRows, 100, FieldChoice::WholeFrame()));
        // Rows of 4-byte pixels would overrun a 24-bit target.
        std::memset(shallow.RowPtr(0), 0x5A, shallow.PixelBytes());
        EXPECT_FALSE(
            RenderAxisAligned(source, &shallow, {0, 0, 16, 16, 0, 0, 0}, kAllRows, 100, FieldChoice::WholeFrame()));
        EXPECT_EQ(shallow.RowPtr(7)[23], 0x5A);
        EXPECT_FALSE(
            RenderAxisAligned(palette, &target, {0, 0, 16, 16, 0, 0, 0}, kAllRows, 100, FieldChoice::WholeFrame()));
        empty.useGeneralTransform = general;
        EXPECT_FALSE(
            RenderAxisAligned(empty, &target, {0, 0, 16, 16, 0, 0, 0}, kAllRows, 100, FieldChoice::WholeFrame()));
        EXPECT_FALSE(
            RenderAxisAligned(source, &empty, {0, 0, 16, 16, 0, 0, 0}, kAllRows, 100, FieldChoice::WholeFrame()));
    }
}

}  // namespace
