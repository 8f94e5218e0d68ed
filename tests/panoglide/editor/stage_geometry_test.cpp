// The stage's camera frame geometry, hit tests, drags, keys and zoom steps.
#include <gtest/gtest.h>

#include "StageGeometry.h"

namespace {

// A 16:9 frame 320 pixels wide at the middle of a 640 × 480 picture: hw 160, hh 90.
KeyFrame WideKey() {
    // No height is given because the frame takes it from the view's aspect: 320 × 0.5625 = 180, so
    // hh is 90.
    KeyFrame key{};
    key.x = 320;
    key.y = 240;
    key.width = 320;
    return key;
}

// Scroll and origin stay at their defaults, so a key's centre on the window is simply its picture
// position times the scale. A test that needs an offset sets it on the result.
StageView View(float scale, float aspect = 0.5625f) {
    StageView view;
    view.scale = scale;
    view.aspect = aspect;
    return view;
}

// Corners run clockwise on the screen from the frame's own top left, and keep that order when the
// frame is turned, so corner 0 is the one with the rotate handle wherever it lies.
void ExpectCorners(const CameraFrame& f, const Point (&expected)[4], const char* what) {
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(f.corners[i].x, expected[i].x) << what << " corner " << i;
        EXPECT_EQ(f.corners[i].y, expected[i].y) << what << " corner " << i;
    }
}

// The offset from the centre is rounded before the centre is added back. At 270 degrees, (110, 50)
// about (100, 50) has the offset -10 in y, which becomes -9 and gives 41; rounding the finished
// coordinate, 40.5, would give 40.
TEST(StageRotatePoint, TurnsClockwiseOnTheScreenAndTruncatesTowardZero) {
    struct Case {
        Point p, centre;
        double degrees;
        Point result;
    } cases[] = {
        {{10, 0}, {0, 0}, 0, {10, 0}},          {{10, 0}, {0, 0}, 90, {0, 10}},  // +x turns towards +y
        {{10, 0}, {0, 0}, 180, {-9, 0}},                                         // -10 + 0.5 truncates to -9
        {{110, 50}, {100, 50}, 270, {100, 41}},                                  // -9.5 truncates to -9
        {{103, 54}, {100, 50}, 360, {103, 54}},
    };
    for (const Case& c : cases) {
        const Point r = RotatePoint(c.p, c.centre, c.degrees);
        EXPECT_EQ(r.x, c.result.x) << c.degrees;
        EXPECT_EQ(r.y, c.result.y) << c.degrees;
    }
}

TEST(StageFrame, PlacesTheCornersFromCentreWidthAndAspect) {
    const CameraFrame f = FrameOnWindow(WideKey(), View(1));
    EXPECT_EQ(f.centre.x, 320);
    EXPECT_EQ(f.centre.y, 240);
    EXPECT_EQ(f.hw, 160);
    EXPECT_EQ(f.hh, 90);
    // The rotation rounds by adding 0.5 and truncating toward zero, so even at 0 degrees the
    // corners left of and above the centre come one pixel in.
    ExpectCorners(f, {{161, 151}, {480, 151}, {480, 330}, {161, 330}}, "plain");

    // Scroll and origin are window pixels and are not scaled: x is 320 × 0.5 - 10 + 5 = 155. Each
    // offset has its own value so that a swapped axis or sign shows up.
    StageView scrolled = View(0.5f);
    scrolled.scrollX = 10;
    scrolled.scrollY = 20;
    scrolled.originX = 5;
    scrolled.originY = 6;
    const CameraFrame s = FrameOnWindow(WideKey(), scrolled);
    EXPECT_EQ(s.centre.x, 160 - 10 + 5);
    EXPECT_EQ(s.centre.y, 120 - 20 + 6);
    EXPECT_EQ(s.hw, 80);
    EXPECT_EQ(s.hh, 45);
}

