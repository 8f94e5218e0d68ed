/*
 * Checks the conversion that scales a picture into a target of another size or depth and can paint
 * a frame around it. The target's own geometry decides the result: the source is stretched over
 * the area inside the border, and each pixel is translated between the two depths. Equal geometry
 * without a border takes a shortcut that copies raw bytes. The tests fill a source, convert it and
 * compare either storage rows or pixels addressed from the top line.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "CDib.h"
#include "TestSupport.h"

namespace {

void FillPattern(CDib& picture) {
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) SetPixel(picture, x, y, PatternColour(x, y));
}

TEST(ConvertInto, EqualGeometryWithoutBorderIsAPlainCopy) {
    CDib source(3, 2, 8);
    source.RowPtr(0)[0] = 7;
    // Changes the blue of entry 7, the index stored in the pixel above. Going through the palette
    // would bring in 250, but the copy must keep index 7.
    source.Palette()[4 * 7] = 250;  // the palette must not be applied
    CDib target(3, 2, 8);
    ASSERT_TRUE(source.ConvertInto(&target, 0xFFFFFF, 0));
    EXPECT_EQ(std::memcmp(source.RowPtr(0), target.RowPtr(0), source.PixelBytes()), 0);
}

TEST(ConvertInto, BorderIsPaintedWithRedFromTheLowByteAndAlphaZero) {
    CDib source(2, 2, 32);
    FillPattern(source);
    CDib target(4, 4, 32);
    ASSERT_TRUE(source.ConvertInto(&target, 0x00302010, 1));  // red 0x10, green 0x20, blue 0x30
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            Colour c = PixelAt(target, x, y);
            // A border of 1 leaves columns and rows 1 and 2, just the 2 x 2 of the source, so no
            // scaling mixes into the comparison.
            bool inside = x >= 1 && x < 3 && y >= 1 && y < 3;
            if (inside) {
                Colour s = PatternColour(x - 1, y - 1);
                EXPECT_EQ(c.red, s.red);
                EXPECT_EQ(c.blue, s.blue);
                EXPECT_EQ(c.alpha, s.alpha) << "32-bit source alpha inside";
            } else {
                EXPECT_EQ(c.red, 0x10) << x << "," << y;
                EXPECT_EQ(c.green, 0x20);
                EXPECT_EQ(c.blue, 0x30);
                EXPECT_EQ(c.alpha, 0);
            }
        }
    }
}

TEST(ConvertInto, NearestNeighbourScalingTruncates) {
    CDib source(2, 2, 24);
    FillPattern(source);
    CDib target(4, 6, 24);
    ASSERT_TRUE(source.ConvertInto(&target, 0, 0));
    // Target storage row i takes source row trunc(i * 2 / 6), column j column trunc(j * 2 / 4).
    for (int row = 0; row < 6; ++row) {
        for (int x = 0; x < 4; ++x) {
            // Integer division gives source row 0 for rows 0 to 2 and source row 1 for rows 3 to
            // 5, as 5 * 2 / 6 is 1.
            int sourceRow = row * 2 / 6;
            const uint8_t* s = source.RowPtr(sourceRow) + 3 * (x / 2);
            const uint8_t* t = target.RowPtr(row) + 3 * x;
            EXPECT_EQ(std::memcmp(s, t, 3), 0) << row << "," << x;
        }
    }
}

TEST(ConvertInto, ReadsEverySourceDepthAndWritesEveryTargetDepth) {
    // One pixel blue 0x48, green 0x90, red 0xD8 in each source form.
    CDib grey(1, 1, 8);
    grey.RowPtr(0)[0] = 3;
    grey.Palette()[12] = 0x48;
    grey.Palette()[13] = 0x90;
    grey.Palette()[14] = 0xD8;
    CDib packed(1, 1, 16);
    // Five bits a channel, blue lowest: 9, 18 and 27 pack to 0x6E49, stored low byte first.
    unsigned v = (0x48 >> 3) | ((0x90 >> 3) << 5) | ((0xD8 >> 3) << 10);
    packed.RowPtr(0)[0] = static_cast<uint8_t>(v);
    packed.RowPtr(0)[1] = static_cast<uint8_t>(v >> 8);
    CDib full(1, 1, 24);
    full.RowPtr(0)[0] = 0x48;
    full.RowPtr(0)[1] = 0x90;
    full.RowPtr(0)[2] = 0xD8;

    CDib target(2, 1, 32);
    ASSERT_TRUE(grey.ConvertInto(&target, 0, 0));
    EXPECT_EQ(target.RowPtr(0)[0], 0x48);
    EXPECT_EQ(target.RowPtr(0)[1], 0x90);
    EXPECT_EQ(target.RowPtr(0)[2], 0xD8);
    EXPECT_EQ(target.RowPtr(0)[3], 0) << "alpha 0 from an 8-bit source";

    // 16 bits read back as (v*8, v/4, v/128) modulo 256: the low bits of the other fields
    // come along, as the pictures always showed.
    ASSERT_TRUE(packed.ConvertInto(&target, 0, 0));
    // For 0x6E49 these give blue 0x48, green 0x92 and red 0xDC, so green and red come back
    // slightly above the 0x90 and 0xD8 that went in.
    EXPECT_EQ(target.RowPtr(0)[0], static_cast<uint8_t>(v * 8));
    EXPECT_EQ(target.RowPtr(0)[1], static_cast<uint8_t>(v / 4));
    EXPECT_EQ(target.RowPtr(0)[2], static_cast<uint8_t>(v / 128));

    CDib target16(1, 1, 16);
    ASSERT_TRUE(full.ConvertInto(&target16, 0, 0));
    EXPECT_EQ(target16.RowPtr(0)[0] | (target16.RowPtr(0)[1] << 8), static_cast<int>(v));

    CDib target24(3, 1, 24);
    ASSERT_TRUE(full.ConvertInto(&target24, 0, 0));
    // Bytes 6 to 8 are the third pixel, which shows that the single source pixel was stretched
    // across the whole row.
    EXPECT_EQ(target24.RowPtr(0)[6], 0x48);
    EXPECT_EQ(target24.RowPtr(0)[8], 0xD8);
}

TEST(ConvertInto, ABorderOfHalfTheSizeOrMoreIsAllFrame) {
    CDib source(2, 2, 24);
    FillPattern(source);
    CDib target(4, 4, 24);
    // With a border of 2 on a side of 4 the inside would run from 2 up to 2, which is empty, so
    // the source is not seen at all.
    ASSERT_TRUE(source.ConvertInto(&target, 0x0000FF, 2));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(PixelAt(target, x, y).red, 255);
}

TEST(ConvertInto, FailsWithoutATarget) {
    CDib source(2, 2, 24);
    EXPECT_FALSE(source.ConvertInto(nullptr, 0, 0));
}

}  // namespace
