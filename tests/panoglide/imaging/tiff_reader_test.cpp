/*
 * Checks the TIFF reader on files assembled by MakeTiff: byte orders, strip layouts, directory
 * positions, sample counts and damaged tables. Good files are compared with the PatternColour
 * pattern, bad ones by result code. The last test patches bytes of a valid file by position, so it
 * depends on the order in which MakeTiff writes the directory entries.
 */
#include <gtest/gtest.h>

#include "CDib.h"
#include "PictureReaders.h"
#include "TestSupport.h"

namespace {

TEST(TiffReader, ThreeSamplesReadUprightWithRedAndBlueExchanged) {
    struct Case {
        const char* what;
        // The values are byte order (true for big-endian), width, height, samples, compression,
        // rows per strip, SHORT offsets and directory position. TIFF keeps a value of up to 4
        // bytes in the entry itself, so two SHORT offsets are stored there, while two LONG ones
        // need a table elsewhere.
        TiffSpec spec;
    } cases[] = {
        {"little-endian, one strip", {false, 5, 3}},
        {"big-endian, one strip", {true, 5, 3}},
        {"strips of two rows, LONG offsets", {false, 5, 5, 3, 1, 2}},
        {"strips of one row, SHORT offsets, big-endian", {true, 5, 4, 3, 1, 1, true}},
        {"two SHORT offsets kept in the entry", {false, 5, 4, 3, 1, 2, true}},
        {"two SHORT offsets kept in the entry, big-endian", {true, 5, 2, 3, 1, 1, true}},
        {"two SHORT offsets in the entry, directory beyond byte 4095", {false, 4, 4, 3, 1, 2, true, 5000}},
        {"directory beyond byte 4095", {false, 5, 3, 3, 1, 0, false, 6000}},
        {"directory beyond byte 4095, strips", {true, 4, 4, 3, 1, 3, false, 5000}},
    };
    for (const Case& c : cases) {
        Bytes file = MakeTiff(c.spec);
        // Stops at a spec that MakeTiff could not build, so it isn't mistaken for a reader
        // failure.
        ASSERT_FALSE(file.empty()) << c.what;
        CDib picture(16, 16, 8);
        ASSERT_EQ(ReadBytes(picture, file), kReadOk) << c.what;
        EXPECT_EQ(picture.BitCount(), 24) << c.what;
        EXPECT_TRUE(MatchesPattern(picture)) << c.what;
    }
}

TEST(TiffReader, OneSampleIsGreyAndFourCarryAlpha) {
    TiffSpec grey;
    grey.samples = 1;
    CDib picture(16, 16, 24);
    ASSERT_EQ(ReadBytes(picture, MakeTiff(grey)), kReadOk);
    EXPECT_EQ(picture.BitCount(), 8);
    EXPECT_EQ(PixelAt(picture, 2, 0).red, PatternColour(2, 0).red);
    // Palette entries are 4 bytes, so this is the third byte of entry 30.
    EXPECT_EQ(picture.Palette()[4 * 30 + 2], 30) << "grey palette";

    TiffSpec rgba;
    rgba.samples = 4;
    ASSERT_EQ(ReadBytes(picture, MakeTiff(rgba)), kReadOk);
    EXPECT_EQ(picture.BitCount(), 32);
    EXPECT_TRUE(MatchesPattern(picture, true));
}

// As Pillow writes greyscale files: no SamplesPerPixel, so one sample, TIFF's default.
TEST(TiffReader, WithoutSamplesPerPixelOneIsAssumed) {
    for (bool bigEndian : {false, true}) {
        TiffSpec spec;
        spec.bigEndian = bigEndian;
        spec.width = 5;
        spec.height = 3;
        spec.samples = 1;
        spec.writeSamples = false;
        CDib picture(16, 16, 24);
        ASSERT_EQ(ReadBytes(picture, MakeTiff(spec)), kReadOk) << bigEndian;
        EXPECT_EQ(picture.BitCount(), 8) << bigEndian;
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 5; ++x) {
                EXPECT_EQ(PixelAt(picture, x, y).red, PatternColour(x, y).red) << x << "," << y;
            }
        }
        EXPECT_EQ(picture.Palette()[4 * 200 + 1], 200) << "grey palette";
    }
}

