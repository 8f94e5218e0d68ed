// The scaling behind Plateon's render: how much of a placement is worked out.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "GdiPlusObjects.h"
#include "ScaledPicture.h"

namespace {

std::wstring Fixture(const char* name) {
    std::wstring path = L"Z:";  // the build gives a Unix path; Wine shows the Unix root as drive Z
    for (const char* p = FIXTURES; *p; ++p) path += *p == '/' ? L'\\' : static_cast<wchar_t>(*p);
    path += L'\\';
    while (*name) path += static_cast<wchar_t>(*name++);
    return path;
}

class ScaledPictureWork : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(gdiplus_.Start()); }
    overlay::GdiPlusSession gdiplus_;
};

}  // namespace

TEST_F(ScaledPictureWork, AnyPlacementCostsAtMostAFewFramesOfScaledPixels) {
    // GDI+ works out every pixel of the rectangle it draws, seen or not: placements far
    // larger than the frame, though small enough for one bitmap, must not go through it.
    overlay::BitmapPtr picture = overlay::FromFile(Fixture("quadrants.png").c_str());
    ASSERT_TRUE(*picture);
    const struct Case {
        overlay::PlacedRect at;
        int frameWidth, frameHeight;
    } cases[] = {
        {{-130558, 40, 131196, 244}, 720, 480},  // 32 million pixels, mostly left of the frame
        {{382, -98666, 640, 98870}, 720, 480},   // 63 million, mostly above it
        {{0, 0, 8000, 8000}, 720, 480},          // reaching far past the bottom right
        {{10, 20, 200, 2147483632}, 720, 480},   // no bitmap could hold it
        {{-5, -5, 2000, 2000}, 1920, 1080},      // within four frames: GDI+ as ever
        {{20, 40, 200, 100}, 720, 480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.at.x) + "," + std::to_string(c.at.y) + " " + std::to_string(c.at.width) + "x" +
                     std::to_string(c.at.height));
        plateon::ScaledPicture scaled(picture.get(), c.at, c.frameWidth, c.frameHeight);
        const int64_t frame = int64_t{c.frameWidth} * c.frameHeight;
        EXPECT_GT(scaled.ScaledPixels(), 0);
        EXPECT_LE(scaled.ScaledPixels(), std::max(plateon::kGdiPlusScaledPixels, 4 * frame));
        // And what it gives lies in the visible part, all of it but edges faded out.
        const overlay::FrameRect seen = overlay::VisiblePart(c.at, c.frameWidth, c.frameHeight);
        const overlay::FrameRect got = scaled.Place(c.at, c.frameWidth, c.frameHeight).area;
        EXPECT_TRUE(got.x >= seen.x && got.y >= seen.y && got.x + got.width <= seen.x + seen.width &&
                    got.y + got.height <= seen.y + seen.height);
        EXPECT_GE(int64_t{got.width} * got.height, int64_t{seen.width - 2} * (seen.height - 2));
    }
}
