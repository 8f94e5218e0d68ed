// The viewer's placement, layout, bar, TV-safe outlines, source rectangle and clock.
#include <gtest/gtest.h>

#include "ViewerGeometry.h"

namespace {

// EXPECT rather than ASSERT, so one wrong edge doesn't hide the others. A failure is reported at
// these lines and not at the caller, so the label is what tells which case broke.
void ExpectRect(const Rect& r, const Rect& expected, const char* what) {
    EXPECT_EQ(r.left, expected.left) << what;
    EXPECT_EQ(r.top, expected.top) << what;
    EXPECT_EQ(r.right, expected.right) << what;
    EXPECT_EQ(r.bottom, expected.bottom) << what;
}

// With no settings the left edge is 40 plus the width in from the main window's right: 1024 - 40 -
// 220 = 764. The right edge, 984, is then held 64 inside the window at 960, which leaves 196 of
// the 220.
TEST(ViewerPlacement, KeepsTheViewerOnTheMainWindowUnlessDualScreen) {
    const Rect screen = {0, 0, 1024, 768};  // default width max(128, 220)
    struct Case {
        const char* what;
        // In the order top, left, width, dual screen; an empty optional takes the default.
        ViewerSettings settings;
        Rect placed;
    } cases[] = {
        {"defaults", {}, {764, 80, 960, 768}},
        {"width below 80", {std::nullopt, std::nullopt, 50, false}, {764, 80, 844, 768}},
        {"negative width", {std::nullopt, std::nullopt, -100, false}, {764, 80, 844, 768}},
        {"top 10", {10, std::nullopt, std::nullopt, false}, {764, 32, 960, 768}},
        {"left 5", {std::nullopt, 5, 300, false}, {32, 80, 332, 768}},
        {"top below the window", {900, std::nullopt, std::nullopt, false}, {764, 704, 960, 768}},
        {"right of the window", {std::nullopt, 2000, std::nullopt, false}, {960, 80, 1040, 768}},
        {"dual screen, right of the window", {900, 2000, 300, true}, {2000, 900, 2300, 768}},
        {"dual screen, top 10", {10, 5, 50, true}, {32, 32, 112, 768}},
    };
    // The minimum width of 80 outranks the right-hand limit: left 2000 is pulled back to 960, yet
    // the right edge lands at 1040. Dual screen lifts the limits to the right and below but keeps
    // the minimum of 32 for left and top, and the bottom stays the main window's even with top at
    // 900.
    for (const Case& c : cases) ExpectRect(PlaceViewer(screen, c.settings), c.placed, c.what);
    // A wider main window gets a wider default viewer.
    ExpectRect(PlaceViewer({0, 0, 2400, 1000}, {}), {2060, 80, 2336, 1000}, "wide main window");
    // Placement is relative to the main window's corner: top 50 + 80 = 130, left 900 - 40 - 220 =
    // 640, right 900 - 64 = 836.
    ExpectRect(PlaceViewer({100, 50, 900, 650}, {}), {640, 130, 836, 650}, "offset main window");
}

// Picture height, caption and 24 for the bar add up. The picture height drops its fraction: 220 *
// 0.5625 = 123.75 counts as 123.
TEST(ViewerLayout, FitsThePictureAtTheShowAspectAboveTheBar) {
    EXPECT_EQ(ViewerHeight(220, 0.75f, 19), 165 + 19 + 24);
    EXPECT_EQ(ViewerHeight(220, 0.5625f, 19), 123 + 19 + 24);
    EXPECT_EQ(ViewerHeight(80, 0.5f, 0), 64);
}

// A side edge or a corner lets the width decide and ignores the dragged height: 200 wide gives 150
// + 19 + 24 = 193, so the bottom goes to 293. The correction falls on the top for the two top
// corners and on the bottom otherwise. Widths under 80 are raised to 80, which makes the height
// 103.
TEST(ViewerLayout, SizingKeepsTheHeightOfTheWidthAndTheEdgesNotDragged) {
    struct Case {
        const char* what;
        int edge;
        Rect dragged, kept;
    } cases[] = {
        // From (100, 100, 320, 308) at 0.75 with a caption of 19: 220 wide, 208 high.
        {"bottom-right corner, taller", kSizeBottomRight, {100, 100, 300, 400}, {100, 100, 300, 293}},
        {"bottom-right corner, flatter", kSizeBottomRight, {100, 100, 400, 150}, {100, 100, 400, 368}},
        {"right edge", kSizeRight, {100, 100, 260, 308}, {100, 100, 260, 263}},
        {"left edge", kSizeLeft, {60, 100, 320, 308}, {60, 100, 320, 338}},
        {"top-left corner", kSizeTopLeft, {140, 50, 320, 308}, {140, 130, 320, 308}},
        {"top-right corner", kSizeTopRight, {100, 50, 300, 308}, {100, 115, 300, 308}},
        {"bottom-left corner", kSizeBottomLeft, {120, 100, 320, 120}, {120, 100, 320, 293}},
        // An edge alone: the width follows the height (250 - 43 = 207 -> 276 wide).
        {"bottom edge", kSizeBottom, {100, 100, 320, 350}, {100, 100, 376, 350}},
        {"top edge", kSizeTop, {100, 58, 320, 308}, {100, 58, 376, 308}},
        {"narrower than the narrowest", kSizeBottomRight, {100, 100, 130, 200}, {100, 100, 180, 203}},
        {"top edge to nothing", kSizeTop, {100, 300, 320, 308}, {100, 205, 180, 308}},
    };
    for (const Case& c : cases) ExpectRect(ViewerSizingRect(c.dragged, c.edge, 0.75f, 19), c.kept, c.what);
}

// Buttons are 19 square with gaps of 5, and their lower edge is 2 above the given height of 200.
// The timecode fills 76 to 156, between the play and add key buttons.
TEST(ViewerLayout, LinesTheButtonsAndTimecodeUpAlongTheBottom) {
    struct Case {
        ViewerButton button;
        Rect rect;
    } cases[] = {{kPlayBackwardsButton, {4, 179, 23, 198}},
                 {kStopButton, {28, 179, 47, 198}},
                 {kPlayButton, {52, 179, 71, 198}},
                 {kAddKeyButton, {161, 179, 180, 198}}};
    for (const Case& c : cases) ExpectRect(ViewerButtonRect(c.button, 200), c.rect, "button");
    ExpectRect(TimecodeRect(200), {76, 179, 156, 198}, "timecode");
}

TEST(ViewerTvSafe, InsetsTheOutlinesByTheirShareOfTheArea) {
    ExpectRect(TvSafeOuter(320, 240), {15, 11, 305, 229}, "outer");
    ExpectRect(TvSafeInner(320, 240), {30, 23, 290, 217}, "inner");
    EXPECT_EQ(TvSafeCorner(320), 32);
    // An empty area must give an empty outline, not one turned inside out.
    ExpectRect(TvSafeOuter(0, 0), {0, 0, 0, 0}, "empty area");
}

// The key's x and y are the middle of the frame, with y counted from the top. The frame is 320 *
// 0.75 = 240 high, so its lower edge is at 100 + 120 = 220, which is 260 up from the bottom of a
// picture 480 high.
TEST(ViewerSource, MeasuresTheFrameFromThePicturesBottomEdge) {
    KeyFrame key{};
    key.x = 320;
    key.y = 100;
    key.width = 320;
    const SourceRect r = ViewerSourceRect(key, 0.75f, 480);
    EXPECT_EQ(r.left, 160);
    EXPECT_EQ(r.bottom, 480 - 100 - 120);
    EXPECT_EQ(r.width, 320);
    EXPECT_EQ(r.height, 240);
}

// Rates are in hundredths of a frame per second: 10000000 * 100 / 2500 = 400000 ticks. The result
// is at least 1, even for a zero frequency, so it can be used as a divisor.
TEST(ViewerClock, CountsWholeFramesOfRealTime) {
    EXPECT_EQ(TicksPerFrame(10000000, 2500), 400000);
    EXPECT_EQ(TicksPerFrame(10000000, 2997), 333667);
    EXPECT_EQ(TicksPerFrame(10000000, 0), 10000000);  // no rate: one frame a second
    EXPECT_EQ(TicksPerFrame(0, 2500), 1);
    struct Case {
        int start;
        std::int64_t elapsed;
        int direction, time;
    } cases[] = {{100, 4000005, 1, 110},
                 {100, 4000005, -1, 90},
                 {100, 4000005, 0, 100},
                 {100, 399999, 1, 100},
                 {0, 400000, -1, -1}};
    // Part frames are dropped: 4000005 ticks make 10 frames, 399999 make none. Playing backwards
    // from 0 gives -1, so the caller has to notice that it ran past the start.
    for (const Case& c : cases)
        EXPECT_EQ(PlaybackTime(c.start, c.elapsed, 400000, c.direction), c.time) << c.elapsed << " " << c.direction;
    // Ten frames past the largest int stay at that value instead of wrapping to a negative time.
    EXPECT_EQ(PlaybackTime(0x7fffffff, 400000LL * 10, 400000, 1), 0x7fffffff);
}

TEST(ViewerClock, PlayingAtTheEndStartsAgainFromZero) {
    EXPECT_EQ(PlayStartTime(500, 500), 0);
    EXPECT_EQ(PlayStartTime(501, 500), 0);
    EXPECT_EQ(PlayStartTime(499, 500), 499);
    EXPECT_EQ(PlayStartTime(0, 500), 0);
}

}  // namespace

