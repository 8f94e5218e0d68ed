/*
 * Builds Photoshop files in memory, reads each into a CDib, and checks the result code, the depth
 * and the pixels. MakePsd writes a picture from a short spec, and MatchesPattern or PixelAt
 * compares what was read with PatternColour. One test writes its file byte by byte, because it
 * needs exact PackBits packets.
 */
#include <gtest/gtest.h>

#include "CDib.h"
#include "PictureReaders.h"
#include "TestSupport.h"

namespace {

TEST(PhotoshopReader, RgbPlanesReadUprightInBlueGreenRedOrder) {
    struct Case {
        const char* what;
        PsdSpec spec;
        // Three channels give 24 bits; four give 32, and so do five.
        int bits;
    } cases[] = {
        {"raw RGB", {5, 3, 3, 8, 3, 0}, 24},
        {"PackBits RGB", {5, 3, 3, 8, 3, 1}, 24},
        {"raw RGB with alpha", {5, 3, 4, 8, 3, 0}, 32},
        {"PackBits RGB with alpha", {5, 3, 4, 8, 3, 1}, 32},
        {"16 bits a channel (the high byte counts)", {4, 2, 3, 16, 3, 0}, 24},
        {"PackBits rows longer than one run", {200, 2, 3, 8, 3, 1}, 24},
        {"five channels", {3, 2, 5, 8, 3, 1}, 32},
    };
    for (const Case& c : cases) {
        Bytes file = MakePsd(c.spec);
        // Starts at 8 bits, a depth no case expects, so a matching BitCount must come from the
        // read.
        CDib picture(16, 16, 8);
        ASSERT_EQ(ReadBytes(picture, file), kReadOk) << c.what;
        EXPECT_EQ(picture.BitCount(), c.bits) << c.what;
        EXPECT_TRUE(MatchesPattern(picture, c.bits == 32)) << c.what;
    }
}

TEST(PhotoshopReader, GreyAndIndexedPictures) {
    CDib picture(16, 16, 8);
    ASSERT_EQ(ReadBytes(picture, MakePsd({3, 2, 1, 8, 1, 0})), kReadOk);
    EXPECT_EQ(picture.BitCount(), 24);
    Colour c = PixelAt(picture, 2, 1);
    uint8_t v = PatternColour(2, 1).red;
    EXPECT_EQ(c.red, v);
    EXPECT_EQ(c.green, v);
    EXPECT_EQ(c.blue, v);

    // Reads into the same picture again, so the indexed result has to replace the grey one.
    ASSERT_EQ(ReadBytes(picture, MakePsd({3, 2, 1, 8, 2, 1})), kReadOk);
    c = PixelAt(picture, 2, 1);
    EXPECT_EQ(c.red, v) << "table[value]";
    EXPECT_EQ(c.green, 255 - v) << "table[256 + value]";
    EXPECT_EQ(c.blue, v / 2) << "table[512 + value]";
}

TEST(PhotoshopReader, ResultCodes) {
    struct Case {
        const char* what;
        PsdSpec spec;
        int code;
    } cases[] = {
        {"CMYK", {3, 2, 4, 8, 4, 0}, kReadUnreadable},
        {"Lab", {3, 2, 3, 8, 9, 0}, kReadUnreadable},
        {"8193 wide", {8193, 1, 3, 8, 3, 1}, kReadTooLarge},
        {"8193 high", {1, 8193, 3, 8, 3, 1}, kReadTooLarge},
        {"truncated raw", {3, 2, 3, 8, 3, 0, true}, kReadUnreadable},
        {"truncated PackBits", {3, 2, 3, 8, 3, 1, true}, kReadUnreadable},
        {"zero wide", {0, 2, 3, 8, 3, 0}, kReadNoMemory},
        // Zip-compressed planes are not pixels: reading them raw would show noise.
        {"zip", {3, 2, 3, 8, 3, 2}, kReadCompressed},
    };
    for (const Case& c : cases) {
        CDib picture(16, 16, 8);
        // Names the reader directly, so the code is ReadPhotoshop's own and no choice by name or
        // signature plays a part.
        EXPECT_EQ(ReadBytesWith(ReadPhotoshop, picture, MakePsd(c.spec)), c.code) << c.what;
    }
}

TEST(PhotoshopReader, PackBitsRepeatsAndStopsAtTheRowEnd) {
    // One grey row of 130 pixels: -127 repeats 128 times, a literal of 2, then a run that
    // would run past the row and must stop at its end.
    ByteWriter w;
    // Height (1) comes before width (130); the final 1 selects PackBits.
    w.text("8BPS").be16(1).zeros(6).be16(1).be32(1).be32(130).be16(8).be16(1).be32(0).be32(0).be32(0).be16(1);
    // 0x81 fills pixels 0 to 127 with 7, and 0x01 copies 9 and 11 to pixels 128 and 129. The row
    // is then full, so the run of 13 has no pixel left to fill.
    Bytes row = {0x81, 7, 0x01, 9, 11, 0x80, 13};  // 0x80: -128 repeats 129 times
    w.be16(static_cast<unsigned>(row.size())).raw(row);
    CDib picture(16, 16, 8);
    ASSERT_EQ(ReadBytes(picture, w.bytes), kReadOk);
    EXPECT_EQ(PixelAt(picture, 0, 0).red, 7);
    // Pixels 127 and 128 sit on either side of the packet boundary, so a run one too short or too
    // long shows here.
    EXPECT_EQ(PixelAt(picture, 127, 0).red, 7);
    EXPECT_EQ(PixelAt(picture, 128, 0).red, 9);
    EXPECT_EQ(PixelAt(picture, 129, 0).red, 11);
}

TEST(PhotoshopReader, BothSignatureByteOrdersAreRecognised) {
    // Only the four signature bytes are reversed; the fields after them stay as MakePsd wrote
    // them, and the pixels must still match.
    Bytes file = MakePsd({});
    file[0] = 'S';
    file[1] = 'P';
    file[2] = 'B';
    file[3] = '8';
    CDib picture(16, 16, 8);
    EXPECT_EQ(ReadBytes(picture, file), kReadOk);
    EXPECT_TRUE(MatchesPattern(picture));
}

}  // namespace
