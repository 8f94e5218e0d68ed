// The timeline's geometry, hit tests and key options values.
#include <gtest/gtest.h>

#include <climits>

#include "KeyEase.h"
#include "KeyOptionsValues.h"
#include "TimeLineGeometry.h"

namespace {

// The cases put the switches at exactly 3 and 8 seconds: 89 frames at 30 fps still give 5, 90 give
// 10, and 240 give 30. From 8 seconds on the scale is the frame rate itself, hence 25 for the 25
// fps show. An empty show takes the finest scale.
TEST(TimelineFit, ScalesShortShowsFinerThanLongOnes) {
    struct Case {
        int length, fps, scale;
    } cases[] = {
        {60, 30, 5},    // 2 s
        {150, 30, 10},  // 5 s
        {500, 25, 25},  // 20 s
        {89, 30, 5},   {90, 30, 10}, {239, 30, 10}, {240, 30, 30}, {0, 25, 5},
    };
    for (const Case& c : cases) EXPECT_EQ(FitScale(c.length, c.fps), c.scale) << c.length << " at " << c.fps;
}

// The scale is the number of frames in 60 pixels, after a margin of 4: 300 frames at scale 5 give
// 300 * 60 / 5 + 4 = 3604. INT_MAX frames times 60 does not fit an int, so the cap has to hold for
// that product too.
TEST(TimelineContentWidth, GrowsWithTheShowUpToTheCap) {
    EXPECT_EQ(ContentWidth(0, 5), 4);
    EXPECT_EQ(ContentWidth(300, 5), 3604);
    EXPECT_EQ(ContentWidth(2724, 5), 32692);
    EXPECT_EQ(ContentWidth(2727, 5), kMaxContentWidth);  // 32728 uncapped
    EXPECT_EQ(ContentWidth(1000000, 1), kMaxContentWidth);
    EXPECT_EQ(ContentWidth(INT_MAX, 1), kMaxContentWidth);
    EXPECT_EQ(ContentWidth(300, 0), ContentWidth(300, 1));  // no division by a zero scale
}

TEST(TimelinePosition, KeepsTheMarginAndTruncates) {
    struct Case {
        int time, scale, x;
    } cases[] = {{0, 10, 4}, {10, 10, 64}, {11, 10, 70}, {7, 25, 20}, {25, 25, 64}};
    // The way back may lose a frame because both divisions truncate, so it is only held to be no
    // later. Time 7 at scale 25 gives 16.8, cut to 16, so x is 20; x 20 then gives 16 * 25 / 60 =
    // 6.
    for (const Case& c : cases) {
        EXPECT_EQ(TimeToContentX(c.time, c.scale), c.x) << c.time << " at scale " << c.scale;
        EXPECT_LE(ContentXToTime(c.x, c.scale), c.time);
    }
    EXPECT_EQ(ContentXToTime(64, 10), 10);
    EXPECT_EQ(ContentXToTime(69, 10), 10);
    EXPECT_EQ(ContentXToTime(3, 10), 0);  // left of the margin is time 0
    EXPECT_EQ(ContentXToTime(-500, 10), 0);
}

KeyFrame KeyAt(int time) {
    KeyFrame key{};
    key.time = time;
    key.width = 320;
    return key;
}

// The pointer's x plus the scroll position becomes a time, less the picture start, and a key is
// hit when it lies strictly closer than the tolerance, which is half the scale but at most 5. At
// scale 4, time 32 is 2 frames from key 1 and misses it, but 1 frame from key 2 and hits that.
// Rows 14 to 30 count, both ends included.
TEST(TimelineHitKey, FindsTheFirstKeyWithinTheToleranceOnTheBandRows) {
    const KeyFrame keys[] = {KeyAt(0), KeyAt(30), KeyAt(33), KeyAt(60)};
    const int atKey1 = TimeToContentX(30, 10);  // 184
    struct Case {
        int px, py, scroll, scale, pictureStart, hit;
    } cases[] = {
        {atKey1, 20, 0, 10, 0, 1},
        {atKey1, 14, 0, 10, 0, 1},
        {atKey1, 30, 0, 10, 0, 1},
        {atKey1, 13, 0, 10, 0, -1},
        {atKey1, 31, 0, 10, 0, -1},
        {TimeToContentX(34, 10), 20, 0, 10, 0, 1},  // 4 frames from key 1: first match wins
        {TimeToContentX(37, 10), 20, 0, 10, 0, 2},
        {TimeToContentX(39, 10), 20, 0, 10, 0, -1},  // 6 from key 2, 21 from key 3
        {atKey1 - 100, 20, 100, 10, 0, 1},           // the scroll position counts
        {TimeToContentX(40, 10), 20, 0, 10, 10, 1},  // key times are from the picture start
        {0, 20, 0, 10, 0, 0},
        {TimeToContentX(31, 4), 20, 0, 4, 0, 1},  // scale 4: tolerance 2
        {TimeToContentX(32, 4), 20, 0, 4, 0, 2},
        {TimeToContentX(30, 1), 20, 0, 1, 0, -1},  // scale 1: tolerance 0, nothing is hit
        {TimeToContentX(0, 1), 20, 0, 1, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HitKey(keys, 4, c.px, c.py, c.scroll, c.scale, c.pictureStart), c.hit)
            << "x " << c.px << " y " << c.py << " scale " << c.scale;
    // With a count of 0 the position that found key 1 above finds nothing.
    EXPECT_EQ(HitKey(keys, 0, atKey1, 20, 0, 10, 0), -1);
}

// Uses the same strict tolerance as the key hit test: the dropped time must be below half the
// scale, 5 at most. At scale 1 the half truncates to 0, so even a drop at time 0 keeps the key.
TEST(TimelineDrop, DeletesAKeyDroppedNearTheStart) {
    EXPECT_TRUE(DropDeletesKey(2, 10));
    EXPECT_TRUE(DropDeletesKey(4, 10));
    EXPECT_FALSE(DropDeletesKey(5, 10));
    EXPECT_TRUE(DropDeletesKey(4, 25));  // tolerance is at most 5
    EXPECT_FALSE(DropDeletesKey(5, 25));
    EXPECT_TRUE(DropDeletesKey(2, 6));  // and half the scale below that
    EXPECT_FALSE(DropDeletesKey(3, 6));
    EXPECT_FALSE(DropDeletesKey(0, 1));
}

// Both edges of the view count as visible, here 200 and 200 + 600 = 800. Outside them the time
// goes to the middle, 801 - 300 = 501, and the result stops at 0 when the time is too near the
// start, as for 199.
TEST(TimelineScroll, RecentresOnlyWhenTheTimeIsOutOfView) {
    EXPECT_EQ(ScrollToShow(500, 200, 600), 200);
    EXPECT_EQ(ScrollToShow(200, 200, 600), 200);
    EXPECT_EQ(ScrollToShow(800, 200, 600), 200);
    EXPECT_EQ(ScrollToShow(801, 200, 600), 501);
    EXPECT_EQ(ScrollToShow(199, 200, 600), 0);
    EXPECT_EQ(ScrollToShow(1000, 0, 600), 700);
}

TEST(TimelineHold, NeedsEveryFrameFieldAlike) {
    KeyFrame a = KeyAt(0), b = KeyAt(50);
    a.x = b.x = 100;
    b.ease = 2000;  // time and ease do not count
    EXPECT_TRUE(IsHold(a, b));
    float KeyFrame::*fields[] = {&KeyFrame::x,    &KeyFrame::y,    &KeyFrame::width,  &KeyFrame::rotZ,
                                 &KeyFrame::rotX, &KeyFrame::rotY, &KeyFrame::overlap};
    // Each pass changes one field of a matching pair by half a unit, so a field left out of the
    // comparison fails by itself, and so does a comparison of whole numbers.
    for (float KeyFrame::*field : fields) {
        KeyFrame c = b;
        c.*field += 0.5f;
        EXPECT_FALSE(IsHold(a, c));
    }
}

TEST(TimelineHold, CentresTheTextBetweenTwoLinePieces) {
    const HoldPieces wide = LayOutHold(100, 200, 40);
    EXPECT_TRUE(wide.text);
    EXPECT_EQ(wide.textCentre, 150);
    ASSERT_TRUE(wide.leftLine);
    EXPECT_EQ(wide.leftFrom, 100);
    EXPECT_EQ(wide.leftTo, 130);
    ASSERT_TRUE(wide.rightLine);
    EXPECT_EQ(wide.rightFrom, 170);
    EXPECT_EQ(wide.rightTo, 200);

    // The gap is 41 for a text of 40. The centre truncates to 120, so the text covers 100 to 140:
    // the left piece would be empty and is left out, and the spare pixel goes to the right.
    const HoldPieces justWider = LayOutHold(100, 141, 40);  // one pixel to spare
    EXPECT_TRUE(justWider.text);
    EXPECT_FALSE(justWider.leftLine);
    ASSERT_TRUE(justWider.rightLine);
    EXPECT_EQ(justWider.rightFrom, 140);
    EXPECT_EQ(justWider.rightTo, 141);

    // The text needs a gap strictly wider than itself, so 140 already fails. Equal and reversed
    // markers (100 and 90) must give no pieces either.
    for (int b : {140, 130, 100, 90}) {  // markers too close for the text
        const HoldPieces tight = LayOutHold(100, b, 40);
        EXPECT_FALSE(tight.text) << b;
        EXPECT_FALSE(tight.leftLine) << b;
        EXPECT_FALSE(tight.rightLine) << b;
    }
}

// A marker normally starts 6 pixels left of its key, but the flagged one at 4 starts at 6. The
// right limit, the band's width less 14, is applied last and wins: a width of 10 gives -4 even for
// the flagged marker.
TEST(TimelineMarkers, SitLeftOfTheirKeyAndInsideTheBand) {
    EXPECT_EQ(MarkerLeft(100, false, 4, 600), 94);
    EXPECT_EQ(MarkerLeft(4, true, 4, 600), 6);
    EXPECT_EQ(MarkerLeft(700, false, 4, 600), 586);
    EXPECT_EQ(MarkerLeft(4, true, 4, 10), -4);
}

// A marker is compared with those before it in the array, not just its neighbour, and the distance
// counts in either direction: 47 is ringed for the 50 three places earlier. A distance of 3 rings
// and 4 does not, so 57 beside 53 stays plain.
TEST(TimelineMarkers, RingTheLaterOfTwoCloseMarkers) {
    const int lefts[] = {6, 8, 50, 53, 57, 47};
    const bool ringed[] = {false, true, false, true, false, true};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(HasOverlapRing(lefts, k), ringed[k]) << k;
    const RingBox ring = OverlapRing(94);
    EXPECT_EQ(ring.left, 88);
    EXPECT_EQ(ring.top, 10);
    EXPECT_EQ(ring.right, 116);
    EXPECT_EQ(ring.bottom, 34);
}

// The thousands of the code choose the sign and the rest is ignored. Codes from 5000 up show
// nothing, although the form's decoder turns them into type 4. Converting 1e30f to int is
// undefined in C++, so the range has to be tested before the conversion.
TEST(TimelineMarkers, ShowTheEaseTypeBesideTheKey) {
    struct Case {
        float ease;
        const char* glyph;
    } cases[] = {{0, ""},     {-5, ""},    {1000, "<>"}, {1255, "<>"}, {2000, "<"},
                 {3001, ">"}, {4254, "="}, {5000, ""},   {1e30f, ""}};
    for (const Case& c : cases) EXPECT_EQ(EaseGlyph(c.ease), c.glyph) << c.ease;
}

// The thousands are the type, held to 0 to 4. In the remainder below 1000, bit 0 is the curves
// flag and the next seven bits are the speed: 2255 leaves 255, which splits into 254 and true. For
// 9000 the remainder is 0, not the 5000 left above type 4.
TEST(KeyOptionsValues, SplitTheEaseCodeForTheForm) {
    struct Case {
        float ease;
        int type, speed;
        bool noCurves;
    } cases[] = {
        {0, 0, 0, false},   {1000, 1, 0, false},   {2255, 2, 254, true},        {3100, 3, 100, false},
        {4001, 4, 0, true}, {1254, 1, 254, false}, {4999, 4, 0xfe & 999, true}, {9000, 4, 0, false},
    };
    for (const Case& c : cases) {
        const EaseChoice choice = DecodeEase(c.ease);
        EXPECT_EQ(choice.type, c.type) << c.ease;
        EXPECT_EQ(choice.speed, c.speed) << c.ease;
        EXPECT_EQ(choice.noCurves, c.noCurves) << c.ease;
    }
    EXPECT_EQ(DecodeEase(1e30f).type, 4);  // a code from a damaged show converts without overflow
    EXPECT_EQ(DecodeEase(-1e30f).type, 0);
}

// The speed is masked rather than clamped: 300 keeps only its low eight bits, 44, and -2 becomes
// 254. Clearing bit 0 keeps an odd typed speed from setting the curves flag, so 255 without the
// flag is stored as 254.
TEST(KeyOptionsValues, StoreTheTypedEaseSpeedEvenAndWithinEightBits) {
    struct Case {
        int type, typed;
        bool noCurves;
        float ease;
    } cases[] = {
        {1, 255, false, 1254}, {1, 300, false, 1044}, {2, 254, true, 2255},
        {4, 0, false, 4000},   {0, 10, true, 11},     {3, -2, false, 3254},
    };
    for (const Case& c : cases) EXPECT_EQ(EncodeEase(c.type, c.typed, c.noCurves), c.ease) << c.typed;
    // The flag alternates from one even speed to the next, so both of its values make the round
    // trip with each type. The codes are small whole numbers, which a float holds exactly.
    for (int type = 1; type <= 4; ++type)
        for (int speed = 0; speed <= 254; speed += 2) {
            const EaseChoice back = DecodeEase(EncodeEase(type, speed, speed % 4 == 0));
            EXPECT_EQ(back.type, type);
            EXPECT_EQ(back.speed, speed);
            EXPECT_EQ(back.noCurves, speed % 4 == 0);
        }
}

// Fractions are cut toward zero, so -12.9 gives -12 and not -13. Numbers beyond the int range stop
// at its ends, and text without a number counts as 0.
TEST(KeyOptionsValues, DropTheFractionOfTypedNumbers) {
    struct Case {
        const char* text;
        int value;
    } cases[] = {{"301.7", 301},           {"-12.9", -12},           {"  45", 45}, {"abc", 0}, {"", 0},
                 {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}};
    for (const Case& c : cases) EXPECT_EQ(TypedKeyValue(c.text), c.value) << c.text;
    EXPECT_EQ(TypedKeyValue(nullptr), 0);
}

}  // namespace

namespace {

// The folder has to go before the dot is looked for: in "a.b\c" the first dot belongs to the
// folder, and cutting there first would leave "a". A drive's colon ends the folder as a backslash
// does.
TEST(TimelinePictureName, DropsTheFolderAndEverythingFromTheFirstDot) {
    struct Case {
        const char *path, *name;
    } cases[] = {{"C:\\shows\\beach.2.jpg", "beach"},
                 {"beach.jpg", "beach"},
                 {"D:pano.tif", "pano"},
                 {"shows\\noext", "noext"},
                 {"a.b\\c", "c"},
                 {"", ""},
                 {"C:\\shows\\", ""}};
    for (const Case& c : cases) EXPECT_EQ(PictureDisplayName(c.path), c.name) << c.path;
}

}  // namespace

namespace {

TEST(TimelineLayout, HugsTheRightSideAboveTheMainWindowsBottom) {
    // 1024 × 768 main window, 17-pixel arrows: inner width 990, at most 990 - 123 visible.
    const TimelinePlace wide = TimelineLayout(0, 0, 1024, 768, 17, 32700);
    EXPECT_EQ(wide.top, 768 - 84);
    EXPECT_EQ(wide.bottom, 768 - 17);
    EXPECT_EQ(wide.right, 1024 - 17);
    EXPECT_EQ(wide.visibleWidth, 990 - 123);
    EXPECT_EQ(wide.left, wide.right - wide.visibleWidth);
    // A show narrower than the limit gets its content width less one pixel, and the right side
    // stays at 1007, so the window shrinks from the left.
    const TimelinePlace shortShow = TimelineLayout(0, 0, 1024, 768, 17, 304);
    EXPECT_EQ(shortShow.visibleWidth, 303);
    EXPECT_EQ(shortShow.left, 1007 - 303);
}

TEST(TimelineMarkers, CurrentTimeLineAndFormStayOnScreen) {
    EXPECT_EQ(CurrentTimeLineX(4), 4);
    EXPECT_EQ(CurrentTimeLineX(2), 3);
    // The form starts 250 pixels left of the given x but no further left than 8; 258 is where both
    // rules agree.
    EXPECT_EQ(KeyOptionsLeft(400), 150);
    EXPECT_EQ(KeyOptionsLeft(200), 8);
    EXPECT_EQ(KeyOptionsLeft(258), 8);
    EXPECT_EQ(KeyOptionsLeft(259), 9);
}

}  // namespace

namespace {

// Spans keep 8 pixels from each key's x. For key 1 the span starts after the picture name instead:
// 4 + 50 + 22 = 76 is where a 50-pixel name ends when it starts at 26, its place beside an ease
// sign.
TEST(TimelineHold, RunsBetweenTheMarkersAndAfterTheNameForTheSecondKey) {
    const HoldSpan second = HoldSpanBefore(1, 4, 304, 50);
    EXPECT_EQ(second.a, 4 + 50 + 22);
    EXPECT_EQ(second.b, 296);
    const HoldSpan later = HoldSpanBefore(3, 304, 604, 50);
    EXPECT_EQ(later.a, 312);
    EXPECT_EQ(later.b, 596);
    EXPECT_EQ(PictureNameLeft(4, 0), 20);
    EXPECT_EQ(PictureNameLeft(4, 1254), 26);
}

// The lit range runs from 2 pixels left of the marker's edge to 13 right of it, both included: 92
// to 107 for 94. A nonzero second argument, negative ones too, lights the marker wherever the
// current time is.
TEST(TimelineMarkers, HighlightWhenSelectedOrUnderTheCurrentTime) {
    struct Case {
        int markerLeft, markerHigh, currentX;
        bool lit;
    } cases[] = {{94, 0, 92, true},   {94, 0, 91, false}, {94, 0, 107, true},
                 {94, 0, 108, false}, {94, 1, 500, true}, {94, -1, 500, true}};
    for (const Case& c : cases)
        EXPECT_EQ(MarkerHighlighted(c.markerLeft, c.markerHigh, c.currentX), c.lit)
            << c.currentX << " " << c.markerHigh;
}

// Band n is labelled (2n + 1) * scale. As one scale's worth of frames is 60 pixels wide, its left
// edge is 4 + 60 * (2n + 1) at every scale, which gives 64 and 184.
TEST(TimelineRuler, LabelsEveryOtherBandWithItsStartTime) {
    for (int scale : {5, 10, 25}) {
        EXPECT_EQ(RulerLabelTime(0, scale), scale);
        EXPECT_EQ(RulerLabelTime(1, scale), 3 * scale);
        EXPECT_EQ(RulerLabelTime(2, scale), 5 * scale);
    }
    EXPECT_EQ(RulerDarkBandLeft(0), 64);
    EXPECT_EQ(RulerDarkBandLeft(1), 184);
}

}  // namespace
