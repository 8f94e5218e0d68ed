/*
 * Tests how a reader is chosen for a file and how JPEGs pass through a replaceable library. The
 * JpegReader fixture installs fake library functions that share one FakeJpeg through g_fake: a
 * test sets its fields, reads a picture, then checks the counters and the recorded request. The
 * ReadFrom tests run without the fakes and cover the choice by signature and by name.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "CDib.h"
#include "JpegDll.h"
#include "TestSupport.h"

namespace {

// A stand-in JPEG library: reports a 3 x 2 picture (or what a test asks for) and fills the
// rows top-down as the interface does, recording what the reader asked for.
struct FakeJpeg {
    // Compared by the tests to show that loads pair with unloads and that ijlFree follows ijlInit.
    int loads = 0, unloads = 0, frees = 0;
    bool hasInit = true;
    IJLERR initResult = IJL_OK;
    IJLERR paramsResult = IJL_OK;
    int width = 3, height = 2, channels = 3;
    std::string file;
    // A plain copy of the request at the pixel read. Its pointers still refer to the reader's
    // memory, so tests compare only the plain values.
    JPEG_CORE_PROPERTIES seen{};
};
// The library functions take no context argument, so they find the running test's FakeJpeg here.
// They use it unchecked, so it must be set before any of them can be called.
FakeJpeg* g_fake = nullptr;

IJLERR IJL_CALL FakeInit(JPEG_CORE_PROPERTIES* p) {
    p->DIBChannels = 3;
    p->JPGChannels = 3;
    return g_fake->initResult;
}

IJLERR IJL_CALL FakeRead(JPEG_CORE_PROPERTIES* p, IJLIOTYPE type) {
    // The reader calls twice: first for the size and channels, then for the pixels. Any type other
    // than the parameter read is treated as the pixel read.
    if (type == IJL_JFILE_READPARAMS) {
        // A std::string cannot be assigned from a null pointer, so a missing name is recorded as
        // empty.
        g_fake->file = p->JPGFile ? p->JPGFile : "";
        p->JPGWidth = g_fake->width;
        p->JPGHeight = g_fake->height;
        p->JPGChannels = g_fake->channels;
        return g_fake->paramsResult;
    }
    g_fake->seen = *p;
    // For the 5 pixel wide test this is 5 * 3 + 1 = 16 bytes, so a wrong pad count from the reader
    // would skew the rows and fail the pattern check.
    int stride = p->DIBWidth * p->DIBChannels + p->DIBPadBytes;
    // A negative height would write no rows at all, so the reader has to ask with a positive one.
    for (int y = 0; y < p->DIBHeight; ++y) {
        for (int x = 0; x < p->DIBWidth; ++x) {
            Colour c = PatternColour(x, y);
            uint8_t* px = p->DIBBytes + y * stride + 3 * x;
            px[0] = c.blue;
            px[1] = c.green;
            px[2] = c.red;
        }
    }
    return IJL_OK;
}

IJLERR IJL_CALL FakeFree(JPEG_CORE_PROPERTIES*) {
    ++g_fake->frees;
    return IJL_OK;
}

bool FakeLoad(JpegLibrary* library) {
    ++g_fake->loads;
    // Loading still succeeds without ijlInit, which keeps a library lacking that function apart
    // from no library at all (NoLibrary): the first gives kReadCompressed, the second
    // kReadUnreadable.
    library->ijlInit = g_fake->hasInit ? FakeInit : nullptr;
    library->ijlRead = FakeRead;
    library->ijlFree = FakeFree;
    return true;
}
void FakeUnload(JpegLibrary*) { ++g_fake->unloads; }
bool NoLibrary(JpegLibrary*) { return false; }

class JpegReader : public ::testing::Test {
protected:
    void SetUp() override {
        g_fake = &fake;
        SetJpegLibraryFunctions(FakeLoad, FakeUnload);
    }
    void TearDown() override {
        // The fakes are withdrawn before g_fake is cleared, so no installed function can meet a
        // null pointer.
        SetJpegLibraryFunctions(nullptr, nullptr);
        g_fake = nullptr;
    }
    FakeJpeg fake;
};

// Only the opening JPEG markers and the JFIF tag, with no image data: enough to be recognised by
// contents, since FakeRead supplies the pixels.
Bytes JfifStart() {
    ByteWriter w;
    w.u8(0xFF).u8(0xD8).u8(0xFF).u8(0xE0).be16(16).text("JFIF").zeros(20);
    return w.bytes;
}

TEST_F(JpegReader, DeliversA24BitBottomUpPictureBlueFirst) {
    fake.width = 5;  // 15 bytes a row, one pad byte
    fake.height = 3;
    CDib picture(16, 16, 8);
    ASSERT_EQ(ReadBytes(picture, JfifStart(), "C:\\pictures\\beach.jpg"), kReadOk);
    EXPECT_EQ(fake.file, "C:\\pictures\\beach.jpg");
    EXPECT_EQ(picture.BitCount(), 24);
    EXPECT_TRUE(MatchesPattern(picture));
    EXPECT_EQ(fake.seen.DIBWidth, 5);
    EXPECT_EQ(fake.seen.DIBHeight, 3) << "positive: the library writes top-down";
    EXPECT_EQ(fake.seen.DIBColor, IJL_BGR);
    EXPECT_EQ(fake.seen.DIBChannels, 3);
    // Rows are padded to a multiple of 4: 15 bytes need 1 more to make 16.
    EXPECT_EQ(fake.seen.DIBPadBytes, 1);
    EXPECT_EQ(fake.seen.JPGColor, IJL_YCBCR);
    EXPECT_EQ(fake.frees, 1);
    // Compares the two counts instead of fixing a number; the single ijlFree above shows that at
    // least one load took place.
    EXPECT_EQ(fake.loads, fake.unloads) << "loaded for the one read only";
}

TEST_F(JpegReader, GreyJpegsAreDecodedAsGrey) {
    fake.channels = 1;
    CDib picture(16, 16, 8);
    ASSERT_EQ(ReadBytes(picture, JfifStart()), kReadOk);
    EXPECT_EQ(fake.seen.JPGColor, IJL_G);
}

TEST_F(JpegReader, ResultCodes) {
    struct Case {
        const char* what;
        bool hasInit;
        IJLERR init, params;
        int width, code;
    } cases[] = {
        {"no ijlInit", false, IJL_OK, IJL_OK, 3, kReadCompressed},
        {"ijlInit fails", true, IJL_MEMORY_ERROR, IJL_OK, 3, kReadCompressed},
        {"parameters unreadable", true, IJL_OK, IJL_ERR_NOT_JPEG, 3, kReadUnreadable},
        {"8193 wide", true, IJL_OK, IJL_OK, 8193, kReadTooLarge},
        {"zero wide", true, IJL_OK, IJL_OK, 0, kReadNoMemory},
    };
    for (const Case& c : cases) {
        // Assigning a fresh object clears the counters and settings of the previous case, while
        // g_fake keeps pointing at the same fixture member.
        fake = FakeJpeg();
        fake.hasInit = c.hasInit;
        fake.initResult = c.init;
        fake.paramsResult = c.params;
        fake.width = c.width;
        CDib picture(16, 16, 8);
        EXPECT_EQ(ReadBytes(picture, JfifStart()), c.code) << c.what;
        // ijlFree is expected even when ijlInit reports failure; it is left out only when there
        // was no ijlInit to call.
        EXPECT_EQ(fake.frees, c.hasInit ? 1 : 0) << c.what << ": ijlFree after ijlInit";
    }
}

TEST_F(JpegReader, AMissingLibraryMakesJpegsUnreadable) {
    SetJpegLibraryFunctions(NoLibrary, nullptr);
    CDib picture(16, 16, 8);
    EXPECT_FALSE(JpegLibraryAvailable());
    EXPECT_EQ(ReadBytes(picture, JfifStart()), kReadUnreadable);
}

TEST_F(JpegReader, TheNameWinsOverTheContents) {
    // A Targa named .jpg goes to the JPEG library, which reads it as a JPEG.
    Bytes targa = MakeTarga({});
    CDib picture(16, 16, 8);
    for (const char* name : {"shot.jpg", "SHOT.JPEG", "shot.jpe"}) {
        // Reset for each name, so a load for one name cannot stand as proof for the next.
        fake.loads = 0;
        // The fake ignores the file's contents and succeeds either way, so the load count below is
        // what shows which reader ran.
        EXPECT_EQ(ReadBytes(picture, targa, name), kReadOk) << name;
        EXPECT_GT(fake.loads, 0) << name;
    }
    fake.loads = 0;
    EXPECT_EQ(ReadBytes(picture, targa, "shot.tga"), kReadOk);
    // The same bytes under a Targa name are read without loading the library.
    EXPECT_EQ(fake.loads, 0);
}

TEST(ReadFrom, DispatchesBySignature) {
    struct Case {
        const char* what;
        Bytes file;
        int bits;
    } cases[] = {
        {"8BPS", MakePsd({3, 2, 4}), 32},
        {"II", MakeTiff({false, 3, 2, 1}), 8},
        {"MM", MakeTiff({true, 3, 2, 4}), 32},
        {"BM", MakeBmp({3, 2, 16}), 16},
        {"anything else", MakeTarga({3, 2, 32}), 32},
    };
    for (const Case& c : cases) {
        // Starts at 24 bits, which no case expects, so an unchanged picture would fail the depth
        // check.
        CDib picture(16, 16, 24);
        ASSERT_EQ(ReadBytes(picture, c.file), kReadOk) << c.what;
        EXPECT_EQ(picture.BitCount(), c.bits) << c.what;
    }
    // The bitmap signature is accepted with its two bytes swapped as well, and the rest of the
    // file is read as usual.
    Bytes mb = MakeBmp({});
    mb[0] = 'M';
    mb[1] = 'B';
    CDib picture(16, 16, 8);
    EXPECT_EQ(ReadBytes(picture, mb), kReadOk);
    EXPECT_TRUE(MatchesPattern(picture));
}

TEST(ReadFrom, APictureNeverCreatedCannotBeRead) {
    // The file itself is a valid bitmap; the read is refused because a 0 x 0 picture has no header
    // to start from.
    CDib picture(0, 0, 24);
    EXPECT_EQ(ReadBytes(picture, MakeBmp({})), kReadNoHeader);
}

TEST(ReadFrom, ATargaNamedJpgIsUnreadableWithThePlatformsJpegLibrary) {
    // Without a library (native build) and with TarnwickJpeg (which reads JPEG only) alike.
    CDib picture(16, 16, 8);
    // The name alone sends the file to the JPEG library; when that fails, the bytes are not tried
    // again as a Targa.
    EXPECT_EQ(ReadBytes(picture, MakeTarga({}), "shot.jpg"), kReadUnreadable);
}

}  // namespace
