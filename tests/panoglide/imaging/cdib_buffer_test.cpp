/*
 * Checks the picture buffer's creation rules and its whole-row operations through the public
 * accessors. Most tests build a picture, put recognisable bytes into storage rows through RowPtr,
 * run one operation and read the bytes back. Creation rules come first, since the copy, flip and
 * swap tests rely on the stride, the black start and the grey palette. Row numbers here are
 * storage rows, not lines counted from the top. An empty picture must answer with zeros, null or
 * false.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "CDib.h"
#include "TestSupport.h"

namespace {

TEST(CDibCreate, WritesTheWindowsHeaderAndAGreyRampPalette) {
    CDib picture(16, 16, 8);
    ASSERT_TRUE(picture.Create(5, 3, 8));
    const DibHeader* h = picture.Header();
    EXPECT_EQ(h->size, 40u);
    EXPECT_EQ(h->width, 5);
    EXPECT_EQ(h->height, 3);
    EXPECT_EQ(h->planes, 1);
    EXPECT_EQ(h->bitCount, 8);
    EXPECT_EQ(h->compression, 0u);
    // Zero is allowed for uncompressed bitmaps, so code that needs a byte count has to take it
    // from PixelBytes and not from this field.
    EXPECT_EQ(h->imageSize, 0u);
    EXPECT_EQ(h->xPelsPerMeter, 1600);
    EXPECT_EQ(h->yPelsPerMeter, 1600);
    EXPECT_EQ(h->colorsUsed, 0u);
    EXPECT_EQ(h->colorsImportant, 0u);
    ASSERT_EQ(picture.PaletteEntries(), 256);
    const uint8_t* palette = picture.Palette();
    // A palette entry is four bytes: blue, green, red and a zero. Entry 100 starts at byte 400 and
    // reads 100, 100, 100, 0.
    for (int i : {0, 1, 100, 255}) {
        EXPECT_EQ(palette[4 * i], i);
        EXPECT_EQ(palette[4 * i + 1], i);
        EXPECT_EQ(palette[4 * i + 2], i);
        EXPECT_EQ(palette[4 * i + 3], 0);
    }
    // Walking the whole block from row 0 depends on the rows lying back to back in memory.
    for (size_t i = 0; i < picture.PixelBytes(); ++i) {
        ASSERT_EQ(picture.RowPtr(0)[i], 0) << "pixels start black";
    }
}

TEST(CDibCreate, PaletteSizesFollowTheDepth) {
    struct Case {
        int bits, entries, lastValue;
    } cases[] = {{2, 4, 3}, {4, 16, 15}, {8, 256, 255}, {16, 0, 0}, {24, 0, 0}, {32, 0, 0}};
    for (const Case& c : cases) {
        CDib picture(4, 4, c.bits);
        ASSERT_FALSE(picture.IsEmpty()) << c.bits;
        EXPECT_EQ(picture.PaletteEntries(), c.entries) << c.bits;
        // Depths above 8 have no entries, and entries - 1 would then index in front of the
        // palette.
        if (c.entries) {
            // The small palettes ramp by index (0..3, 0..15), not over 0..255.
            EXPECT_EQ(picture.Palette()[4 * (c.entries - 1)], c.lastValue) << c.bits;
        }
    }
    // The loop above found 2 and 4 bit pictures not empty, so IsEmpty() being false does not
    // promise that RowPtr gives memory.
    CDib small(4, 4, 4);
    EXPECT_EQ(small.RowPtr(0), nullptr) << "below 8 bits there is no pixel memory";
}

TEST(CDibCreate, RowStrideIsPaddedToFourBytes) {
    struct Case {
        int width, bits, stride;
    } cases[] = {{1, 24, 4}, {1, 8, 4}, {5, 8, 8}, {3, 24, 12}, {2, 16, 4}, {3, 16, 8}, {7, 32, 28}, {4, 24, 12}};
    // The stride is the row's bits rounded up to a multiple of 32: 5 pixels of 8 bits are 40 bits,
    // hence 64 bits or 8 bytes, while 3 pixels of 24 bits are 72, hence 96 bits or 12 bytes.
    for (const Case& c : cases) {
        CDib picture(c.width, 2, c.bits);
        EXPECT_EQ(picture.RowBytes(), c.stride) << c.width << "x" << c.bits;
        EXPECT_EQ(picture.RowPtr(1) - picture.RowPtr(0), c.stride);
    }
}

TEST(CDibCreate, SizesOutsideOneTo8192FailAndKeepThePicture) {
    CDib picture(4, 4, 24);
    // A marker in the old pixels. It survives a refused Create only if the arguments are checked
    // before the buffer is released or cleared.
    picture.RowPtr(2)[5] = 77;
    struct Case {
        int width, height;
    } refused[] = {{8193, 10}, {10, 0}, {0, 10}, {-1, 5}, {5, 8193}};
    for (const Case& c : refused) {
        EXPECT_FALSE(picture.Create(c.width, c.height, 24)) << c.width << "x" << c.height;
        EXPECT_EQ(picture.Width(), 4);
        EXPECT_EQ(picture.RowPtr(2)[5], 77);
    }
    EXPECT_FALSE(picture.Create(4, 5, 12)) << "a depth without a pixel layout";
    EXPECT_EQ(picture.Height(), 4);
}

TEST(CDibCreate, TheLargestPictureIs8192Square) {
    CDib picture(16, 16, 8);
    // This takes 8192 * 8192 * 4 bytes, 256 MiB, and each row is 32768 bytes long.
    ASSERT_TRUE(picture.Create(8192, 8192, 32));
    EXPECT_EQ(picture.Width(), 8192);
    EXPECT_EQ(picture.Height(), 8192);
    picture.RowPtr(8191)[4 * 8191 + 3] = 1;  // the last byte is ours
    EXPECT_TRUE(picture.Create(16, 16, 8)) << "and gives the memory back";
}

TEST(CDibCreate, SameGeometryKeepsThePixelsOtherGeometryClearsThem) {
    CDib picture(4, 3, 24);
    picture.RowPtr(1)[2] = 99;
    // A repeated Create with equal width, height and depth keeps the old contents, so a caller
    // that needs a black picture must clear it itself.
    ASSERT_TRUE(picture.Create(4, 3, 24));
    EXPECT_EQ(picture.RowPtr(1)[2], 99);
    // A change of depth alone counts as new geometry and clears the pixels.
    ASSERT_TRUE(picture.Create(4, 3, 32));
    EXPECT_EQ(picture.RowPtr(1)[2], 0);
    EXPECT_EQ(picture.BitCount(), 32);
}

TEST(CDibRows, PutAndGetCopyWholeRowsBoundedByTheCaller) {
    CDib picture(3, 2, 24);
    // Three 24-bit pixels are 9 bytes, padded to 12. PutRow copies the full stride, padding
    // included, so the caller's buffer must be that long.
    uint8_t row[12];
    for (int i = 0; i < 12; ++i) row[i] = static_cast<uint8_t>(i + 1);
    picture.PutRow(1, row);
    EXPECT_EQ(std::memcmp(picture.RowPtr(1), row, 12), 0);
    uint8_t out[12] = {};
    picture.GetRow(1, out, 5);
    EXPECT_EQ(out[4], 5);
    EXPECT_EQ(out[5], 0) << "no more than maxBytes";
    EXPECT_EQ(picture.RowPtr(2), nullptr);
    picture.PutRow(7, row);  // outside the picture: nothing happens
}

TEST(CDibCopy, CopyToRecreatesAndCopiesPixelsNotThePalette) {
    CDib source(3, 2, 8);
    source.RowPtr(0)[1] = 42;
    // Byte 4 is the blue of entry 1, which the grey ramp sets to 1, so a copied palette would show
    // up as 200.
    source.Palette()[4] = 200;
    CDib target(16, 16, 8);
    ASSERT_TRUE(source.CopyTo(&target, true));
    EXPECT_EQ(target.Width(), 3);
    EXPECT_EQ(target.RowPtr(0)[1], 42);
    EXPECT_EQ(target.Palette()[4], 1) << "target keeps its own palette";
    EXPECT_FALSE(source.CopyTo(nullptr, true));
    CDib empty(0, 0, 8);
    EXPECT_FALSE(empty.CopyTo(&target, true));
}

TEST(CDibCopy, CopyToWithoutRecreationNeverWritesPastTheTarget) {
    CDib source(8, 8, 32);
    std::memset(source.RowPtr(0), 9, source.PixelBytes());
    CDib target(2, 2, 32);
    // Without recreation the 2 x 2 target keeps its 16 bytes while the source holds 256, so the
    // copy has to stop at the smaller size. Byte 7 of row 1 is the target's last one.
    ASSERT_TRUE(source.CopyTo(&target, false));
    EXPECT_EQ(target.Width(), 2);
    EXPECT_EQ(target.RowPtr(1)[7], 9);
}

TEST(CDibRows, FlipVerticalLeavesTheMiddleRowOfAnOddHeight) {
    CDib picture(1, 3, 8);
    for (int row = 0; row < 3; ++row) picture.RowPtr(row)[0] = static_cast<uint8_t>(10 + row);
    picture.FlipVertical();
    EXPECT_EQ(picture.RowPtr(0)[0], 12);
    EXPECT_EQ(picture.RowPtr(1)[0], 11);
    EXPECT_EQ(picture.RowPtr(2)[0], 10);
}

TEST(CDibRows, SwapRedBlueExchangesBytesZeroAndTwo) {
    for (int bits : {24, 32}) {
        CDib picture(2, 1, bits);
        uint8_t* p = picture.RowPtr(0);
        int bpp = bits / 8;
        // With 24 bits the bytes 1 2 3 4 5 6 become 3 2 1 6 5 4. The second pixel shows that the
        // step follows the depth.
        for (int i = 0; i < 2 * bpp; ++i) p[i] = static_cast<uint8_t>(i + 1);
        picture.SwapRedBlue();
        EXPECT_EQ(p[0], 3);
        EXPECT_EQ(p[1], 2);
        EXPECT_EQ(p[2], 1);
        EXPECT_EQ(p[bpp], bpp + 3);
        EXPECT_EQ(p[bpp + 2], bpp + 1);
        if (bits == 32) {
            EXPECT_EQ(p[3], 4) << "alpha stays";
        }
    }
    CDib grey(4, 1, 8);
    grey.RowPtr(0)[0] = 1;
    grey.RowPtr(0)[2] = 3;
    grey.SwapRedBlue();
    EXPECT_EQ(grey.RowPtr(0)[0], 1) << "palette indices are not colours";
}

TEST(CDibEmpty, EveryOperationOnAnEmptyPictureDoesNothing) {
    // The zero width makes creation fail, and the height reads 0 as well although 5 was asked for.
    CDib picture(0, 5, 24);
    ASSERT_TRUE(picture.IsEmpty());
    EXPECT_EQ(picture.Width(), 0);
    EXPECT_EQ(picture.Height(), 0);
    EXPECT_EQ(picture.RowBytes(), 0);
    EXPECT_EQ(picture.RowPtr(0), nullptr);
    CDib other(4, 4, 24);
    EXPECT_FALSE(picture.CopyTo(&other, true));
    EXPECT_FALSE(picture.ConvertInto(&other, 0, 0));
    picture.FlipVertical();
    picture.SwapRedBlue();
    picture.BlurInPlace();
    picture.LimitToVideoLevels();
    EXPECT_EQ(picture.Width(), 0);
}

}  // namespace
