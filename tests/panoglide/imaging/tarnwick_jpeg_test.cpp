// TarnwickJpeg.dll under Windows: the exports, and JPEG files read through the
// library's interface directly (the picture reader's side is jpeg_files_test).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "CDib.h"
#include "IjlInterface.h"
#include "JpegDll.h"
#include "TestSupport.h"

namespace {

// Keeps the DLL loaded for the length of a test. Function pointers from Get are usable only while
// this object lives, because its destructor may unload the code behind them.
struct Library {
    HMODULE module = LoadLibraryA("TarnwickJpeg");
    ~Library() {
        if (module) FreeLibrary(module);
    }
    template <class F>
    F Get(const char* name) const {
        // GetProcAddress returns null for a name that is not exported, and the null survives the
        // casts, so tests can check the typed pointer.
        return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    }
};

TEST(TarnwickJpeg, ExportsTheThreeCallsByTheirPlainNames) {
    Library library;
    ASSERT_NE(library.module, nullptr);
    EXPECT_NE(library.Get<IjlInitFunction>("ijlInit"), nullptr);
    EXPECT_NE(library.Get<IjlReadFunction>("ijlRead"), nullptr);
    EXPECT_NE(library.Get<IjlFreeFunction>("ijlFree"), nullptr);
    EXPECT_TRUE(JpegLibraryAvailable());
}

TEST(TarnwickJpeg, FillsBottomUpRgbRowsWithPaddingWhenAsked) {
    Library library;
    auto init = library.Get<IjlInitFunction>("ijlInit");
    auto read = library.Get<IjlReadFunction>("ijlRead");
    auto free = library.Get<IjlFreeFunction>("ijlFree");
    ASSERT_TRUE(init && read && free);
    auto properties = std::make_unique<JPEG_CORE_PROPERTIES>();
    ASSERT_EQ(init(properties.get()), IJL_OK);
    EXPECT_EQ(properties->DIBColor, IJL_BGR) << "documented default";
    EXPECT_EQ(properties->jquality, 75);
    std::string path = FixturePath("quadrants.jpg");
    // JPGFile is a bare pointer into path, so the string has to stay alive and unchanged through
    // both reads.
    properties->JPGFile = path.c_str();
    ASSERT_EQ(read(properties.get(), IJL_JFILE_READPARAMS), IJL_OK);
    EXPECT_EQ(properties->JPGWidth, 16);
    EXPECT_EQ(properties->JPGHeight, 16);
    EXPECT_EQ(properties->JPGChannels, 3);

    // A row takes 48 pixel bytes and 5 of padding, 53 in all; such an odd stride shows that the
    // library honours the padding it is given.
    const int stride = 16 * 3 + 5;
    // One byte more than the rows need, filled with 0xEE like the rest, catches a write past the
    // end.
    std::vector<unsigned char> pixels(stride * 16 + 1, 0xEE);
    properties->DIBBytes = pixels.data();
    properties->DIBWidth = 16;
    properties->DIBHeight = -16;  // bottom line first
    properties->DIBPadBytes = 5;
    properties->DIBChannels = 3;
    properties->DIBColor = IJL_RGB;
    ASSERT_EQ(read(properties.get(), IJL_JFILE_READWHOLEIMAGE), IJL_OK);
    // Row 0 is the bottom line. Column 3 is inside the left quadrant, and the comparisons use
    // limits because JPEG does not keep colours exactly.
    const unsigned char* bottomLeft = &pixels[3 * 3];
    EXPECT_GT(bottomLeft[2], 200) << "blue third in RGB order";
    EXPECT_LT(bottomLeft[0], 40);
    // The top line is row 15, so the pixel starts at 15 * 53 + 9 = 804.
    const unsigned char* topLeft = &pixels[15 * stride + 3 * 3];
    EXPECT_GT(topLeft[0], 200) << "red first";
    // Byte 52 is the last padding byte of the first row.
    EXPECT_EQ(pixels[stride - 1], 0xEE) << "padding untouched";
    EXPECT_EQ(pixels.back(), 0xEE) << "nothing past the rows";
    EXPECT_EQ(free(properties.get()), IJL_OK);
}

TEST(TarnwickJpeg, RefusesFilesThatAreNotJpegs) {
    ScratchFolder folder;
    folder.Write("picture.bmp", MakeBmp({}));
    folder.Write("still.jpg", MakeTarga({}));
    Library library;
    auto init = library.Get<IjlInitFunction>("ijlInit");
    auto read = library.Get<IjlReadFunction>("ijlRead");
    auto properties = std::make_unique<JPEG_CORE_PROPERTIES>();
    ASSERT_EQ(init(properties.get()), IJL_OK);
    std::string bmp = folder.File("picture.bmp");
    properties->JPGFile = bmp.c_str();
    EXPECT_NE(read(properties.get(), IJL_JFILE_READPARAMS), IJL_OK);
    std::string missing = folder.File("none.jpg");
    properties->JPGFile = missing.c_str();
    EXPECT_NE(read(properties.get(), IJL_JFILE_READPARAMS), IJL_OK);

    // The name wins: a Targa called .jpg goes to the library and is unreadable there.
    MessageCapture messages;
    CDib picture(16, 16, 8);
    std::string still = folder.File("still.jpg");
    EXPECT_EQ(picture.Load(MakeFileRef(still.c_str()), nullptr, true), kLoadFailed);
    // One failed load must report once, not once for each stage that fails.
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_EQ(messages.Texts()[0], "Can't read image file \"still.jpg\"  [ 3 ]");
}

}  // namespace