TEST(TiffReader, ResultCodes) {
    struct Case {
        const char* what;
        TiffSpec spec;
        int code;
    } cases[] = {
        {"LZW", {false, 3, 2, 3, 5}, kReadCompressed},
        {"PackBits", {true, 3, 2, 3, 32773}, kReadCompressed},
        {"8193 wide", {false, 8193, 1, 1}, kReadTooLarge},
        {"8193 high", {false, 1, 8193, 1}, kReadTooLarge},
        {"zero wide", {false, 0, 2, 3}, kReadNoMemory},
        // Sample counts whose rows would be misread as another layout.
        {"two samples", {false, 3, 2, 2}, kReadUnreadable},
        {"five samples", {false, 3, 2, 5}, kReadUnreadable},
        {"no samples", {false, 3, 2, 0}, kReadUnreadable},
    };
    for (const Case& c : cases) {
        CDib picture(16, 16, 8);
        EXPECT_EQ(ReadBytesWith([](CDib& p, ByteCursor& f) { return ReadTiff(p, f); }, picture, MakeTiff(c.spec)),
                  c.code)
            << c.what;
    }
}

TEST(TiffReader, BadSignaturesAndLostDirectoriesAreUnreadable) {
    // The default file is little-endian. Byte 2 is the low byte of the 42, and byte 7 is the top
    // byte of the directory offset, so 0x10 there moves the directory beyond 268 million bytes.
    Bytes file = MakeTiff({});
    struct Case {
        const char* what;
        size_t at;
        uint8_t value;
    } cases[] = {
        {"II without 42", 2, 43},
        {"directory past the end", 7, 0x10},
    };
    for (const Case& c : cases) {
        Bytes bad = file;
        bad[c.at] = c.value;
        CDib picture(16, 16, 8);
        EXPECT_EQ(ReadBytes(picture, bad), kReadUnreadable) << c.what;
    }
    Bytes mm = MakeTiff({true});
    mm[3] = 0;  // "MM" wants 42 in byte 3
    CDib picture(16, 16, 8);
    EXPECT_EQ(ReadBytes(picture, mm), kReadUnreadable);
}

TEST(TiffReader, StripTablesPointingAnywhereStayInsideThePicture) {
    // Entries: width, height, compression, strip offsets, samples, rows per strip.
    TiffSpec spec;
    spec.width = 4;
    spec.height = 6;
    spec.rowsPerStrip = 2;
    Bytes file = MakeTiff(spec);
    Bytes huge = file;
    CDib picture(16, 16, 8);
    auto patch32 = [](Bytes& b, size_t at, uint32_t v) {
        // Writes the low byte first, which suits little-endian files such as this one.
        for (int k = 0; k < 4; ++k) b[at + k] = static_cast<uint8_t>(v >> (8 * k));
    };
    // Bytes 4 to 7 of the header hold the directory's offset.
    size_t dirAt = file[4] | (file[5] << 8) | (file[6] << 16) | (static_cast<size_t>(file[7]) << 24);
    // The directory starts with a 2-byte entry count, followed by entries of 12 bytes. Strip
    // offsets are the fourth entry, at 2 + 36 = 38, and rows per strip the sixth, at 2 + 60 = 62.
    // Within an entry the count is at byte 4 and the value at byte 8.
    size_t stripEntry = dirAt + 2 + 3 * 12;
    size_t rowsEntry = dirAt + 2 + 5 * 12;
    patch32(huge, stripEntry + 4, 0xFFFFFFFF);  // strip count
    huge[rowsEntry + 8] = 0;                    // rows per strip 0
    huge[rowsEntry + 9] = 0;
    // Strips that cannot hold a row end the reading (the test would run into its time
    // limit otherwise).
    EXPECT_EQ(ReadBytes(picture, huge), kReadOk);

    Bytes wild = file;
    // Six rows in strips of two need three LONG offsets, 12 bytes, so the entry's value is the
    // position of a table and not an offset itself.
    patch32(wild, stripEntry + 8, 0x7FFFFFF0);  // the offset table lies past the end
    EXPECT_EQ(ReadBytes(picture, wild), kReadOk) << "offsets past the end read as 0";
}

}  // namespace
