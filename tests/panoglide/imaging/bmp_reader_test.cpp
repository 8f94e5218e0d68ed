/*
 * Tests the BMP reader on files from MakeBmp and on one stored palette picture. Most tests go
 * through ReadBytes, while the result codes are taken from ReadBmp alone. They cover pixel order,
 * palettes behind headers of different lengths, files that must be refused, and files whose data
 * ends early or is declared to.
 */
#include <gtest/gtest.h>

#include "CDib.h"
#include "PictureReaders.h"
#include "TestSupport.h"

namespace {

TEST(BmpReader, ReadsRowsAsStoredBottomUpBlueFirst) {
    for (int bits : {24, 32}) {
        CDib picture(16, 16, 8);
        BmpSpec spec;
        // At 24 bits five pixels take 15 bytes and one byte of padding, so a reader that ignored
        // padding would drift from the second row on. At 32 bits there is none.
        spec.width = 5;
        spec.height = 3;
        spec.bits = bits;
        ASSERT_EQ(ReadBytes(picture, MakeBmp(spec)), kReadOk) << bits;
        EXPECT_EQ(picture.BitCount(), bits);
        EXPECT_TRUE(MatchesPattern(picture, bits == 32)) << bits;
    }
}

// The colour a palette picture's pixel stands for.
Colour ThroughPalette(const CDib& picture, int x, int yFromTop) {
    // Palette entries are four bytes, blue first, and PixelAt gives the index as red.
    const uint8_t* entry = picture.Palette() + 4 * PixelAt(picture, x, yFromTop).red;
    return Colour{entry[2], entry[1], entry[0], 0};
}

TEST(BmpReader, EightBitFilesBringThePaletteThatFollowsTheirHeader) {
    // The 40-byte header and the later 108- and 124-byte ones.
    for (uint32_t headerSize : {40u, 108u, 124u}) {
        CDib picture(16, 16, 8);
        BmpSpec spec;
        spec.bits = 8;
        spec.headerSize = headerSize;
        ASSERT_EQ(ReadBytes(picture, MakeBmp(spec)), kReadOk) << headerSize;
        // Green of entry 10 is 255 - 10 = 245. A reader that took the palette to start after 40
        // bytes of a longer header would find one of the zero extra fields here.
        EXPECT_EQ(picture.Palette()[4 * 10 + 1], 245) << headerSize;
        EXPECT_EQ(picture.Palette()[4 * 255], 255) << headerSize;
        EXPECT_EQ(PixelAt(picture, 2, 0).red, PatternColour(2, 0).red) << headerSize << ": index as stored";
    }
    // As ImageMagick writes a palette BMP (its default 124-byte header, -compress none), from
    // a 6 x 3 picture of red 10 + 40x, green 30 + 100y, blue 200 - 30x - 20y.
    CDib picture(16, 16, 8);
    ASSERT_EQ(picture.Load(MakeFileRef(FixturePath("palette-v5.bmp").c_str()), nullptr, true), kLoadDone);
    ASSERT_EQ(picture.BitCount(), 8);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 6; ++x) {
            const Colour c = ThroughPalette(picture, x, y);
            EXPECT_EQ(c.red, 10 + 40 * x) << x << "," << y;
            EXPECT_EQ(c.green, 30 + 100 * y) << x << "," << y;
            EXPECT_EQ(c.blue, 200 - 30 * x - 20 * y) << x << "," << y;
        }
    }
}

TEST(BmpReader, ResultCodes) {
    // The spec values are given in member order: width, height, bits, compression. Reordering
    // BmpSpec would silently change what these cases test.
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
        EXPECT_EQ(ReadBytesWith(ReadBmp, picture, file), c.code) << c.what;
    }
}

TEST(BmpReader, ReadsNoFurtherThanTheFileOrItsDeclaredSize) {
    BmpSpec spec;
    spec.width = 4;
    spec.height = 4;
    Bytes file = MakeBmp(spec);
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
    // Bytes 10 to 13 hold the pixel offset, low byte first, here 0x7FFFFFFF.
    file[10] = 0xFF;
    file[11] = 0xFF;
    file[12] = 0xFF;
    file[13] = 0x7F;
    // The declared size is raised to its largest value, so that it is not what stops the read
    // before the offset is put to the test.
    file[2] = file[3] = file[4] = file[5] = 0xFF;
    CDib picture(16, 16, 8);
    EXPECT_EQ(ReadBytes(picture, file), kReadOk);
    // The pattern has red 10 here, so 0 shows that no pixel was taken from the file.
    EXPECT_EQ(PixelAt(picture, 0, 0).red, 0);
}

}  // namespace
