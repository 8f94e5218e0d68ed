// Host images: addressing, CopyTo between depths, orientations and strides, headers.
#include <HostImage.h>

#include <gtest/gtest.h>

using namespace fexhost;

namespace {

uint8_t Channel(int x, int y, int c) { return uint8_t(x * 7 + y * 13 + c * 61); }

void Paint(HostImage& image) {
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            uint8_t* p = image.At(x, y);
            for (int c = 0; c < image.GetBitsPerPixel() / 8; ++c) p[c] = Channel(x, y, c);
        }
}

TEST(HostImage, PixelAddressFollowsTheRowOrder) {
    auto bottomUp = MakeHost<HostImage>(ImageShape{3, 2, 24, true, 12});
    auto topDown = MakeHost<HostImage>(ImageShape{3, 2, 24, false, 12});
    // (1, 0) is the top line: the last row in memory of a bottom-up image.
    EXPECT_EQ(PixelAddress(bottomUp.get(), 1, 0), bottomUp->GetPixels() + 12 + 3);
    EXPECT_EQ(PixelAddress(topDown.get(), 1, 0), topDown->GetPixels() + 3);
    EXPECT_EQ(bottomUp->At(2, 1), bottomUp->GetPixels() + 6);
}

TEST(HostImage, RefusesShapesItCannotHold) {
    const ImageShape bad[] = {
        {0, 4, 24, true, 0}, {4, 0, 24, true, 0}, {4, 4, 16, true, 0}, {4, 4, 32, true, 15}, {20000, 4, 24, true, 0}};
    for (const ImageShape& s : bad) {
        auto image = MakeHost<HostImage>(s);
        EXPECT_EQ(image->GetWidth(), 0);
        EXPECT_EQ(image->GetPixels(), nullptr);
    }
}

struct CopyCase {
    ImageShape source, target;
};

class CopyTo : public ::testing::TestWithParam<CopyCase> {};

TEST_P(CopyTo, CopiesTheOverlapConvertingDepthAndOrderAndTouchesNothingElse) {
    const CopyCase& k = GetParam();
    auto source = MakeHost<HostImage>(k.source);
    auto target = MakeHost<HostImage>(k.target);
    Paint(*source.get());
    // Mark every target byte, padding included, to see what the copy changes.
    std::fill(target->GetPixels(), target->GetPixels() + size_t(target->GetStride()) * target->GetHeight(), 0xEE);
    ASSERT_EQ(source->CopyTo(target.get(), 2), RTFx::kOk);
    EXPECT_EQ(source->lastCopyMode, 2);

    const int w = std::min(source->GetWidth(), target->GetWidth());
    const int h = std::min(source->GetHeight(), target->GetHeight());
    const int tbpp = target->GetBitsPerPixel() / 8;
    for (int row = 0; row < target->GetHeight(); ++row) {
        const uint8_t* line = target->GetPixels() + size_t(row) * target->GetStride();
        for (int i = 0; i < target->GetStride(); ++i) {
            const int x = i / tbpp, c = i % tbpp;
            const int y = target->IsBottomUp() ? target->GetHeight() - 1 - row : row;
            uint8_t expected = 0xEE;
            if (x < w && y < h) {
                if (c < 3)
                    expected = Channel(x, y, c);
                else
                    expected = source->GetBitsPerPixel() == 32 ? Channel(x, y, 3) : 255;
            }
            ASSERT_EQ(line[i], expected) << "row " << row << " byte " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, CopyTo,
                         ::testing::Values(CopyCase{{5, 3, 24, true, 0}, {5, 3, 24, true, 0}},   // same shape
                                           CopyCase{{5, 3, 24, true, 0}, {5, 3, 24, false, 0}},  // flip order
                                           CopyCase{{5, 3, 32, false, 0}, {5, 3, 24, true, 0}},  // 32 to 24
                                           CopyCase{{5, 3, 24, false, 0}, {5, 3, 32, true, 0}},  // 24 to 32: alpha 255
                                           CopyCase{{5, 3, 32, true, 0}, {5, 3, 32, false, 0}},  // alpha kept
                                           CopyCase{{5, 3, 24, true, 17}, {5, 3, 32, false, 23}},   // odd strides
                                           CopyCase{{7, 4, 24, true, 0}, {4, 2, 32, true, 0}},      // larger source
                                           CopyCase{{3, 2, 32, false, 0}, {6, 5, 24, true, 21}}));  // smaller source

TEST(HostImage, BitmapHeaderDescribesTheMemory) {
    auto bottomUp = MakeHost<HostImage>(ImageShape{5, 3, 24, true, 0});
    auto topDown = MakeHost<HostImage>(ImageShape{5, 3, 32, false, 0});
    BITMAPINFOHEADER h{};
    ASSERT_EQ(bottomUp->GetBitmapInfoHeader(&h), RTFx::kOk);
    EXPECT_EQ(h.biSize, sizeof(BITMAPINFOHEADER));
    EXPECT_EQ(h.biWidth, 5);
    EXPECT_EQ(h.biHeight, 3);
    EXPECT_EQ(h.biBitCount, 24);
    EXPECT_EQ(h.biCompression, DWORD(BI_RGB));
    EXPECT_EQ(h.biSizeImage, 16u * 3u);
    ASSERT_EQ(topDown->GetBitmapInfoHeader(&h), RTFx::kOk);
    EXPECT_EQ(h.biHeight, -3);
    EXPECT_EQ(h.biBitCount, 32);
}

TEST(HostImage, FormatIsANewObjectOwnedByTheCaller) {
    auto image = MakeHost<HostImage>(ImageShape{8, 6, 32, true, 0});
    Ref<RTFx::IFormat> format;
    ASSERT_EQ(image->GetFormat(RTFx::IID_IFormat, format.out()), RTFx::kOk);
    ASSERT_TRUE(format);
    EXPECT_EQ(format->GetRefCount(), 1);
    auto* ours = dynamic_cast<HostFormat*>(format.get());
    ASSERT_NE(ours, nullptr);
    EXPECT_EQ(ours->width, 8);
    EXPECT_EQ(ours->height, 6);
    Ref<RTFx::IFormat> none;
    EXPECT_EQ(image->GetFormat(RTFx::IID_IBuffer, none.out()), RTFx::kNoInterface);
    EXPECT_FALSE(none);
}

TEST(HostFrame, GivesItsImageWithoutAReference) {
    auto image = MakeHost<HostImage>(ImageShape{2, 2, 24, true, 0});
    auto frame = MakeHost<HostFrame>(image);
    EXPECT_EQ(frame->GetImage(), image.get());
    EXPECT_EQ(image->GetRefCount(), 2);  // ours and the frame's
    HostFrameList inputs;
    EXPECT_EQ(inputs.Get()->front(), nullptr);
    inputs.frames.push_back(frame.get());
    EXPECT_EQ(inputs.Get()->front(), frame.get());
}

}  // namespace