// A full tilt moves corners by half of hw or hh. With rotY at 90 the top edge loses 80 at each end
// and the bottom edge gains 80: the top left offset is -160 + 80 = -80, which rounds to -79 and
// lands on 241.
TEST(StageFrame, TiltsMakeATrapezoidAndRotationTurnsItAboutTheCentre) {
    KeyFrame key = WideKey();
    key.rotY = 90;  // dx = 80
    ExpectCorners(FrameOnWindow(key, View(1)), {{241, 151}, {400, 151}, {560, 330}, {81, 330}}, "rotY");
    key = WideKey();
    key.rotX = 90;  // dy = 45
    ExpectCorners(FrameOnWindow(key, View(1)), {{161, 196}, {480, 106}, {480, 375}, {161, 285}}, "rotX");
    key = WideKey();
    key.rotZ = 90;
    // A quarter turn takes the offset (-160, -90) to (90, -160), so corner 0 moves to the upper
    // right at (410, 81). The handle stays seven pixels inside that corner on both axes, hence
    // (403, 88).
    const CameraFrame turned = FrameOnWindow(key, View(1));
    ExpectCorners(turned, {{410, 81}, {410, 400}, {231, 400}, {231, 81}}, "rotZ");
    const Point handle = RotateHandleCentre(turned);
    EXPECT_EQ(handle.x, 403);
    EXPECT_EQ(handle.y, 88);
}

// At width 10 the same proportions would give sizes below one pixel, so both reaches are held at 4
// and a tiny frame can still be seen and grabbed.
TEST(StageFrame, HandleAndCrossSizesFollowTheWidthWithAFloor) {
    const CameraFrame wide = FrameOnWindow(WideKey(), View(1));
    const Point handle = RotateHandleCentre(wide);
    EXPECT_EQ(handle.x, 168);
    EXPECT_EQ(handle.y, 158);
    EXPECT_EQ(CrossReach(wide), 20);
    EXPECT_EQ(HandleReach(wide), 26);
    KeyFrame small = WideKey();
    small.width = 10;
    const CameraFrame narrow = FrameOnWindow(small, View(1));
    EXPECT_EQ(CrossReach(narrow), 4);
    EXPECT_EQ(HandleReach(narrow), 4);
}