namespace {

// The right and bottom edges are exclusive: x 22 still hits the first button, 23 is already the
// gap. The timecode at x 100 counts as no button.
TEST(ViewerLayout, FindsTheButtonUnderAPoint) {
    struct Case {
        int px, py, button;
    } cases[] = {{4, 179, kPlayBackwardsButton},
                 {22, 197, kPlayBackwardsButton},
                 {23, 190, -1},
                 {28, 190, kStopButton},
                 {70, 190, kPlayButton},
                 {100, 190, -1},
                 {161, 190, kAddKeyButton},
                 {170, 178, -1},
                 {170, 198, -1}};
    for (const Case& c : cases) EXPECT_EQ(ViewerButtonAt(c.px, c.py, 200), c.button) << c.px << "," << c.py;
}

// The transport flag matters for clicks in the viewer: set, the click stops playback; clear, it is
// dropped.
TEST(ViewerPlayback, StopsOnKeysAndClicksButJumpsOnTheTimeline) {
    struct Case {
        const char* what;
        PlaybackMessage message;
        PlaybackWindow window;
        bool onTransport;
        PlaybackAction action;
    } cases[] = {
        {"key", PlaybackMessage::KeyDown, PlaybackWindow::Viewer, false, PlaybackAction::Stop},
        {"key in the timeline", PlaybackMessage::KeyDown, PlaybackWindow::Timeline, false, PlaybackAction::Stop},
        {"click in the stage", PlaybackMessage::LeftButtonUp, PlaybackWindow::Elsewhere, false, PlaybackAction::Stop},
        {"click on a transport button", PlaybackMessage::LeftButtonUp, PlaybackWindow::Viewer, true,
         PlaybackAction::Stop},
        {"click on the picture", PlaybackMessage::LeftButtonUp, PlaybackWindow::Viewer, false, PlaybackAction::Drop},
        {"click in the timeline", PlaybackMessage::LeftButtonUp, PlaybackWindow::Timeline, false,
         PlaybackAction::JumpTo},
        {"anything else", PlaybackMessage::Other, PlaybackWindow::Elsewhere, false, PlaybackAction::Drop},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecidePlaybackMessage(c.message, c.window, 20, c.onTransport).action, c.action) << c.what;
    // A click in the timeline jumps to the time the timeline gives for it.
    EXPECT_EQ(DecidePlaybackMessage(PlaybackMessage::LeftButtonUp, PlaybackWindow::Timeline, 20, false).time, 20);
    // Time 0 is a valid target to jump to, not a sign for "no time".
    EXPECT_EQ(DecidePlaybackMessage(PlaybackMessage::LeftButtonUp, PlaybackWindow::Timeline, 0, false).time, 0);
}

}  // namespace
