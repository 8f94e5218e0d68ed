// Show frames: the window of the state at a time, fields and field pairs, motion blur,
// letterbox bars and the placeholder frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "Doc.h"
#include "RenderFixtures.h"
#include "ShowTest.h"
#include "Settings.h"

namespace {

// Renders frames of small shows into 32-bit bitmaps and checks the bytes that come out. In most
// tests the working picture is filled by hand with a gradient whose colours encode position, so
// the red and green of a pixel tell which column and line were sampled. A test sets flags on its
// own CDoc, calls RenderFrame and compares the result with computed values or with other renders
// of the same show. The flags stay set between renders, so reference frames have to be taken
// before the flag under test is changed.
constexpr FrameMode kWhole = FrameMode::kWholeFrame, kFirst = FrameMode::kFirstField, kSecond = FrameMode::kSecondField,
                    kBoth = FrameMode::kBothFields;

class RenderFrameTest : public ShowTest {
protected:
    RenderFrameTest() : ShowTest(kFolder) {}

    // A 400 × 400 working picture whose red byte is the column - 100 and whose green byte
    // is the line from the top - 100 (clamped), blue 40.
    static void GradientPicture(CDoc& doc) {
        // ASSERT_TRUE needs a function returning void, so the helper fills the caller's document
        // instead of returning one.
        ASSERT_TRUE(doc.workingPicture.Create(400, 400, 24));
        for (int row = 0; row < 400; ++row) {
            for (int x = 0; x < 400; ++x) {
                uint8_t* p = doc.workingPicture.RowPtr(row) + 3 * x;
                p[0] = 40;
                p[1] = static_cast<uint8_t>(std::min(std::max(399 - row - 100, 0), 255));
                p[2] = static_cast<uint8_t>(std::min(std::max(x - 100, 0), 255));
            }
        }
    }
    // Key 0 as the fresh show has it, and a second key at frame 10 further right.
    static void MovingShow(CDoc& doc) {
        GradientPicture(doc);
        // Copying the whole key first leaves x and the time as the only differences, so whatever
        // changes between frames comes from the sideways move.
        doc.keys[1] = doc.keys[0];
        doc.keys[1].x = 260;
        doc.keys[1].time = 10;
        doc.keyCount = 2;
    }
    // Renders into a bitmap of its own and returns the bytes, so results of several renders can be
    // held side by side. EXPECT_TRUE is used because ASSERT_TRUE does not compile in a function
    // that returns a value.
    static std::vector<uint8_t> Frame(CDoc& doc, int time, FrameMode mode, bool flop, int width = 160,
                                      int height = 120) {
        CDib target(width, height, 32);
        EXPECT_TRUE(doc.RenderFrame(time, mode, flop, width, height, &target, false));
        return AllBytes(target);
    }
    // Rows of four-byte pixels follow one another without padding: at width 160, row 2 starts at
    // byte 1280.
    static std::vector<uint8_t> Row(const std::vector<uint8_t>& frame, int width, int row) {
        auto begin = frame.begin() + static_cast<long>(row) * width * 4;
        return std::vector<uint8_t>(begin, begin + width * 4);
    }

