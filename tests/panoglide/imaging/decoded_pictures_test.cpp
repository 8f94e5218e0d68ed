// Pictures the built-in readers refuse, or would show wrongly, read through the system's
// imaging component (and run-length Targa files through their own reader): each fixture
// against ImageMagick's decode of the same file, written beside it by
// scripts/make-panoglide-fixtures.sh.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "StreamBytes.h"
#include "CDib.h"
#include "CrossPlatformFiles.h"
#include "MemoryStream.h"
#include "PictureReaders.h"
#include "TestSupport.h"

namespace {

Bytes ReadFixture(const std::string& name) {
    std::ifstream in(FixturePath("decoded/" + name), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Stem(const std::string& name) { return name.substr(0, name.rfind('.')); }

// Every pixel against the reference (rows from the top line, blue, green, red, alpha);
// pixels the reference makes fully transparent compare by alpha only, their colour being
// nobody's business.
::testing::AssertionResult MatchesReference(const CDib& picture, const Bytes& reference, int tolerance,
                                            bool withAlpha) {
    const int w = picture.Width(), h = picture.Height();
    if (reference.size() != static_cast<size_t>(w) * h * 4) {
        return ::testing::AssertionFailure()
               << w << " x " << h << " does not match the reference's " << reference.size() << " bytes";
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint8_t* want = &reference[(static_cast<size_t>(y) * w + x) * 4];
            const Colour got = PixelAt(picture, x, y);
            const bool invisible = withAlpha && want[3] == 0;
            const int diffs[4] = {got.blue - want[0], got.green - want[1], got.red - want[2],
                                  withAlpha ? got.alpha - want[3] : 0};
            for (int c = invisible ? 3 : 0; c < 4; ++c) {
                if (std::abs(diffs[c]) > tolerance) {
                    return ::testing::AssertionFailure()
                           << "pixel " << x << "," << y << " (from top) is b/g/r/a " << int(got.blue) << "/"
                           << int(got.green) << "/" << int(got.red) << "/" << int(got.alpha) << ", want "
                           << int(want[0]) << "/" << int(want[1]) << "/" << int(want[2]) << "/" << int(want[3]);
                }
            }
        }
    }
    return ::testing::AssertionSuccess();
}

struct Fixture {
    const char* name;
    int bits;       // of the picture read
    int tolerance;  // 0 but for lossy data and colours divided by alpha
    // Beyond some decoders: Wine's imaging component reads neither JPEG strips nor planes one
    // after the other in TIFF files (Windows' own reads both), and this FFmpeg's TIFF decoder
    // gives black pictures for JPEG strips. Such a file must then be refused, never shown.
    bool mayBeRefused = false;
};

// Written by common tools, refused or misread by the built-in readers.
const Fixture kFixtures[] = {
    {"rgb.png", 24, 0},
    {"rgba.png", 32, 0},
    {"palette.png", 24, 0},
    {"grey.png", 24, 0},
    {"deep.png", 24, 0},
    {"plain.gif", 24, 0},
    {"transparent.gif", 32, 0},
    {"lzw.tif", 24, 0},
    {"deflate.tif", 24, 0},
    {"packbits.tif", 24, 0},
    {"palette.tif", 24, 0},
    {"min-is-white.tif", 24, 0},
    {"premultiplied.tif", 32, 1},
    {"sixteen.tif", 24, 0},
    {"bilevel.tif", 24, 0},
    {"planar.tif", 24, 0, true},
    {"lzw-directory-first.tif", 24, 0},
    {"deflate-directory-first.tif", 24, 0},
    {"packbits-directory-first.tif", 24, 0},
    {"sixteen-directory-first.tif", 24, 0},
    {"rle8.bmp", 24, 0},
    {"four.bmp", 24, 0},
    {"mono.bmp", 24, 0},
    {"bitfields.bmp", 32, 0},
    {"rle.tga", 24, 0},
    {"rle-alpha.tga", 32, 0},
    {"rle-grey.tga", 8, 0},
    {"rle-mapped.tga", 24, 0},
    {"rle-bottom-up.tga", 24, 0},
    {"cmyk.psd", 24, 1},
    {"cmyk-packbits.psd", 24, 1},
    {"jpeg.tif", 24, 8, true},
};

TEST(DecodedPictures, EveryFixtureMatchesTheToolsOwnDecodeUpright) {
    for (const Fixture& f : kFixtures) {
        CDib picture(16, 16, 8);
        MessageCapture messages;
        const int loaded =
            picture.Load(MakeFileRef(FixturePath(std::string("decoded/") + f.name).c_str()), nullptr, true);
        if (loaded != kLoadDone && f.mayBeRefused) {
            ASSERT_EQ(messages.Texts().size(), 1u) << f.name;
            EXPECT_EQ(messages.Texts()[0], std::string("Can't read image file \"") + f.name + "\"  [ 3 ]");
            continue;
        }
        EXPECT_EQ(loaded, kLoadDone) << f.name << (messages.Texts().empty() ? "" : ": " + messages.Texts()[0]);
        if (loaded != kLoadDone) {
            continue;
        }
        EXPECT_EQ(picture.BitCount(), f.bits) << f.name;
        EXPECT_TRUE(MatchesReference(picture, ReadFixture(Stem(f.name) + ".bgra"), f.tolerance, f.bits == 32))
            << f.name;
    }
}

// Cut anywhere, a file of each kind is refused, or read at its own size where a decoder
// tolerates the cut (or, for a TIFF cut before its directory, at the plain reader's 32 x 32
// default where a size tag is cut off, as always), and never read past its end.
TEST(DecodedPictures, TruncatedFilesAreRefusedCleanly) {
    for (const Fixture& f : kFixtures) {
        const Bytes whole = ReadFixture(f.name);
        ASSERT_GT(whole.size(), 20u) << f.name;
        for (size_t cut : {size_t{8}, size_t{20}, whole.size() / 3, whole.size() / 2, whole.size() - 12}) {
            Bytes part(whole.begin(), whole.begin() + cut);
            CDib picture(16, 16, 8);
            const int code = ReadBytes(picture, part, f.name);
            if (code == kReadOk) {
                const bool own = picture.Width() == 9 && picture.Height() == 6;
                const bool tiffDefault = picture.Width() <= 32 && picture.Height() <= 32 && whole[0] == 'I';
                EXPECT_TRUE(own || tiffDefault)
                    << f.name << " cut at " << cut << " read as " << picture.Width() << " x " << picture.Height();
            } else {
                EXPECT_TRUE(code == kReadUnreadable || code == kReadCompressed || code == kReadFewColours)
                    << f.name << " cut at " << cut << " gave " << code;
            }
        }
    }
}

TEST(DecodedPictures, AFileTooWideIsRefusedAsToday) {
    MessageCapture messages;
    CDib picture(16, 16, 8);
    EXPECT_EQ(picture.Load(MakeFileRef(FixturePath("decoded/wide.png").c_str()), nullptr, true), kLoadFailed);
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0], "Images must be smaller than 8192 pixels");
    EXPECT_EQ(picture.Width(), 16) << "the picture is left as it was";
}

