/*
 * Builds small Targa files in memory from a TargaSpec, reads them into a CDib and compares pixels,
 * palette or result code with what the spec asked for. PatternColour gives the colour expected at
 * a position counted from the top, while RowPtr counts rows from the bottom. The pictures usually
 * start with another size or depth, so a successful read has to replace both.
 */
#include <gtest/gtest.h>

#include "CDib.h"
#include "PictureReaders.h"
#include "TestSupport.h"

namespace {

TEST(TargaReader, ReadsBottomUpFilesAndFlipsTopLeftOrigins) {
    struct Case {
        // In the Targa descriptor, bit 0x20 means the first row is the top one, and the low four
        // bits count the alpha bits; 0x28 is both.
        int depth, descriptor;
    } cases[] = {{24, 0}, {24, 0x20}, {32, 8}, {32, 0x28}};
    for (const Case& c : cases) {
        TargaSpec spec;
        spec.width = 5;  // rows of 15 bytes in the file, 16 in memory
        spec.height = 3;
        spec.depth = c.depth;
        spec.descriptor = c.descriptor;
        CDib picture(16, 16, 8);
        ASSERT_EQ(ReadBytes(picture, MakeTarga(spec)), kReadOk) << c.depth << "/" << c.descriptor;
        EXPECT_EQ(picture.BitCount(), c.depth);
        EXPECT_TRUE(MatchesPattern(picture, c.depth == 32)) << c.depth << "/" << c.descriptor;
    }
}

TEST(TargaReader, SkipsIdentificationAndColourMapAndKeepsTheGreyPalette) {
    TargaSpec spec;
    spec.depth = 8;
    spec.imageType = 1;
    spec.idLength = 5;
    spec.mapLength = 256;
    spec.mapEntryBits = 24;
    CDib picture(16, 16, 8);
    ASSERT_EQ(ReadBytes(picture, MakeTarga(spec)), kReadOk);
    EXPECT_EQ(picture.RowPtr(1)[2], PatternColour(2, 0).red);
    // The file's own 256-entry map is skipped, so entry 77 still holds grey 77.
    EXPECT_EQ(picture.Palette()[4 * 77], 77);
}

TEST(TargaReader, SixteenBitRowsAreTheMemoryLayout) {
    TargaSpec spec;
    spec.depth = 16;
    CDib picture(16, 16, 8);
    ASSERT_EQ(ReadBytes(picture, MakeTarga(spec)), kReadOk);
    Colour c = PatternColour(1, 0);
    unsigned v = picture.RowPtr(1)[2] | (picture.RowPtr(1)[3] << 8);
    // Five bits per colour with blue lowest: blue 255, green 128 and red 8 give 31 + 512 + 1024 =
    // 1567.
    EXPECT_EQ(v, static_cast<unsigned>((c.blue >> 3) | ((c.green >> 3) << 5) | ((c.red >> 3) << 10)));
}

TEST(TargaReader, ResultCodes) {
    struct Case {
        const char* what;
        int width, height, depth, type, code;
    } cases[] = {
        {"run-length true colour", 3, 2, 24, 10, kReadCompressed},
        {"run-length grey", 3, 2, 8, 11, kReadCompressed},
        {"8193 wide", 8193, 1, 24, 2, kReadTooLarge},
        {"8193 high", 1, 8193, 24, 2, kReadTooLarge},
        {"zero wide", 0, 2, 24, 2, kReadUnreadable},
        {"negative high", 3, -2, 24, 2, kReadUnreadable},
        {"depth 4", 3, 2, 4, 2, kReadUnreadable},
        {"depth 40", 3, 2, 40, 2, kReadUnreadable},
        // Depths the rest of the system would misread as another layout.
        {"depth 15", 3, 2, 15, 2, kReadUnreadable},
        {"depth 12", 3, 2, 12, 2, kReadUnreadable},
        {"depth 31", 3, 2, 31, 2, kReadUnreadable},
    };
    for (const Case& c : cases) {
        TargaSpec spec;
        spec.width = c.width;
        spec.height = c.height;
        spec.depth = c.depth;
        spec.imageType = c.type;
        spec.cutRowsAfter = 2;
        CDib picture(16, 16, 8);
        EXPECT_EQ(ReadBytesWith(ReadTarga, picture, MakeTarga(spec)), c.code) << c.what;
    }
}

TEST(TargaReader, AShortFileLeavesTheRestBlack) {
    TargaSpec spec;
    spec.width = 4;
    spec.height = 4;
    spec.cutRowsAfter = 1;
    CDib picture(4, 4, 24);
    // Filling with 0xAB first means a black pixel later can only come from the reader.
    std::fill(picture.RowPtr(0), picture.RowPtr(0) + picture.PixelBytes(), 0xAB);
    ASSERT_EQ(ReadBytes(picture, MakeTarga(spec)), kReadOk);
    // Files are bottom-up by default, so the single row kept is y = 3.
    EXPECT_EQ(PixelAt(picture, 1, 3).red, PatternColour(1, 3).red);
    EXPECT_EQ(PixelAt(picture, 1, 0).red, 0) << "rows are cleared before reading";
}

}  // namespace
