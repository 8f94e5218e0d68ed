// Picture files of the command line: round trips through BMP and Targa, both row orders
// and depths, and files that are cut short.
#include <FrameSource.h>
#include <HostImage.h>
#include <ImageFile.h>

#include <gtest/gtest.h>

#include <cstring>

using namespace fexhost;

namespace {

Ref<HostImage> Patterned(int32_t w, int32_t h, int32_t bits, bool bottomUp) {
    auto image = MakeHost<HostImage>(ImageShape{w, h, bits, bottomUp, 0});
    DrawTestPattern(image.get());
    if (bits == 32)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) image->At(x, y)[3] = uint8_t(x + y);
    return image;
}

struct FileCase {
    bool tga;
    int32_t bits;
    bool bottomUp;
};

class PictureRoundTrip : public ::testing::TestWithParam<FileCase> {};

TEST_P(PictureRoundTrip, DecodesWhatWasEncoded) {
    const FileCase& k = GetParam();
    auto image = Patterned(13, 7, k.bits, k.bottomUp);  // odd width: BMP rows are padded
    const std::vector<uint8_t> bytes = k.tga ? EncodeTga(image.get()) : EncodeBmp(image.get());
    Picture picture;
    std::string error;
    ASSERT_TRUE(k.tga ? DecodeTga(bytes, picture, error) : DecodeBmp(bytes, picture, error)) << error;
    ASSERT_EQ(picture.width, 13);
    ASSERT_EQ(picture.height, 7);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 13; ++x) {
            const uint8_t* s = image->At(x, y);
            const uint8_t* d = picture.At(x, y);
            ASSERT_EQ(d[0], s[0]);
            ASSERT_EQ(d[1], s[1]);
            ASSERT_EQ(d[2], s[2]);
            // A 32-bit BMP is written opaque; a Targa keeps the alpha; 24 bits read as opaque.
            const uint8_t alpha = k.bits == 32 && k.tga ? s[3] : 255;
            ASSERT_EQ(d[3], alpha) << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Formats, PictureRoundTrip,
                         ::testing::Values(FileCase{false, 24, true}, FileCase{false, 24, false},
                                           FileCase{false, 32, true}, FileCase{false, 32, false},
                                           FileCase{true, 24, true}, FileCase{true, 24, false},
                                           FileCase{true, 32, true}, FileCase{true, 32, false}));

TEST(PictureFiles, TopDownBmpAndBottomUpTargaReadTheRightWayUp) {
    // 1 x 2 pictures: red on top, blue below.
    std::vector<uint8_t> bmp = EncodeBmp(MakeHost<HostImage>(ImageShape{1, 2, 24, true, 0}).get());
    // Rewrite as top-down: negative height, rows in top-first order.
    const int32_t minusTwo = -2;
    std::memcpy(&bmp[22], &minusTwo, 4);
    const uint8_t topDownRows[8] = {0, 0, 255, 0, 255, 0, 0, 0};
    std::memcpy(&bmp[54], topDownRows, 8);
    Picture p;
    std::string error;
    ASSERT_TRUE(DecodeBmp(bmp, p, error)) << error;
    EXPECT_EQ(p.At(0, 0)[2], 255);
    EXPECT_EQ(p.At(0, 1)[0], 255);

    std::vector<uint8_t> tga = {0, 0, 2,  0, 0, 0,  0, 0,   0, 0, 0,
                                0, 1, 0,  2, 0, 24, 0, 255, 0, 0,  // bottom line first: blue
                                0, 0, 255};                        // then the top line: red
    ASSERT_TRUE(DecodeTga(tga, p, error)) << error;
    EXPECT_EQ(p.At(0, 0)[2], 255);
    EXPECT_EQ(p.At(0, 1)[0], 255);
}

TEST(PictureFiles, ShortOrUnsupportedFilesAreRefusedWithAReason) {
    const std::vector<uint8_t> bmp = EncodeBmp(Patterned(4, 4, 24, true).get());
    const std::vector<uint8_t> tga = EncodeTga(Patterned(4, 4, 32, true).get());
    Picture p;
    std::string error;
    for (size_t cut : {size_t(0), size_t(10), size_t(40), bmp.size() - 1}) {
        error.clear();
        EXPECT_FALSE(DecodeBmp(std::vector<uint8_t>(bmp.begin(), bmp.begin() + cut), p, error)) << cut;
        EXPECT_FALSE(error.empty());
    }
    for (size_t cut : {size_t(0), size_t(17), tga.size() - 1}) {
        error.clear();
        EXPECT_FALSE(DecodeTga(std::vector<uint8_t>(tga.begin(), tga.begin() + cut), p, error)) << cut;
        EXPECT_FALSE(error.empty());
    }
    std::vector<uint8_t> rle = tga;
    rle[2] = 10;  // run-length encoded
    EXPECT_FALSE(DecodeTga(rle, p, error));
    std::vector<uint8_t> huge = bmp;
    huge[18] = 0xFF;
    huge[19] = 0xFF;
    huge[20] = 0xFF;  // width 16 M
    EXPECT_FALSE(DecodeBmp(huge, p, error));
}

}  // namespace
