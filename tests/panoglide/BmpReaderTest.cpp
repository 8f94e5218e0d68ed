/*
 * Feeds BMP files built in memory to the picture reader and checks the result code and the pixels.
 * A test describes a file in a BmpSpec, has MakeBmp turn it into bytes, sometimes damages those,
 * and reads them into an existing picture whose contents the file should replace. Missing pixel
 * data is not an error here: the reader still reports kReadOk and the pixels it could not fill are
 * black.
 */
#include <gtest/gtest.h>

#include "CDib.h"
#include "TestSupport.h"

namespace {

TEST(BmpReader, ReadsRowsAsStoredBottomUpBlueFirst) {
    for (int bits : {24, 32}) {
        CDib picture(16, 16, 8);
        BmpSpec spec;
        spec.width = 5;
        spec.height = 3;
        spec.bits = bits;
        ASSERT_EQ(ReadBytes(picture, MakeBmp(spec)), kReadOk) << bits;
        EXPECT_EQ(picture.BitCount(), bits);
        EXPECT_TRUE(MatchesPattern(picture, bits == 32)) << bits;
    }
}

TEST(BmpReader, EightBitFilesBringTheirPalette) {
    CDib picture(16, 16, 8);
    BmpSpec spec;
    spec.bits = 8;
    ASSERT_EQ(ReadBytes(picture, MakeBmp(spec)), kReadOk);
    // Palette entries take four bytes, so this is the second byte of entry 10.
    EXPECT_EQ(picture.Palette()[4 * 10 + 1], 245);
    EXPECT_EQ(PixelAt(picture, 2, 0).red, PatternColour(2, 0).red) << "index as stored";
}

TEST(BmpReader, ResultCodes) {
    struct Case {
        const char* what;
        BmpSpec spec;
        int code;
    } cases[] = {
        {"run-length compressed", {3, 2, 8, 1}, kReadCompressed},
        {"bit fields", {3, 2, 16, 3}, kReadCompressed},
        {"8193 wide", {8193, 1, 24}, kReadTooLarge},
        {"8193 high", {1, 8193, 24}, kReadTooLarge},
        {"4 bits", {3, 2, 4}, kReadFewColours},
        {"1 bit", {3, 2, 1}, kReadFewColours},
        {"top-down", {3, -2, 24}, kReadNoMemory},
        {"zero wide", {0, 2, 24}, kReadNoMemory},
        {"48 bits", {3, 2, 48}, kReadUnreadable},
        {"12 bits", {3, 2, 12}, kReadUnreadable},
    };
    for (const Case& c : cases) {
        CDib picture(16, 16, 8);
        Bytes file = MakeBmp(c.spec);
        EXPECT_EQ(ReadBytes(picture, file), c.code) << c.what;
    }
}

TEST(BmpReader, ReadsNoFurtherThanTheFileOrItsDeclaredSize) {
    BmpSpec spec;
    spec.width = 4;
    spec.height = 4;
    Bytes file = MakeBmp(spec);
    // Rows are stored bottom-up, so cutting the end of the file, 12 bytes for each row of four
    // pixels, loses rows 0 and 1 while row 3 survives.
    Bytes cut(file.begin(), file.end() - 2 * 12);  // the top two rows are missing
    CDib picture(16, 16, 8);
    ASSERT_EQ(ReadBytes(picture, cut), kReadOk);
    EXPECT_EQ(PixelAt(picture, 0, 3).red, PatternColour(0, 3).red);
    EXPECT_EQ(PixelAt(picture, 0, 0).red, 0) << "missing rows stay black";

    spec.declareShortFile = true;
    CDib declared(16, 16, 8);
    ASSERT_EQ(ReadBytes(declared, MakeBmp(spec)), kReadOk);
    EXPECT_EQ(PixelAt(declared, 3, 2).green, PatternColour(3, 2).green);
    EXPECT_EQ(PixelAt(declared, 3, 1).green, 0) << "past the declared file size";
}

TEST(BmpReader, APixelOffsetBeyondTheFileReadsNothing) {
    Bytes file = MakeBmp({});
    // Bytes 10 to 13 hold the pixel offset, lowest byte first, here 0x7FFFFFFF, the largest a
    // signed 32-bit value can hold.
    file[10] = 0xFF;
    file[11] = 0xFF;
    file[12] = 0xFF;
    file[13] = 0x7F;
    // The declared file size in bytes 2 to 5 is raised to its maximum as well, so that the offset
    // is not already ruled out by that limit.
    file[2] = file[3] = file[4] = file[5] = 0xFF;
    CDib picture(16, 16, 8);
    EXPECT_EQ(ReadBytes(picture, file), kReadOk);
    EXPECT_EQ(PixelAt(picture, 0, 0).red, 0);
}

}  // namespace