// The move area is a square of half-side hh, 90, around the centre, edges included: x = 410 moves
// and 411 does not. Corners are grabbed within 26 pixels on each axis: (135, 356) is exactly 26
// from (161, 330), while (188, 150) is 27 from (161, 151). The tilt flag changes only what the top
// left corner does.
TEST(StageHitTest, MovesOnlyInsideTheCentralSquareAndGrabsCorners) {
    const CameraFrame f = FrameOnWindow(WideKey(), View(1));
    struct Case {
        int px, py;
        bool tilt;
        StageDragMode mode;
    } cases[] = {
        {320, 240, false, kDragMove},   {410, 240, false, kDragMove},   {230, 330, false, kDragMove},
        {411, 240, false, kDragNone},   {229, 240, false, kDragNone},   {440, 240, false, kDragNone},
        {200, 240, false, kDragNone},  // the wide frame's ends
        {160, 150, false, kDragRotate}, {186, 176, false, kDragRotate}, {160, 150, true, kDragTilt},
        {188, 150, false, kDragNone},   {480, 150, false, kDragResize}, {482, 328, true, kDragResize},
        {135, 356, false, kDragResize}, {320, 100, false, kDragNone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HitTestFrame(f, c.px, c.py, c.tilt), c.mode) << c.px << "," << c.py << (c.tilt ? " tilt" : "");
}

// The centres fall on x = 60 and 62. Seven pixels counts per axis, so (67, 57) still hits. Where
// both keys are in reach the lower index wins; at 69 the first is nine away and only the second is
// left.
TEST(StageHitTest, FindsTheFirstKeyCentreWithinSevenPixelsWithoutTheScroll) {
    KeyFrame keys[2] = {WideKey(), WideKey()};
    keys[0].x = 100;
    keys[0].y = 100;
    keys[1].x = 104;
    keys[1].y = 100;
    StageView view = View(0.5f);
    view.originX = 10;
    view.scrollX = 500;  // not subtracted
    EXPECT_EQ(KeyNear(keys, 2, 60, 50, view), 0);
    EXPECT_EQ(KeyNear(keys, 2, 67, 57, view), 0);
    EXPECT_EQ(KeyNear(keys, 2, 53, 43, view), 0);
    EXPECT_EQ(KeyNear(keys, 2, 69, 50, view), 1);
    EXPECT_EQ(KeyNear(keys, 2, 70, 50, view), -1);
    EXPECT_EQ(KeyNear(keys, 2, 60, 58, view), -1);
    EXPECT_EQ(KeyNear(keys, 0, 60, 50, view), -1);
}

// For a move or resize the anchor is the pointer's distance from the centre, 200 - 160 = 40. For
// rotate and tilt it is the pointer x at which the angle would be zero, at two pixels a degree:
// 200 - 2 × 30 = 140. Tilt uses rotX with Shift, giving 180, and rotY without, giving 240.
TEST(StageDrag, AnchorsDependOnTheMode) {
    KeyFrame key = WideKey();
    key.x = 320.7f;
    key.rotZ = 30;
    key.rotX = 10;
    key.rotY = -20;
    struct Case {
        StageDragMode mode;
        bool shift;
        int anchorX;
    } cases[] = {{kDragMove, false, 40},
                 {kDragResize, true, 40},
                 {kDragRotate, false, 140},
                 {kDragTilt, true, 180},
                 {kDragTilt, false, 240}};
    for (const Case& c : cases) {
        const DragStart d = BeginDrag(c.mode, key, 0.5f, 200, 150, c.shift);
        EXPECT_EQ(d.startX, 160) << c.mode;
        EXPECT_EQ(d.startY, 120) << c.mode;
        EXPECT_EQ(d.anchorY, 30) << c.mode;
        EXPECT_EQ(d.anchorX, c.anchorX) << c.mode << (c.shift ? " shift" : "");
    }
}

// The press is 5 and 6 pixels off the centre, and keeping that distance stops the frame from
// jumping to the pointer: (185 - 5) / 0.5 = 360. Shift keeps the axis with the larger travel and
// puts the other back to its start, as with 5 across and 24 down.
TEST(StageDrag, MoveFollowsThePointerAndWithShiftKeepsToOneAxis) {
    const StageView view = View(0.5f);
    const DragStart d = BeginDrag(kDragMove, WideKey(), view.scale, 165, 126, false);
    struct Case {
        int px, py;
        bool shift;
        float x, y;
    } cases[] = {{185, 136, false, 360, 260},
                 {185, 136, true, 360, 240},
                 {170, 150, true, 320, 288},
                 {165, 126, false, 320, 240}};
    for (const Case& c : cases) {
        KeyFrame key = WideKey();
        DragMove(key, d, view, c.px, c.py, c.shift);
        EXPECT_EQ(key.x, c.x) << c.px << "," << c.py << (c.shift ? " shift" : "");
        EXPECT_EQ(key.y, c.y) << c.px << "," << c.py << (c.shift ? " shift" : "");
    }
}

// The new width is twice the pointer's distance along the frame's x axis, divided by the scale:
// (260 - 160) × 2 / 0.5 = 400. Distance across that axis does not count, and neither does the
// width before the drag.
TEST(StageDrag, ResizeMeasuresAlongTheFramesOwnAxisAndStaysPositive) {
    KeyFrame key = WideKey();
    DragResize(key, FrameOnWindow(key, View(1)), 500, 260, 1);
    EXPECT_EQ(key.width, 360);
    DragResize(key, FrameOnWindow(WideKey(), View(0.5f)), 260, 0, 0.5f);  // centre at 160
    EXPECT_EQ(key.width, 400);
    key = WideKey();
    key.rotZ = 90;
    DragResize(key, FrameOnWindow(key, View(1)), 320, 440, 1);  // 200 along the turned x axis
    EXPECT_EQ(key.width, 400);
    EXPECT_EQ(key.x, 320);
    EXPECT_EQ(key.y, 240);
    key = WideKey();
    DragResize(key, FrameOnWindow(key, View(1)), 320, 300, 1);  // on the centre line
    EXPECT_EQ(key.width, kMinFrameWidth);
}

// Each step works from the fixed anchor, 200 - 2 × 30 = 140, and not from the last angle, so
// repeated calls do not add up: (240 - 140) / 2 = 50, then (1000 - 140) / 2 = 430.
TEST(StageDrag, RotateTakesHalfADegreePerPixelAndShiftSetsZero) {
    KeyFrame key = WideKey();
    key.rotZ = 30;
    const DragStart d = BeginDrag(kDragRotate, key, 1, 200, 100, false);
    DragRotate(key, d, 240, false);
    EXPECT_EQ(key.rotZ, 50);
    DragRotate(key, d, 1000, false);  // no range limit
    EXPECT_EQ(key.rotZ, 430);
    DragRotate(key, d, 240, true);
    EXPECT_EQ(key.rotZ, 0);
}

// The anchor from the press also serves the other axis when Shift changes mid-drag: (260 - 240) /
// 2 = 10 goes to rotX, while rotY keeps its -90.
TEST(StageDrag, TiltIsClampedAtNinetyDegreesAndShiftChoosesTheAxis) {
    KeyFrame key = WideKey();
    key.rotY = -20;
    const DragStart d = BeginDrag(kDragTilt, key, 1, 200, 100, false);  // anchor 240
    DragTilt(key, d, 300, false);
    EXPECT_EQ(key.rotY, 30);
    DragTilt(key, d, 500, false);
    EXPECT_EQ(key.rotY, 90);
    DragTilt(key, d, -100, false);
    EXPECT_EQ(key.rotY, -90);
    DragTilt(key, d, 260, true);  // Shift pressed mid-drag: the other tilt follows
    EXPECT_EQ(key.rotX, 10);
    EXPECT_EQ(key.rotY, -90);
    DragTilt(key, d, 1000, true);
    EXPECT_EQ(key.rotX, 90);
    key.rotX = 120;  // from elsewhere: both tilts are held in range
    DragTilt(key, d, 300, false);
    EXPECT_EQ(key.rotX, 90);
}

// With Ctrl the frame's edge meets the picture's edge, so the centre stops half a frame away: 200
// / 2 = 100 at the left, and 200 × 0.75 / 2 = 75 at the top. Ctrl with 33 makes the frame as tall
// as the picture, 600 / 0.75 = 800.
TEST(StageKeys, NudgeAloneAndSnapToThePictureWithCtrl) {
    // A 1000 × 600 picture, a 4:3 frame 200 wide at (300, 200).
    struct Case {
        int vk;
        bool ctrl;
        StageKeyResult result;
        float x, y, width;
    } cases[] = {
        {37, false, kStageKeyApplied, 299, 200, 200},   {37, true, kStageKeyApplied, 100, 200, 200},
        {39, false, kStageKeyApplied, 301, 200, 200},   {39, true, kStageKeyApplied, 900, 200, 200},
        {38, false, kStageKeyApplied, 300, 199, 200},   {38, true, kStageKeyApplied, 300, 75, 200},
        {40, false, kStageKeyApplied, 300, 201, 200},   {40, true, kStageKeyApplied, 300, 525, 200},
        {33, false, kStageKeyApplied, 300, 200, 201},   {33, true, kStageKeyApplied, 300, 200, 800},
        {34, false, kStageKeyApplied, 300, 200, 199},   {34, true, kStageKeyApplied, 300, 200, 1000},
        {36, true, kStageKeyApplied, 500, 300, 200},    {36, false, kStageKeyPassedOn, 300, 200, 200},
        {16, false, kStageKeyIgnored, 300, 200, 200},   {16, true, kStageKeyIgnored, 300, 200, 200},
        {'A', false, kStageKeyPassedOn, 300, 200, 200},
    };
    for (const Case& c : cases) {
        KeyFrame key = WideKey();
        key.x = 300;
        key.y = 200;
        key.width = 200;
        EXPECT_EQ(ApplyStageKey(key, c.vk, c.ctrl, 1000, 600, 0.75f), c.result) << c.vk << (c.ctrl ? " ctrl" : "");
        EXPECT_EQ(key.x, c.x) << c.vk << (c.ctrl ? " ctrl" : "");
        EXPECT_EQ(key.y, c.y) << c.vk << (c.ctrl ? " ctrl" : "");
        EXPECT_EQ(key.width, c.width) << c.vk << (c.ctrl ? " ctrl" : "");
    }
}

// The floor of 4 applies to the one-unit step only: 4.5 stops at 4, not 3.5. With Ctrl a picture 2
// wide gives a frame 2 wide.
TEST(StageKeys, PageDownStopsAtFourButCtrlTakesThePictureWidth) {
    struct Case {
        float width;
        bool ctrl;
        int pictureWidth;
        float result;
    } cases[] = {{5, false, 640, 4},    {4, false, 640, 4},
                 {4.5f, false, 640, 4}, {3, false, 640, 3},  // never widened by a narrowing key
                 {4, true, 2, 2},       {300, true, 640, 640}};
    for (const Case& c : cases) {
        KeyFrame key = WideKey();
        key.width = c.width;
        ApplyStageKey(key, 34, c.ctrl, c.pictureWidth, 480, 0.75f);
        EXPECT_EQ(key.width, c.result) << c.width << (c.ctrl ? " ctrl" : "");
    }
    // Matching the picture's height means dividing by the aspect, so with an aspect of zero the
    // width must stay as it was.
    KeyFrame key = WideKey();
    ApplyStageKey(key, 33, true, 640, 480, 0);  // no aspect: no frame as tall as the picture
    EXPECT_EQ(key.width, 320);
}

TEST(StageZoom, ReadsTheStoredPercentAsAUsableScale) {
    struct Stored {
        int percent;
        float scale;
    } stored[] = {{100, 1.0f}, {50, 0.5f}, {25, 0.25f}, {10, 0.1f}};
    // The comparison is exact, so 10 percent has to give the very float that 0.1f names.
    for (const Stored& s : stored) EXPECT_EQ(StageScaleFromPercent(s.percent), s.scale) << s.percent;
    EXPECT_EQ(StageScaleFromPercent(0), 0.5f);
    EXPECT_EQ(StageScaleFromPercent(-20), 0.5f);
}

// The origin is half of the space left over: (800 - 1000 × 0.5) / 2 = 150, with an odd pixel
// dropped for 801. A picture wider than the window would come out negative and is held at 0.
TEST(StageOrigin, CentresASmallPictureAndLeavesALargeOneAtZero) {
    EXPECT_EQ(CentredOrigin(800, 1000, 0.5f), 150);
    EXPECT_EQ(CentredOrigin(801, 500, 1.0f), 150);
    EXPECT_EQ(CentredOrigin(800, 2000, 0.5f), 0);
    EXPECT_EQ(CentredOrigin(800, 4000, 0.25f), 0);
    EXPECT_EQ(CentredOrigin(600, 0, 1.0f), 300);  // no picture
}

}  // namespace