TEST(DecodedPictures, AnUnreadableFileIsNamedInItsMessage) {
    ScratchFolder folder;
    const Bytes whole = ReadFixture("rgb.png");
    folder.Write("cut short.png", Bytes(whole.begin(), whole.begin() + 60));
    MessageCapture messages;
    CDib picture(16, 16, 8);
    EXPECT_EQ(picture.Load(MakeFileRef(folder.File("cut short.png").c_str()), nullptr, true), kLoadFailed);
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0], "Can't read image file \"cut short.png\"  [ 3 ]");
}

TEST(DecodedPictures, TheAlternativeFolderFindsThemByFileName) {
    ScratchFolder folder;
    for (const char* name : {"rgba.png", "plain.gif", "lzw.tif"}) {
        folder.Write(name, ReadFixture(name));
        const std::string original = std::string("C:\\gone\\") + name;
        FileRef alt = MakeFileRef(folder.File("").c_str());
        CDib picture(16, 16, 8);
        EXPECT_EQ(picture.Load(MakeFileRef(original.c_str()), &alt, true), kLoadDone) << name;
        EXPECT_EQ(picture.Width(), 9) << name;
    }
}

// The tags of a file the plain TIFF reader reads as it always did send nothing on: its
// result is the reader's own, byte for byte.
TEST(DecodedPictures, PlainTiffFilesStayWithTheirReader) {
    for (int samples : {1, 3, 4}) {
        TiffSpec spec;
        spec.width = 5;
        spec.height = 3;
        spec.samples = samples;
        const Bytes file = MakeTiff(spec);
        CDib viaDispatch(16, 16, 8), direct(16, 16, 8);
        ASSERT_EQ(ReadBytes(viaDispatch, file), kReadOk) << samples;
        MemoryStream stream(file);
        StreamBytes streamBytes(stream);
        ByteCursor cursor(streamBytes);
        ASSERT_EQ(ReadTiff(direct, cursor), kReadOk) << samples;
        ASSERT_EQ(viaDispatch.BitCount(), direct.BitCount()) << samples;
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(0, std::memcmp(viaDispatch.RowPtr(row), direct.RowPtr(row), direct.RowBytes())) << samples;
        }
    }
}

// A top-down BMP cannot be read by the BMP reader (its negative height fails Create); the
// system decoder takes its first row as the top line. (The fixture writes the pattern's
// bottom line first whatever the sign of the height.)
TEST(DecodedPictures, ATopDownBmpReadsItsFirstRowAsTheTopLine) {
    BmpSpec spec;
    spec.width = 5;
    spec.height = -3;
    CDib picture(16, 16, 8);
    ASSERT_EQ(ReadBytes(picture, MakeBmp(spec)), kReadOk);
    ASSERT_EQ(picture.Height(), 3);
    ASSERT_EQ(picture.BitCount(), 24);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            const Colour got = PixelAt(picture, x, y), want = PatternColour(x, 2 - y);
            EXPECT_TRUE(got.red == want.red && got.green == want.green && got.blue == want.blue) << x << "," << y;
        }
    }
}

}  // namespace