    static constexpr const char* kFolder = "render_frame_scratch";
};

TEST_F(RenderFrameTest, DefaultShowFrameSamplesTheWindowAroundTheCentre) {
    CDoc doc;
    GradientPicture(doc);
    CDib target(720, 480, 32);
    ASSERT_TRUE(doc.RenderFrame(0, kWhole, false, 720, 480, &target, false));
    // Window x 150 .. 250, 75 high centred on line 200: lines 162.5 .. 237.5 from the top.
    // The box filter's 20-bit reciprocal may lose one level in each pass.
    EXPECT_NEAR(PixelAt(target, 0, 240)[2], 50, 2);
    // Pixel 719 still falls inside the last column of the window, 249, whose red is 149.
    EXPECT_NEAR(PixelAt(target, 719, 240)[2], 149, 2);
    EXPECT_NEAR(PixelAt(target, 360, 479)[1], 62, 2);
    EXPECT_NEAR(PixelAt(target, 360, 0)[1], 137, 2);
    EXPECT_EQ(PixelAt(target, 360, 240)[3], 255);
}

TEST_F(RenderFrameTest, DraftRenderSamplesTheNearestPixel) {
    CDoc doc;
    GradientPicture(doc);
    // A draft pixel is a copy of one source pixel with no filter sums to round, so the values
    // below are compared exactly.
    doc.DraftRender = true;
    CDib target(720, 480, 32);
    ASSERT_TRUE(doc.RenderFrame(0, kWhole, false, 720, 480, &target, false));
    EXPECT_EQ(PixelAt(target, 0, 240)[2], 50);
    EXPECT_EQ(PixelAt(target, 719, 240)[2], 149);
    EXPECT_EQ(PixelAt(target, 360, 479)[1], 62);
    EXPECT_EQ(PixelAt(target, 360, 0)[1], 137);
}

TEST_F(RenderFrameTest, BothFieldsInterlaceTheTwoFieldTimesAndFieldSwapExchangesThem) {
    CDoc doc;
    MovingShow(doc);
    // Single fields at their own times, without the half-row shift (flop true).
    const std::vector<uint8_t> first = Frame(doc, 4, kFirst, true), second = Frame(doc, 4, kSecond, true);
    // If the fields were equal, the row comparison below could not tell which field a row came
    // from.
    ASSERT_NE(first, second);
    for (bool swap : {false, true}) {
        SCOPED_TRACE(swap ? "FieldSwap" : "no FieldSwap");
        doc.FieldSwap = swap;
        // Rendered with flop false, yet it has to match the unshifted single fields: the half-row
        // shift does not apply to a field pair.
        const std::vector<uint8_t> both = Frame(doc, 4, kBoth, false);
        for (int row = 0; row < 120; ++row) {
            const bool evenRow = row % 2 == 0;
            // Without the swap row 0 comes from the first field and row 1 from the second; with it
            // true != true is false, so row 0 comes from the second.
            const std::vector<uint8_t>& from = evenRow != swap ? first : second;
            ASSERT_EQ(Row(both, 160, row), Row(from, 160, row)) << row;
        }
    }
}

TEST_F(RenderFrameTest, SingleFieldsShiftHalfARowUnlessFloppedAndFlopTopFieldInvertsTheFlop) {
    CDoc doc;
    GradientPicture(doc);
    const std::vector<uint8_t> shifted = Frame(doc, 0, kFirst, false), placed = Frame(doc, 0, kFirst, true);
    EXPECT_NE(shifted, placed);
    EXPECT_EQ(Frame(doc, 0, kWhole, false), placed);  // a progressive frame is never shifted
    // The two flags act as an exclusive or: the field is placed without the shift when exactly one
    // of them is set, and shifted when both or neither are.
    doc.FlopTopField = true;
    EXPECT_EQ(Frame(doc, 0, kFirst, true), shifted);
    EXPECT_EQ(Frame(doc, 0, kFirst, false), placed);
    // The shift moves the window up the picture: the green bytes (lines from the top) fall.
    long long greenShifted = 0, greenPlaced = 0;
    // Bytes lie as blue, green, red, alpha, so starting at 1 and stepping by 4 adds up the green
    // ones.
    for (size_t i = 1; i < shifted.size(); i += 4) {
        greenShifted += shifted[i];
        greenPlaced += placed[i];
    }
    EXPECT_LT(greenShifted, greenPlaced);
}

TEST_F(RenderFrameTest, MotionBlurAveragesWithTheSampleOneFieldEarlier) {
    struct Case {
        int time;
        FrameMode mode;
        int earlierTime;
        FrameMode earlierMode;
    };
    // A whole frame or first field pairs with the second field of the frame before, a second field
    // with the first field of its own frame. A field pair is matched with itself, so its blur
    // brings in no other time. At time 0 the earlier sample stays in frame 0 instead of going to
    // -1.
    const Case cases[] = {{10, kWhole, 9, kSecond},
                          {6, kFirst, 5, kSecond},
                          {6, kSecond, 6, kFirst},
                          {6, kBoth, 6, kBoth},
                          {0, kWhole, 0, kSecond}};
    for (const Case& k : cases) {
        SCOPED_TRACE("time " + std::to_string(k.time) + " mode " + std::to_string(static_cast<int>(k.mode)));
        CDoc doc;
        MovingShow(doc);
        CDib frame(160, 120, 32), earlier(160, 120, 32), blurred(160, 120, 32);
        ASSERT_TRUE(doc.RenderFrame(k.time, k.mode, true, 160, 120, &frame, false));
        ASSERT_TRUE(doc.RenderFrame(k.earlierTime, k.earlierMode, true, 160, 120, &earlier, false));
        // Turns the sharp frame into the expected one in place; both sources were rendered before
        // BlurFrames is set.
        ASSERT_TRUE(frame.BlendWith(earlier, 0.5));
        // A count of 3 still has to give the average with a single earlier sample, and the render
        // must leave the setting as it was.
        doc.BlurFrames = 3;
        ASSERT_TRUE(doc.RenderFrame(k.time, k.mode, true, 160, 120, &blurred, false));
        EXPECT_EQ(doc.BlurFrames, 3);
        EXPECT_EQ(AllBytes(blurred), AllBytes(frame));
    }
}

TEST_F(RenderFrameTest, MotionBlurOfAMovingShowDiffersFromTheSharpFrame) {
    CDoc doc;
    MovingShow(doc);
    const std::vector<uint8_t> sharp = Frame(doc, 5, kWhole, false);
    doc.BlurFrames = 1;
    // Frame 5 lies between the keys at 0 and 10, so the earlier sample sees another part of the
    // picture.
    EXPECT_NE(Frame(doc, 5, kWhole, false), sharp);
}

TEST_F(RenderFrameTest, LetterboxPaintsSixtyBarRowsAtFourHundredEightyAndKeepsTheWindowAspect) {
    CDoc doc;
    GradientPicture(doc);
    const std::vector<uint8_t> open = Frame(doc, 0, kWhole, false, 720, 480);  // AspectMode 7500
    doc.SetAspectMode(5626);
    const std::vector<uint8_t> boxed = Frame(doc, 0, kWhole, false, 720, 480);
    const uint8_t bar[4] = {17, 17, 17, 255};
    for (int row = 0; row < 480; ++row) {
        const std::vector<uint8_t> line = Row(boxed, 720, row);
        // Bars take rows 0 to 59 and 420 to 479, leaving 360 of 480 rows, the same 3 to 4 as 5626
        // to 7500.
        if (row < 60 || row >= 420) {
            for (int x = 0; x < 720; ++x) ASSERT_EQ(0, std::memcmp(&line[4 * x], bar, 4)) << row;
        } else {
            // The rows between the bars equal those of the open frame byte for byte: the bars
            // cover the picture and do not squeeze it.
            ASSERT_EQ(line, Row(open, 720, row)) << row;
        }
    }
}

TEST_F(RenderFrameTest, MissingPictureShowsThePlaceholderStretchedOverTheFrame) {
    CDoc doc;
    doc.ShowPicError = false;
    FileRef missing{};
    std::snprintf(missing.path, sizeof missing.path, "%s/no such picture.bmp", kFolder);
    doc.LoadPicture(missing, 0, 0);
    ASSERT_EQ(doc.loadStatus, kLoadPlaceholder);
    // The size given here is replaced by that of the resource, as the two checks below show.
    CDib placeholder(16, 16, 8);
    ASSERT_TRUE(placeholder.LoadResourceBitmap(kPlaceholderBitmapId));
    EXPECT_EQ(placeholder.Width(), 160);
    EXPECT_EQ(placeholder.Height(), 120);
    for (int time : {0, 50}) {
        CDib frame(720, 480, 32), expected(720, 480, 32);
        // Filled with a value the placeholder does not contain, so bytes the render failed to
        // write would show up.
        std::memset(frame.RowPtr(0), 0x77, frame.PixelBytes());
        ASSERT_TRUE(doc.RenderFrame(time, kBoth, false, 720, 480, &frame, false));
        placeholder.ConvertInto(&expected, 0, 0);
        EXPECT_EQ(AllBytes(frame), AllBytes(expected));
    }
    // Black and white, alpha 0.
    CDib frame(720, 480, 32);
    doc.RenderFrame(0, kWhole, false, 720, 480, &frame, false);
    int white = 0, black = 0;
    for (int row = 0; row < 480; ++row) {
        for (int x = 0; x < 720; ++x) {
            const uint8_t* p = PixelAt(frame, x, row);
            ASSERT_EQ(p[3], 0);
            white += p[0] == 255 && p[1] == 255 && p[2] == 255;
            black += p[0] == 0 && p[1] == 0 && p[2] == 0;
        }
    }
    // No pixel can count as both, so a sum equal to the area means that each one is pure black or
    // pure white. The next two checks rule out a frame of one colour.
    EXPECT_EQ(white + black, 720 * 480);
    EXPECT_GT(white, 0);
    EXPECT_GT(black, 0);
}

TEST_F(RenderFrameTest, FrameSizesOutOfRangeAreRefusedAndTheTargetIsLeftAlone) {
    CDoc doc;
    GradientPicture(doc);
    CDib target(64, 48, 32);
    std::memset(target.RowPtr(0), 0x5A, target.PixelBytes());
    const std::vector<uint8_t> before = AllBytes(target);
    EXPECT_FALSE(doc.RenderFrame(0, kWhole, false, 8193, 48, &target, false));
    EXPECT_FALSE(doc.RenderFrame(0, kWhole, false, 64, 0, &target, false));
    // A size the target does not have would write rows it lacks.
    EXPECT_FALSE(doc.RenderFrame(0, kWhole, false, 64, 96, &target, false));
    doc.ShowPicError = false;
    // Set by hand to send the call down the placeholder path, which has to refuse the size as
    // well.
    doc.loadStatus = kLoadPlaceholder;
    EXPECT_FALSE(doc.RenderFrame(0, kWhole, false, 8193, 48, &target, false));
    // Compared once at the end, which covers all four refused calls.
    EXPECT_EQ(AllBytes(target), before);
}

TEST_F(RenderFrameTest, TwoThreadsRenderTheSameFrames) {
    CDoc doc;
    MovingShow(doc);
    doc.keys[1].rotZ = 30;
    doc.keys[1].rotX = 10;
    // RenderFrame is called directly here, so the test sets the flag itself; the assertion after
    // it makes sure that the rotated keys really select the general transform.
    doc.workingPicture.useGeneralTransform = doc.NeedsGeneralTransform(0);
    ASSERT_TRUE(doc.workingPicture.useGeneralTransform);
    for (FrameMode mode : {kWhole, kFirst, kSecond, kBoth}) {
        doc.MultiProcess = false;
        // The one-thread frame is the reference for its mode. Frame 7 lies between the keys, where
        // the rotation is under way.
        const std::vector<uint8_t> one = Frame(doc, 7, mode, false, 160, 120);
        doc.MultiProcess = true;
        EXPECT_EQ(Frame(doc, 7, mode, false, 160, 120), one) << static_cast<int>(mode);
    }
}

}  // namespace