namespace {

// The first number insets every side, while the other two add to the top only. The bottom also
// gives up 84 for the timeline band, leaving 667.
TEST(StageLayout, FillsTheMainWindowAboveTheTimelineBand) {
    const Rect r = StageLayoutRect({0, 0, 1024, 768}, 17, 19, 20);
    EXPECT_EQ(r.left, 17);
    EXPECT_EQ(r.top, 17 + 19 + 20);
    EXPECT_EQ(r.right, 1024 - 17);
    EXPECT_EQ(r.bottom, 768 - 17 - 84);
}

// The form goes 100 right of and 30 below the pointer, but no lower than 160 above the client
// bottom: 410 + 30 = 440 just fits, and 411 is pulled back to 440.
TEST(StageLayout, OpensTheKeyOptionsFormBesideThePointer) {
    struct Case {
        int px, py, clientBottom;
        Point at;
    } cases[] = {{100, 100, 600, {200, 130}},
                 {100, 410, 600, {200, 440}},
                 {100, 411, 600, {200, 440}},
                 {0, 500, 600, {100, 440}}};
    for (const Case& c : cases) {
        const Point at = StageKeyOptionsAt(c.px, c.py, c.clientBottom);
        EXPECT_EQ(at.x, c.at.x) << c.py;
        EXPECT_EQ(at.y, c.at.y) << c.py;
    }
}

}  // namespace
