/*
 * Plays pointer events into PlacementEditor and checks the rectangle that comes out, along with
 * the free functions for the first placement, hit testing and the cursor. The editor remembers a
 * drag from Press to Release, while the rectangle belongs to the caller and is changed in place by
 * Handle. Order therefore matters: a Move has an effect only after a Press that grabbed something.
 * The drag tests are tables of steps, which Run plays on a new editor and Check compares with the
 * expected placement.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "PlacementEditor.h"

using namespace overlay;

namespace overlay {
// Lets GoogleTest print a placement in a failure message. It has to be in the namespace of
// Placement, where argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& o, const Placement& p) {
    return o << "(" << p.left << ", " << p.top << ", " << p.right << ", " << p.bottom << ")";
}
}  // namespace overlay

namespace {

using Event = PlacementEditor::Event;
// The preview at scale 1, whose right and bottom borders, 360 and 240, appear in the expected
// values below.
constexpr PreviewSize kPreview{360, 240};

struct Step {
    Event event;
    int x, y;
};
Step Press(int x, int y) { return {Event::Press, x, y}; }
Step Move(int x, int y) { return {Event::Move, x, y}; }
Step Release(int x, int y) { return {Event::Release, x, y}; }

// One drag from start to end. The steps need not finish with a Release; expected is the rectangle
// after the last step, even in the middle of a drag.
struct DragCase {
    const char* what;
    Placement start;
    bool lock;
    std::vector<Step> steps;
    Placement expected;
};

Placement Run(const DragCase& c) {
    // A new editor for each case, so an unfinished drag cannot leak into the next one.
    PlacementEditor editor;
    editor.lockAspect = c.lock;
    Placement r = c.start;
    // The same rectangle goes in and out at each step, so clamped and refused moves build on what
    // earlier steps left.
    for (const Step& s : c.steps) editor.Handle(s.event, s.x, s.y, r, kPreview);
    return r;
}

void Check(const std::vector<DragCase>& cases) {
    // EXPECT rather than ASSERT lets the remaining cases run after a failure, and the text tells
    // which one failed.
    for (const DragCase& c : cases) EXPECT_EQ(Run(c), c.expected) << c.what;
}

}  // namespace

TEST(InitialPlacement, HalfSizeOrShrunkToThePreview) {
    // Half the picture's size is tried first. 1440 x 480 would be 720 x 240, too wide, so it
    // becomes 360 wide and 480 * 360 / 1440 = 120 high. 1000 x 2000 at full width would be 720
    // high, so the height of 240 decides and the width is 120. A larger preview does not enlarge
    // the half size.
    struct Case {
        int iw, ih;
        PreviewSize preview;
        Placement expected;
    } cases[] = {
        {720, 480, kPreview, {0, 0, 360, 240}},   {320, 240, kPreview, {0, 0, 160, 120}},
        {1440, 480, kPreview, {0, 0, 360, 120}},                                           // too wide: full width
        {640, 480, kPreview, {0, 0, 320, 240}},   {480, 960, kPreview, {0, 0, 120, 240}},  // too tall: full height
        {1000, 2000, kPreview, {0, 0, 120, 240}},  // too wide at half size, but its height rules
        {2000, 1000, kPreview, {0, 0, 360, 180}}, {321, 241, kPreview, {0, 0, 160, 120}},  // halves truncate
        {720, 480, {720, 480}, {0, 0, 360, 240}},                                          // preview at scale 2
        {0, 100, kPreview, {0, 0, 0, 0}},                                                  // no picture, no placement
    };
    for (const auto& c : cases) EXPECT_EQ(InitialPlacement(c.iw, c.ih, c.preview), c.expected) << c.iw << "x" << c.ih;
}

TEST(PreviewGeometry, ScaleFromClientWidth) {
    // The factor is about 1 / 380, so a client width of 380 gives a scale of 1.
    EXPECT_FLOAT_EQ(PreviewScaleFor(380), 380 * 0.002631579f);
    EXPECT_EQ(PreviewSizeAt(1.0f).width, 360);
    EXPECT_EQ(PreviewSizeAt(1.0f).height, 240);
    const PreviewSize p = PreviewSizeAt(PreviewScaleFor(437));  // 1.15 -> 414.0, 276.0
    // The expected sizes repeat the float expression, since 360 * 1.15 lies at the whole number
    // 414 and could be cut to 413.
    EXPECT_EQ(p.width, static_cast<int>(360.0f * (437 * 0.002631579f)));
    EXPECT_EQ(p.height, static_cast<int>(240.0f * (437 * 0.002631579f)));
}

TEST(HitTest, HandlesInOrderThenBody) {
    // Corner handles reach 5 pixels inward from the edge, so x = 105 hits and 106 misses; side
    // handles reach 3 pixels to either side of the middle, 147 to 153 along the top. Handles
    // include the right and bottom edges but the body does not: (200, 150) is on a handle yet not
    // inside, so a caller that asked Inside first would lose half of them.
    const Placement r{100, 50, 200, 150};  // centre 150, 100
    struct Case {
        int x, y, handle;
        bool inside;
    } cases[] = {
        {100, 50, kTopLeft, true},       {105, 55, kTopLeft, true},      {106, 55, kNoHandle, true},
        {147, 50, kTopSide, true},       {153, 55, kTopSide, true},      {154, 50, kNoHandle, true},
        {194, 50, kTopRight, true},      {200, 55, kTopRight, false},    {200, 56, kNoHandle, false},
        {100, 144, kBottomLeft, true},   {100, 150, kBottomLeft, false}, {150, 150, kBottomSide, false},
        {200, 150, kBottomRight, false}, {100, 97, kLeftSide, true},     {105, 103, kLeftSide, true},
        {200, 100, kRightSide, false},   {194, 97, kRightSide, true},    {99, 100, kNoHandle, false},
        {150, 100, kNoHandle, true},     {199, 149, kBottomRight, true}, {150, 104, kNoHandle, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HitTest(r, c.x, c.y), c.handle) << c.x << "," << c.y;
        EXPECT_EQ(Inside(r, c.x, c.y), c.inside) << c.x << "," << c.y;
    }
    // Handles of a tiny overlay overlap; the first in order wins.
    EXPECT_EQ(HitTest({0, 0, 10, 10}, 5, 2), kTopLeft);
    // This point is also within reach of the left and bottom-right handles, which come later in
    // the order.
    EXPECT_EQ(HitTest({0, 0, 10, 10}, 5, 8), kBottomLeft);
}

TEST(Drag, BodyMovesAndStopsAtTheBorders) {
    // A press at (150, 100) is 50 pixels from the left and top edges, clear of the handles, so it
    // grabs the body.
    const Placement r{100, 50, 200, 150};
    // The pointer keeps its distance from the rectangle's corner as it was at the press. In the
    // case with two moves, (300, 200) is clamped at the bottom to {250, 140, 350, 240}; then (160,
    // 110) is 10 and 10 from the press and gives {110, 60, 210, 160}. Adding up moves from the
    // clamped place would lose the 10 pixels cut off there.
    Check({
        {"plain move", r, true, {Press(150, 100), Move(130, 90), Release(130, 90)}, {80, 40, 180, 140}},
        {"past the left border keeps the width", r, true, {Press(150, 100), Move(0, 100)}, {0, 50, 100, 150}},
        {"past the right border", r, true, {Press(150, 100), Move(350, 100)}, {260, 50, 360, 150}},
        {"past the top border", r, true, {Press(150, 100), Move(150, 0)}, {100, 0, 200, 100}},
        {"past the bottom border", r, true, {Press(150, 100), Move(150, 250)}, {100, 140, 200, 240}},
        {"offsets count from the press, not the last move",
         r,
         false,
         {Press(150, 100), Move(300, 200), Move(160, 110)},
         {110, 60, 210, 160}},
        {"release ends the move", r, true, {Press(150, 100), Release(150, 100), Move(100, 100)}, r},
        {"a press outside moves nothing", r, true, {Press(20, 20), Move(150, 100), Move(170, 120)}, r},
        // Clamped at the left border the pointer crosses the left handle; the body keeps moving.
        {"the body keeps its drag over a handle",
         r,
         true,
         {Press(105, 120), Move(-20, 120), Move(3, 100)},
         {0, 30, 100, 130}},
    });
}

TEST(Drag, SideHandlesOnlyWithoutTheLock) {
    // The presses land 2 pixels inside the edge, and that distance is kept: grabbed at 198 and
    // moved to 250, the right edge goes to 252. Moved to 400 it would be 402 and stops at 360.
    const Placement r{100, 50, 200, 150};
    Check({
        {"right side, lock on: nothing", r, true, {Press(198, 100), Move(250, 100), Move(180, 100)}, r},
        {"left side, lock on: nothing", r, true, {Press(102, 100), Move(50, 100), Move(120, 100)}, r},
        {"right side out", r, false, {Press(198, 100), Move(250, 100)}, {100, 50, 252, 150}},
        {"right side past the border", r, false, {Press(198, 100), Move(400, 100)}, {100, 50, 360, 150}},
        {"left side too far in is refused", r, false, {Press(102, 100), Move(400, 100)}, r},
        {"left side past the border", r, false, {Press(102, 100), Move(-10, 100)}, {0, 50, 200, 150}},
        {"top side", r, false, {Press(150, 52), Move(150, 10)}, {100, 8, 200, 150}},
        {"bottom side past the border", r, false, {Press(150, 148), Move(150, 300)}, {100, 50, 200, 240}},
        {"only its own edge", r, false, {Press(198, 100), Move(220, 10)}, {100, 50, 222, 150}},
    });
}

TEST(Drag, CornersWithoutTheLockStopAtTwentyPixels) {
    // With the grab 2 pixels inside the corner, a move to 119 puts the right edge at 121, 21 wide
    // and accepted; 118 gives exactly 20 and is refused.
    const Placement r{100, 50, 200, 150};
    Check({
        {"bottom-right in", r, false, {Press(198, 148), Move(150, 120)}, {100, 50, 152, 122}},
        // Too small in both directions: each edge keeps the value of the last accepted move.
        {"bottom-right refuses 20 or less",
         r,
         false,
         {Press(198, 148), Move(150, 120), Move(110, 60)},
         {100, 50, 152, 122}},
        {"bottom-right at exactly 21 is accepted", r, false, {Press(198, 148), Move(119, 69)}, {100, 50, 121, 71}},
        {"bottom-right at exactly 20 is refused", r, false, {Press(198, 148), Move(118, 68)}, r},
        {"top-left out past both borders", r, false, {Press(101, 51), Move(-30, -30)}, {0, 0, 200, 150}},
        {"top-right", r, false, {Press(199, 51), Move(229, 31)}, {100, 30, 230, 150}},
        {"bottom-left", r, false, {Press(101, 149), Move(71, 169)}, {70, 50, 200, 170}},
    });
}

TEST(Drag, CornersWithTheLockKeepTheAspectRatio) {
    // Its handles keep the opposite corner fixed. Moving the top-left from (101, 61) to (81, 51)
    // widens it to 140, so the height becomes 70 and the top 50. Moving to (90, 40) goes further
    // up than left: the height becomes 81, the width 162 and the left edge 58.
    const Placement wide{100, 60, 220, 120};  // 120 x 60, ratio 2
    const Placement square{100, 50, 200, 150};
    // When the size asked for crosses a border, both sides shrink together. In the last case the
    // top stops at 0, a height of 150 that asks for a width of 300; only 200 fit before the left
    // border, so the height falls to 100 and the top to 50.
    Check({
        {"top-left out, width leads", wide, true, {Press(101, 61), Move(81, 51)}, {80, 50, 220, 120}},
        {"top-left out, height leads", wide, true, {Press(101, 61), Move(90, 40)}, {58, 39, 220, 120}},
        {"bottom-right in", square, true, {Press(198, 148), Move(150, 120)}, {100, 50, 152, 102}},
        {"bottom-right stops short of 20",
         square,
         true,
         {Press(198, 148), Move(150, 120), Move(100, 60)},
         {100, 50, 152, 102}},
        // Beyond the top-left corner the rectangle meets the border at its own ratio.
        {"top-left beyond the corner, square", square, true, {Press(101, 51), Move(0, -20)}, {50, 0, 200, 150}},
        {"top-left beyond the left border", wide, true, {Press(101, 61), Move(0, 0)}, {0, 10, 220, 120}},
        {"top-right beyond the right border",
         {200, 100, 300, 150},
         true,
         {Press(298, 101), Move(400, 101)},
         {200, 70, 360, 150}},
        {"bottom-right beyond both borders",
         {200, 100, 300, 150},
         true,
         {Press(299, 149), Move(400, 260)},
         {200, 100, 360, 180}},
        {"bottom-left beyond the left border",
         {100, 100, 200, 150},
         true,
         {Press(101, 149), Move(-50, 149)},
         {0, 100, 200, 200}},
        // Straight up: the height leads, the width it asks for meets the left border first.
        {"top-left above the top border",
         {100, 100, 200, 150},
         true,
         {Press(101, 101), Move(101, -50)},
         {0, 50, 200, 150}},
    });
}

TEST(Drag, FlatRectangleDoesNotBreakTheRatio) {
    // A stored placement of zero height has no ratio; dragging its corner must stay defined.
    PlacementEditor editor;
    // Top and bottom are equal, so a ratio of width to height would divide by zero. The press at
    // (101, 50) is on the top-left handle.
    Placement r{100, 50, 200, 50};
    editor.Handle(Event::Press, 101, 50, r, kPreview);
    editor.Handle(Event::Move, 80, 40, r, kPreview);
    editor.Handle(Event::Move, 60, 60, r, kPreview);
    // Only the horizontal bounds are asserted; what shape the drag should give is left open.
    EXPECT_GE(r.left, 0);
    EXPECT_LE(r.right, 360);
}

TEST(Cursor, FollowsModeHandleAndButton) {
    // The order of the questions shows in the rows. The mode comes first: Other always gives the
    // arrow, and Pick gives the cross inside whatever the handle. In Editing a handle wins even
    // when the point is not inside, as on the bottom and right edges. Without one, a running move
    // closes the hand even outside, a press closes it only inside, and a press outside keeps the
    // arrow.
    struct Case {
        PreviewMode mode;
        int handle;
        bool moving, inside, pressed;
        PreviewCursor expected;
    } cases[] = {
        {PreviewMode::Editing, kTopLeft, false, true, false, PreviewCursor::SizeNwse},
        {PreviewMode::Editing, kBottomRight, false, true, true, PreviewCursor::SizeNwse},
        {PreviewMode::Editing, kTopRight, false, true, false, PreviewCursor::SizeNesw},
        {PreviewMode::Editing, kBottomLeft, false, true, false, PreviewCursor::SizeNesw},
        {PreviewMode::Editing, kTopSide, false, true, false, PreviewCursor::SizeNs},
        {PreviewMode::Editing, kBottomSide, false, false, false, PreviewCursor::SizeNs},
        {PreviewMode::Editing, kLeftSide, false, true, false, PreviewCursor::SizeWe},
        {PreviewMode::Editing, kRightSide, false, false, false, PreviewCursor::SizeWe},
        {PreviewMode::Editing, kNoHandle, false, true, false, PreviewCursor::OpenHand},
        {PreviewMode::Editing, kNoHandle, false, true, true, PreviewCursor::ClosedHand},
        {PreviewMode::Editing, kNoHandle, true, false, true, PreviewCursor::ClosedHand},
        {PreviewMode::Editing, kNoHandle, false, false, true, PreviewCursor::Arrow},
        {PreviewMode::Pick, kTopLeft, false, true, false, PreviewCursor::Cross},
        {PreviewMode::Pick, kNoHandle, false, false, false, PreviewCursor::Arrow},
        {PreviewMode::Other, kTopLeft, true, true, true, PreviewCursor::Arrow},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooseCursor(c.mode, c.handle, c.moving, c.inside, c.pressed), c.expected)
            << static_cast<int>(c.mode) << " " << c.handle;
}

TEST(Cursor, DraggedHandleWinsOverThePointer) {
    PlacementEditor editor;
    editor.lockAspect = false;
    Placement r{100, 50, 200, 150};
    editor.Handle(Event::Press, 198, 148, r, kPreview);
    // The pointer at (10, 10) is far from the rectangle, so the answer can only come from the drag
    // begun at (198, 148). Without this the cursor would flicker when the pointer outruns a
    // clamped corner.
    EXPECT_EQ(editor.CursorHandle(r, 10, 10), kBottomRight);
    editor.Handle(Event::Release, 10, 10, r, kPreview);
    EXPECT_EQ(editor.CursorHandle(r, 10, 10), kNoHandle);
    // After the release the position decides again, and the top-left corner is still at (100, 50).
    EXPECT_EQ(editor.CursorHandle(r, 101, 51), kTopLeft);
}
