// Two shows in one process render at the same time, each from its own state: what each
// makes on its own thread beside the other is what it makes alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Doc.h"
#include "PictureFixtures.h"
#include "ShowTest.h"

namespace {

using Frames = std::vector<std::vector<uint8_t>>;

constexpr const char* kFolder = "two_shows_scratch";
constexpr int kFrames = 24;

std::string Path(const char* name) { return std::string(kFolder) + "/" + name; }

void WritePicture(const std::string& path, int width, int height, const PixelColour& colour) {
    BmpSpec spec;
    spec.width = width;
    spec.height = height;
    spec.colour = colour;
    WriteFileBytes(path, MakeBmp(spec));
}

// How a show is made and which frames of it are rendered: the two differ in picture,
// keys, frame size, field mode and every render setting a show holds.
struct ShowPlan {
    std::string picture;
    int width, height;
    FrameMode mode;
    bool rotated;
    bool twoThreads, rowLater, blur, draft;
    int aspectMode;
    int frameRate;
};

void Prepare(CDoc& show, const ShowPlan& plan) {
    show.VideoColors = false;
    show.MultiProcess = plan.twoThreads;
    show.MultiProcOffset = plan.rowLater;
    show.BlurFrames = plan.blur ? 1 : 0;
    show.DraftRender = plan.draft;
    show.frameRate = plan.frameRate;
    show.SetAspectMode(plan.aspectMode);
    show.LoadPicture(MakeFileRef(plan.picture.c_str()), 0, 0);
    KeyFrame end = show.keys[0];
    end.time = kFrames;
    end.x *= 0.6f;
    end.width *= 0.4f;
    if (plan.rotated) end.rotZ = 40, end.rotX = 10;
    show.SetKey(1, 0, end);
    show.length = kFrames + 10;
    show.MakePictureCurrent(0, true);
    show.workingPicture.useGeneralTransform = show.NeedsGeneralTransform(0) ? 1 : 0;
}

Frames Render(CDoc& show, const ShowPlan& plan) {
    Frames frames;
    CDib target(plan.width, plan.height, 32);
    for (int t = 0; t < kFrames; ++t) {
        std::memset(target.RowPtr(0), 0, target.PixelBytes());
        if (!show.RenderFrame(t, plan.mode, false, plan.width, plan.height, &target, false)) return {};
        const uint8_t* p = target.RowPtr(0);
        frames.emplace_back(p, p + target.PixelBytes());
    }
    return frames;
}

class TwoShowsTest : public ShowTest {
protected:
    TwoShowsTest() : ShowTest(kFolder) {}
    void SetUp() override {
        ShowTest::SetUp();
        WritePicture(Path("a.bmp"), 320, 240,
                     [](int x, int y) { return uint32_t(x % 256) << 16 | uint32_t(y % 256) << 8 | 40u; });
        WritePicture(Path("b.bmp"), 150, 200, [](int x, int y) {
            return ((x / 10 + y / 10) % 2 ? 0xE0C020u : 0x2040A0u) ^ uint32_t(x * y % 97);
        });
        a_ = {Path("a.bmp"), 176, 144, FrameMode::kWholeFrame, true, true, true, true, false, 7500, 2500};
        b_ = {Path("b.bmp"), 120, 90, FrameMode::kBothFields, false, false, false, false, true, 5626, 2997};
    }
    ShowPlan a_, b_;
};

TEST_F(TwoShowsTest, EachRendersBesideTheOtherWhatItRendersAlone) {
    Frames aloneA, aloneB;
    {
        CDoc a, b;
        Prepare(a, a_);
        aloneA = Render(a, a_);
        Prepare(b, b_);
        aloneB = Render(b, b_);
    }
    ASSERT_EQ(aloneA.size(), size_t(kFrames));
    ASSERT_EQ(aloneB.size(), size_t(kFrames));
    ASSERT_NE(aloneA[5], aloneA[20]);  // the shows move
    ASSERT_NE(aloneB[5], aloneB[20]);

    // The shows are made here, where the settings are read; each thread then loads its
    // picture and renders, several rounds so the two overlap throughout.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        CDoc a, b;
        Frames sideA, sideB;
        std::thread ta([&] {
            Prepare(a, a_);
            sideA = Render(a, a_);
        });
        std::thread tb([&] {
            Prepare(b, b_);
            sideB = Render(b, b_);
        });
        ta.join();
        tb.join();
        ASSERT_EQ(sideA.size(), aloneA.size());
        ASSERT_EQ(sideB.size(), aloneB.size());
        for (int t = 0; t < kFrames; ++t) {
            EXPECT_EQ(sideA[t], aloneA[t]) << "show a, frame " << t;
            EXPECT_EQ(sideB[t], aloneB[t]) << "show b, frame " << t;
        }
    }
    EXPECT_TRUE(messages.empty());
}

// The time base and the render choices belong to the show: changing them on one show
// leaves the other as it was.
TEST_F(TwoShowsTest, OneShowsSettingsDoNotReachAnother) {
    CDoc a, b;
    a.frameRate = 2500;
    a.currentTime = 40;
    a.MultiProcess = true;
    a.GoToTime(12, false);
    EXPECT_EQ(b.frameRate, 2997);
    EXPECT_EQ(b.currentTime, 0);
    EXPECT_FALSE(b.MultiProcess);
    EXPECT_EQ(a.OneSecondFrames(), 25);
    EXPECT_EQ(b.OneSecondFrames(), 30);
    EXPECT_EQ(b.workingKey.x, 0);
    EXPECT_EQ(a.workingKey.x, 200);
}

}  // namespace
