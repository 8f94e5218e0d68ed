// The stage window inside the real main window, driven by posted messages: its place and
// settings, what it paints, the zoom and centring, the cursors, the four drags and their
// rubber band, the end of a drag, the keys, the key options form, a click on a key of the
// camera path, and a screenshot.
#include "Stage.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Doc.h"
#include "EditorTestSupport.h"
#include "Main.h"
#include "MainCommands.h"
#include "Settings.h"
#include "UserFeedback.h"

namespace {

using editor_test::Capture;
using editor_test::CaptureClient;
using editor_test::Pump;
using editor_test::Rgb32;

constexpr const char* kFolder = "stage_window_scratch";
constexpr uint32_t kGrey = 0xC0C0C0, kGridGrey = 0xA0A0A0, kYellow = 0xFFFF00, kBlack = 0;

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new editor_test::EditorEnvironment(kFolder));

bool IsPicture(uint32_t rgb) {
    const uint32_t red = rgb >> 16;
    return red == 230 || red == 90;
}

// Holds Ctrl in the thread's key state (posted key messages do not change it).
class CtrlHeld {
public:
    explicit CtrlHeld(bool held) { Set(held); }
    ~CtrlHeld() { Set(false); }
    CtrlHeld(const CtrlHeld&) = delete;
    CtrlHeld& operator=(const CtrlHeld&) = delete;

private:
    static void Set(bool held) {
        BYTE keys[256];
        GetKeyboardState(keys);
        keys[VK_CONTROL] = held ? 0x80 : 0;
        keys[VK_LCONTROL] = held ? 0x80 : 0;
        SetKeyboardState(keys);
    }
};

// A timeline that only records what the stage tells it; installed only while the editor
// has no timeline of its own.
struct RecordingTimeline final : TimelineSlot {
    void KeepCursorVisible() override {}
    int FramesPer60Pixels() const override { return 30; }
    void HandleOwnerMessage(unsigned message, uintptr_t, intptr_t) override { endDrags += message == kEndDragMessage; }
    int endDrags = 0;
};

// A viewer that counts its renders, installed likewise only while there is no viewer.
struct CountingViewer final : ViewerSlot {
    void RenderCurrentFrame() override {}
    void UpdateTimeCode() override {}
    void RenderFull() override { ++full; }
    void RenderQuick() override { ++quick; }
    int full = 0, quick = 0;
};

// The test's camera frame at scale 1 and 4:3: centre (300, 250), 200 × 150.
KeyFrame TestKey() {
    KeyFrame k = {};
    k.x = 300, k.y = 250, k.width = 200;
    return k;
}

class StageWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetSettingInt("StageScale", 100);
        SetSettingInt("ShowCameraPath", 0);
        SetSettingInt("CenterPic", 0);
        show_ = std::make_unique<CDoc>();
        ObserveShow(*show_);
        show_->length = 300;
        show_->AutoAddKey = false;
        show_->VideoColors = false;  // the picture keeps its own colours
        Load(640, 480);
    }
    void TearDown() override {
        if (gTimelineSlot == &timeline_) gTimelineSlot = nullptr;
        if (gViewerSlot == &viewer_) gViewerSlot = nullptr;
        CloseMainWindow();
    }

    void Load(int w, int h) {
        const std::string picture = std::string(kFolder) + "\\stage.bmp";
        editor_test::WriteGradientBmp(picture, w, h);
        show_->LoadPicture(MakeFileRef(picture.c_str()), 0, 0);
    }

    // Opens the editor and puts the test's frame on the stage.
    HWND Open(const KeyFrame& key = TestKey()) {
        main_ = OpenMainWindow(*show_);
        if (!main_) return nullptr;
        stage_ = TheStageWindow();
        if (!stage_) return nullptr;
        // Stand-ins take the timeline's and the viewer's slots, so that what the stage asks of
        // them is seen.
        gTimelineSlot = &timeline_;
        gViewerSlot = &viewer_;
        Pump();
        SetKey(key);
        return stage_->Handle();
    }
    void SetKey(const KeyFrame& key) {
        show_->workingKey = key;
        stage_->Repaint();
    }
    HWND Stage() const { return stage_->Handle(); }

    void Post(UINT message, WPARAM wparam, int x, int y) { PostMessageA(Stage(), message, wparam, MAKELPARAM(x, y)); }
    // A left drag from one point to another with the flags of the press and of the moves.
    void Drag(Point from, Point to, WPARAM downFlags = 0, WPARAM moveFlags = 0) {
        Post(WM_LBUTTONDOWN, MK_LBUTTON | downFlags, from.x, from.y);
        Post(WM_MOUSEMOVE, MK_LBUTTON | moveFlags, to.x, to.y);
        Post(WM_LBUTTONUP, moveFlags, to.x, to.y);
        Pump();
    }
    void Command(int command) {
        PostMessageA(main_->Handle(), WM_COMMAND, command, 0);
        Pump();
    }
    CameraFrame Frame() const { return FrameOnWindow(show_->workingKey, stage_->View()); }

    std::unique_ptr<CDoc> show_;
    MainWindow* main_ = nullptr;
    StageWindow* stage_ = nullptr;
    RecordingTimeline timeline_;
    CountingViewer viewer_;
};

TEST_F(StageWindowTest, OpensBetweenMenuAndTimelineBandWithItsSettingsAndLeavesWithTheEditor) {
    SetSettingInt("StageScale", 25);
    SetSettingInt("ShowCameraPath", 1);
    SetSettingInt("CenterPic", 1);
    show_->keys[0].x = 123;
    main_ = OpenMainWindow(*show_);
    ASSERT_NE(main_, nullptr);
    stage_ = TheStageWindow();
    ASSERT_NE(stage_, nullptr);
    EXPECT_EQ(gStageSlot, stage_);
    EXPECT_EQ(gStageSlot->WindowHandle(), stage_->Handle());
    EXPECT_EQ(stage_->Scale(), 0.25);
    EXPECT_TRUE(stage_->ShowCameraPath());
    EXPECT_TRUE(stage_->CenterPicture());
    EXPECT_EQ(show_->workingKey.x, 123);  // key 0 loaded
    EXPECT_EQ(GetWindow(Stage(), GW_OWNER), main_->Handle());

    Rect owner, own;
    ASSERT_TRUE(main_->GetWindowRect(&owner));
    ASSERT_TRUE(stage_->GetWindowRect(&own));
    const Rect want = StageLayoutRect(owner, ScrollArrowWidth(), CaptionHeight(), MenuBarHeight());
    EXPECT_EQ(own.left, want.left);
    EXPECT_EQ(own.top, want.top);
    EXPECT_EQ(own.right, want.right);
    EXPECT_EQ(own.bottom, want.bottom);
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(Stage(), SB_VERT, &si));
    EXPECT_EQ(si.nMin, 0);
    EXPECT_EQ(si.nMax, 4096);
    EXPECT_EQ(static_cast<int>(si.nPage), want.bottom - want.top);

    // The main window's size message reaches the stage, which lays itself out again.
    SetScrollPos(Stage(), SB_VERT, 300, TRUE);
    PostMessageA(main_->Handle(), WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(owner.right, owner.bottom));
    Pump();
    EXPECT_EQ(GetScrollPos(Stage(), SB_VERT), 0);

    const HWND window = Stage();
    CloseMainWindow();
    EXPECT_EQ(gStageSlot, nullptr);
    EXPECT_EQ(TheStageWindow(), nullptr);
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(StageWindowTest, PaintsGridPictureAndFrameAndScrollsByLines) {
    ASSERT_NE(Open(), nullptr);
    const Capture c = CaptureClient(Stage());
    ASSERT_GT(c.width, 760);
    ASSERT_GT(c.height, 500);
    EXPECT_TRUE(IsPicture(c.At(639, 5)));
    EXPECT_TRUE(IsPicture(c.At(5, 479)));
    EXPECT_EQ(c.At(641, 5), kGrey);
    EXPECT_EQ(c.At(5, 481), kGrey);
    EXPECT_EQ(c.At(720, 5), kGridGrey);  // a multiple of 24
    EXPECT_EQ(c.At(721, 5), kGrey);
    EXPECT_EQ(c.At(700, 504), kGridGrey);
    // The frame's top edge: black on yellow (the corners' turn rounds the offsets of -100
    // and -75 to -99 and -74); the centre cross black.
    EXPECT_EQ(c.At(250, 176), kBlack);
    EXPECT_EQ(c.At(250, 175), kYellow);
    EXPECT_EQ(c.At(250, 177), kYellow);
    EXPECT_EQ(c.At(400, 250), kBlack);
    EXPECT_EQ(c.At(300, 252), kBlack);
    EXPECT_TRUE(IsPicture(c.At(300, 234)));  // beyond the cross, max(100 / 8, 4) = 12 from the centre

    // One line down and one right move everything by 60 stage pixels.
    Post(WM_VSCROLL, SB_LINEDOWN, 0, 0);
    Post(WM_HSCROLL, SB_LINEDOWN, 0, 0);
    Pump();
    EXPECT_EQ(GetScrollPos(Stage(), SB_VERT), 60);
    EXPECT_EQ(GetScrollPos(Stage(), SB_HORZ), 60);
    const Capture s = CaptureClient(Stage());
    EXPECT_TRUE(IsPicture(s.At(579, 419)));
    EXPECT_EQ(s.At(581, 5), kGrey);
    EXPECT_EQ(s.At(5, 421), kGrey);
    EXPECT_EQ(s.At(660, 5), kGridGrey);  // stage x 720
    EXPECT_EQ(s.At(190, 116), kBlack);   // the frame's top edge moved along
}

TEST_F(StageWindowTest, ZoomCommandsStepTheScaleStoreItAndRedraw) {
    ASSERT_NE(Open(), nullptr);
    struct Step {
        int command;
        double scale;
        int percent;
    };
    const Step steps[] = {{kCmdStageZoomOut, 0.5, 50}, {kCmdStageZoomOut, 0.25, 25}, {kCmdStageZoomOut, 0.1, 10},
                          {kCmdStageZoomOut, 0.1, 10}, {kCmdStageZoomIn, 0.25, 25},  {kCmdStageZoomIn, 0.5, 50},
                          {kCmdStageZoomIn, 1.0, 100}, {kCmdStageZoomIn, 1.0, 100}};
    for (const Step& step : steps) {
        Command(step.command);
        SCOPED_TRACE(step.percent);
        EXPECT_EQ(stage_->Scale(), step.scale);
        EXPECT_EQ(GetSettingInt("StageScale", -1), step.percent);
        const int drawn = static_cast<int>(640 * step.scale);
        const Capture c = CaptureClient(Stage());
        EXPECT_TRUE(IsPicture(c.At(drawn - 1, 1)));
        EXPECT_FALSE(IsPicture(c.At(drawn + 1, 1)));
    }
}

TEST_F(StageWindowTest, CentredPictureKeepsOriginZeroOnTheAxisItDoesNotFit) {
    Load(640, 1200);  // taller than the stage
    ASSERT_NE(Open(), nullptr);
    Command(kCmdCenterPic);
    EXPECT_TRUE(stage_->CenterPicture());
    EXPECT_EQ(GetSettingInt("CenterPic", -1), 1);
    const Capture c = CaptureClient(Stage());
    const int x0 = (c.width - 640) / 2;
    EXPECT_EQ(stage_->View().originX, x0);
    EXPECT_EQ(stage_->View().originY, 0);
    EXPECT_FALSE(IsPicture(c.At(x0 - 1, 0)));
    EXPECT_TRUE(IsPicture(c.At(x0, 0)));
    EXPECT_TRUE(IsPicture(c.At(x0 + 639, c.height - 1)));
    EXPECT_FALSE(IsPicture(c.At(x0 + 640, 0)));
    // The frame is drawn from the origin: its top edge moved right by it.
    EXPECT_EQ(c.At(x0 + 250, 176), kBlack);
    Command(kCmdCenterPic);
    EXPECT_EQ(stage_->View().originX, 0);
}

TEST_F(StageWindowTest, CursorShowsWhatThePointerWouldDrag) {
    show_->keyCount = 2;
    show_->keys[1] = TestKey();
    show_->keys[1].x = 560, show_->keys[1].y = 420, show_->keys[1].time = 100;
    ASSERT_NE(Open(), nullptr);
    const HINSTANCE self = GetModuleHandleA(nullptr);
    auto system = [](LPWSTR id) { return LoadCursorW(nullptr, id); };
    struct Case {
        const char* name;
        Point at;
        WPARAM flags;
        bool cameraPath;
        HCURSOR cursor;
    };
    const CameraFrame f = Frame();
    const Case cases[] = {
        {"centre", f.centre, 0, false, LoadCursorA(self, MAKEINTRESOURCEA(106))},
        {"bottom-right corner", f.corners[2], 0, false, system(IDC_SIZENWSE)},
        {"top-right corner", f.corners[1], 0, false, system(IDC_SIZENWSE)},
        {"top-left corner", f.corners[0], 0, false, LoadCursorA(self, MAKEINTRESOURCEA(135))},
        {"top-left corner with Ctrl", f.corners[0], MK_CONTROL, false, LoadCursorA(self, MAKEINTRESOURCEA(136))},
        {"wide end", {f.centre.x + 90, f.centre.y}, 0, false, system(IDC_ARROW)},
        {"key 1 without the path", {563, 417}, 0, false, system(IDC_ARROW)},
        {"key 1 with the path", {563, 417}, 0, true, system(IDC_CROSS)},
        {"beside key 1", {568, 417}, 0, true, system(IDC_ARROW)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage_->SetShowCameraPath(c.cameraPath);
        Post(WM_MOUSEMOVE, c.flags, c.at.x, c.at.y);
        Pump();
        EXPECT_EQ(GetCursor(), c.cursor);
    }
}

TEST_F(StageWindowTest, MoveDragFollowsThePointerAndShiftKeepsToOneAxis) {
    ASSERT_NE(Open(), nullptr);
    viewer_.full = 0;
    Drag({300, 250}, {330, 270});
    EXPECT_EQ(show_->workingKey.x, 330);
    EXPECT_EQ(show_->workingKey.y, 270);
    EXPECT_EQ(stage_->DragMode(), kDragNone);
    // The timeline hears of the button-up; the viewer renders quickly while the frame moves
    // and fully with the stage's repaint at the end.
    EXPECT_EQ(timeline_.endDrags, 1);
    EXPECT_EQ(viewer_.quick, 1);
    EXPECT_GE(viewer_.full, 1);
    // The picture moved under the frame: its edge is where the key says.
    EXPECT_EQ(CaptureClient(Stage()).At(280, 196), kBlack);

    Drag({330, 270}, {370, 280}, 0, MK_SHIFT);  // further along x: y stays
    EXPECT_EQ(show_->workingKey.x, 370);
    EXPECT_EQ(show_->workingKey.y, 270);
    Drag({370, 270}, {375, 300}, 0, MK_SHIFT);  // further along y: x stays
    EXPECT_EQ(show_->workingKey.x, 370);
    EXPECT_EQ(show_->workingKey.y, 300);
}

TEST_F(StageWindowTest, WideFrameEndsOutsideItsSquareStartNoDrag) {
    show_->SetAspectMode(5625);  // 16:9: 200 × 112
    ASSERT_NE(Open(), nullptr);
    const CameraFrame f = Frame();
    ASSERT_EQ(f.hh, 56);
    for (int dx : {-90, -60, 60, 90}) {
        SCOPED_TRACE(dx);
        Drag({300 + dx, 250}, {300 + dx + 40, 290});
        EXPECT_EQ(show_->workingKey.x, 300);
        EXPECT_EQ(show_->workingKey.y, 250);
        EXPECT_EQ(show_->workingKey.width, 200);
    }
    Drag({300 + 56, 250 + 56}, {300 + 66, 250 + 56});  // the square's corner, edges included
    EXPECT_EQ(show_->workingKey.x, 310);
}

TEST_F(StageWindowTest, HandlesResizeRotateAndTilt) {
    struct Case {
        const char* name;
        KeyFrame start;
        int corner;  // the handle pressed
        WPARAM downFlags, moveFlags;
        int dx, dy;  // the pointer's travel
        float KeyFrame::*field;
        float want;
    };
    KeyFrame turned = TestKey();
    turned.rotZ = 30;
    KeyFrame tilted = TestKey();
    tilted.rotY = 80;
    tilted.rotX = -85;
    const Case cases[] = {
        {"bottom-right widens", TestKey(), 2, 0, 0, 50, 7, &KeyFrame::width, 300},
        // The corner and the turned pointer both round their offsets left of the centre one
        // pixel in: 2 × 148.
        {"bottom-left widens", TestKey(), 3, 0, 0, -50, 0, &KeyFrame::width, 296},
        {"a resize to the centre stops at 4", TestKey(), 2, 0, 0, -100, -75, &KeyFrame::width, kMinFrameWidth},
        {"top-left rotates half a degree a pixel", TestKey(), 0, 0, 0, 40, 9, &KeyFrame::rotZ, 20},
        {"rotation goes on from the start value", turned, 0, 0, 0, -20, 0, &KeyFrame::rotZ, 20},
        {"Shift rotates to 0 at the first move", turned, 0, 0, MK_SHIFT, 40, 0, &KeyFrame::rotZ, 0},
        {"Ctrl tilts about the vertical axis", TestKey(), 0, MK_CONTROL, 0, 40, 0, &KeyFrame::rotY, 20},
        {"Shift tilts about the horizontal axis", TestKey(), 0, MK_CONTROL, MK_SHIFT, -40, 0, &KeyFrame::rotX, -20},
        {"the second extra button tilts too", TestKey(), 0, MK_XBUTTON2, 0, 40, 0, &KeyFrame::rotY, 20},
        {"tilt holds at 90", tilted, 0, MK_CONTROL, 0, 40, 0, &KeyFrame::rotY, 90},
        {"tilt holds at -90", tilted, 0, MK_CONTROL | MK_SHIFT, MK_SHIFT, -40, 0, &KeyFrame::rotX, -90},
        {"both tilts are held", tilted, 0, MK_CONTROL, 0, 40, 0, &KeyFrame::rotX, -85},
    };
    ASSERT_NE(Open(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        show_->workingPicture.useGeneralTransform = 0;
        SetKey(c.start);
        const Point at = Frame().corners[c.corner];
        Drag(at, {at.x + c.dx, at.y + c.dy}, c.downFlags, c.moveFlags);
        EXPECT_FLOAT_EQ(show_->workingKey.*c.field, c.want);
        EXPECT_EQ(show_->workingKey.x, 300);  // the centre stays
        EXPECT_EQ(show_->workingKey.y, 250);
        const bool turns = c.field != &KeyFrame::width;
        EXPECT_EQ(show_->workingPicture.useGeneralTransform, turns ? 1 : 0);
    }
}

TEST_F(StageWindowTest, RubberBandDrawnTwiceLeavesNoTrace) {
    ASSERT_NE(Open(), nullptr);
    const Capture before = CaptureClient(Stage());
    Post(WM_LBUTTONDOWN, MK_LBUTTON, 300, 250);
    Pump();
    const Capture pressed = CaptureClient(Stage());
    EXPECT_FALSE(pressed == before);  // the band is on
    Post(WM_MOUSEMOVE, MK_LBUTTON, 340, 290);
    Post(WM_MOUSEMOVE, MK_LBUTTON, 300, 250);
    Pump();
    EXPECT_TRUE(CaptureClient(Stage()) == pressed);
    Post(WM_LBUTTONUP, 0, 300, 250);
    Pump();
    EXPECT_TRUE(CaptureClient(Stage()) == before);  // repainted with the solid frame only
}

TEST_F(StageWindowTest, DragEndAddsAKeyOnlyWithAutoAdd) {
    ASSERT_NE(Open(), nullptr);
    show_->currentTime = 100;
    Drag({300, 250}, {320, 250});
    EXPECT_EQ(show_->keyCount, 1);

    show_->AutoAddKey = true;
    Drag({320, 250}, {340, 260});
    ASSERT_EQ(show_->keyCount, 2);
    EXPECT_EQ(show_->keys[1].time, 100);
    EXPECT_EQ(show_->keys[1].x, 340);
    EXPECT_EQ(show_->keys[1].y, 260);
    // A click outside the frame is no drag and adds nothing.
    show_->currentTime = 200;
    Drag({700, 500}, {710, 500});
    EXPECT_EQ(show_->keyCount, 2);
}

TEST_F(StageWindowTest, EndDragMessageStopsTheDragWithoutAKey) {
    show_->AutoAddKey = true;
    ASSERT_NE(Open(), nullptr);
    Post(WM_LBUTTONDOWN, MK_LBUTTON, 300, 250);
    Pump();
    EXPECT_EQ(stage_->DragMode(), kDragMove);
    PostMessageA(Stage(), kEndDragMessage, 0, 0);
    Post(WM_MOUSEMOVE, MK_LBUTTON, 340, 290);
    Pump();
    EXPECT_EQ(stage_->DragMode(), kDragNone);
    EXPECT_EQ(show_->workingKey.x, 300);
    // The main window's button-up ends a stage drag the same way.
    Post(WM_LBUTTONDOWN, MK_LBUTTON, 300, 250);
    PostMessageA(main_->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(600, 10));
    Post(WM_MOUSEMOVE, MK_LBUTTON, 340, 290);
    Pump();
    EXPECT_EQ(show_->workingKey.x, 300);
    EXPECT_EQ(show_->keyCount, 1);
}

TEST_F(StageWindowTest, KeysNudgeTheFrameAndPassTheRestOn) {
    struct Case {
        const char* name;
        WPARAM key;
        bool ctrl;
        float startWidth;
        float KeyFrame::*field;
        float want;
    };
    const Case cases[] = {
        {"Left", VK_LEFT, false, 200, &KeyFrame::x, 299},
        {"Ctrl+Left", VK_LEFT, true, 200, &KeyFrame::x, 100},
        {"Ctrl+Right", VK_RIGHT, true, 200, &KeyFrame::x, 540},
        {"Down", VK_DOWN, false, 200, &KeyFrame::y, 251},
        {"Ctrl+Up", VK_UP, true, 200, &KeyFrame::y, 75},
        {"Page Up", VK_PRIOR, false, 200, &KeyFrame::width, 201},
        {"Ctrl+Page Up", VK_PRIOR, true, 200, &KeyFrame::width, 640},  // 480 / 0.75
        {"Page Down", VK_NEXT, false, 200, &KeyFrame::width, 199},
        {"Page Down at 4", VK_NEXT, false, 4, &KeyFrame::width, 4},
        {"Page Down at 4.5", VK_NEXT, false, 4.5f, &KeyFrame::width, 4},
        {"Ctrl+Page Down", VK_NEXT, true, 200, &KeyFrame::width, 640},
        {"Ctrl+Home", VK_HOME, true, 200, &KeyFrame::y, 240},
    };
    ASSERT_NE(Open(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyFrame k = TestKey();
        k.width = c.startWidth;
        SetKey(k);
        CtrlHeld ctrl(c.ctrl);
        PostMessageA(Stage(), WM_KEYDOWN, c.key, 1);
        Pump();
        EXPECT_FLOAT_EQ(show_->workingKey.*c.field, c.want);
    }
    // The frame is drawn where the key now is: one pixel left moves the left edge.
    SetKey(TestKey());
    PostMessageA(Stage(), WM_KEYDOWN, VK_LEFT, 1);
    Pump();
    EXPECT_EQ(CaptureClient(Stage()).At(200, 250), kBlack);

    // Ctrl+Page Down gives the picture's width even when that is below 4.
    ASSERT_TRUE(show_->workingPicture.Create(3, 2, 24));
    {
        CtrlHeld ctrl(true);
        PostMessageA(Stage(), WM_KEYDOWN, VK_NEXT, 1);
        Pump();
    }
    EXPECT_FLOAT_EQ(show_->workingKey.width, 3);

    // Home alone goes to the main window, which goes to the start of the show.
    show_->currentTime = 50;
    PostMessageA(Stage(), WM_KEYDOWN, VK_HOME, 1);
    Pump();
    EXPECT_EQ(show_->currentTime, 0);
    // So does a character: "+" steps one frame on.
    PostMessageA(Stage(), WM_CHAR, '+', 1);
    Pump();
    EXPECT_EQ(show_->currentTime, 1);
}

// The key options form, seen from inside its own loop.
HWND gFormOwner = nullptr;
Point gFormAt;
bool gFormShown = false;
void LookAtForm(HWND) {
    const Capture c = CaptureClient(gFormOwner);
    gFormShown = c.At(gFormAt.x + 12, gFormAt.y + 12) == kBlack;  // inside the black title bar
}

TEST_F(StageWindowTest, RightClickOnTheFrameOpensTheShortKeyOptions) {
    KeyFrame key = TestKey();
    key.x = 300.75f;
    ASSERT_NE(Open(key), nullptr);
    gFormOwner = Stage();
    Rect client;
    ASSERT_TRUE(stage_->GetClientRect(&client));
    editor_test::OnRetrieved look(Stage(), WM_APP + 9, LookAtForm);
    struct Case {
        const char* name;
        Point at;
        WPARAM answer;
        bool opens;
        float x;
    };
    const Case cases[] = {
        {"Escape keeps the key", {300, 250}, VK_ESCAPE, true, 300.75f},
        {"a right click off the frame opens nothing", {700, 100}, VK_RETURN, false, 300.75f},
        {"Enter takes the values read back", {400, 325}, VK_RETURN, true, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gFormShown = false;
        const Point form = StageKeyOptionsAt(c.at.x, c.at.y, client.bottom);
        gFormAt = {form.x - 250 > 8 ? form.x - 250 : 8, form.y};
        Post(WM_RBUTTONUP, 0, c.at.x, c.at.y);
        PostMessageA(Stage(), WM_APP + 9, 0, 0);
        PostMessageA(Stage(), WM_KEYDOWN, c.answer, 1);
        Pump();
        EXPECT_EQ(gFormShown, c.opens);
        EXPECT_EQ(show_->workingKey.x, c.x);
    }
    // The form is gone again: the stage was repainted.
    EXPECT_TRUE(IsPicture(CaptureClient(Stage()).At(gFormAt.x + 12, gFormAt.y + 12)));
}

TEST_F(StageWindowTest, ClickOnAKeyOfTheCameraPathGoesToItsTime) {
    SetSettingInt("ShowCameraPath", 1);
    show_->keyCount = 3;
    show_->keys[0] = TestKey();
    show_->keys[1] = TestKey();
    show_->keys[1].x = 560, show_->keys[1].y = 420, show_->keys[1].time = 120;
    show_->keys[2] = TestKey();
    show_->keys[2].x = 100, show_->keys[2].y = 60, show_->keys[2].time = 250;
    ASSERT_NE(Open(), nullptr);
    const Capture c = CaptureClient(Stage());
    EXPECT_EQ(c.At(560, 417), Rgb32(RGB(255, 0, 0)));  // the key's red mark

    PostMessageA(Stage(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(566, 414));
    PostMessageA(Stage(), WM_LBUTTONUP, 0, MAKELPARAM(566, 414));
    Pump();
    EXPECT_EQ(show_->currentTime, 120);
    EXPECT_EQ(show_->workingKey.x, 560);
    EXPECT_EQ(CaptureClient(Stage()).At(560, 420 - 74), kBlack);  // the frame went along

    // Without the path a click there does nothing.
    stage_->SetShowCameraPath(false);
    PostMessageA(Stage(), WM_LBUTTONUP, 0, MAKELPARAM(100, 60));
    Pump();
    EXPECT_EQ(show_->currentTime, 120);
}

TEST_F(StageWindowTest, CloseRequestEndsTheEditor) {
    ASSERT_NE(Open(), nullptr);
    PostMessageA(Stage(), WM_CLOSE, 0, 0);
    EXPECT_EQ(RunMainWindow(), kEditorApply);
}

TEST_F(StageWindowTest, Screenshot) {
    SetSettingInt("ShowCameraPath", 1);
    SetSettingInt("StageScale", 100);
    show_->keyCount = 4;
    const float keys[4][4] = {{180, 150, 240, 0}, {420, 170, 200, 15}, {470, 330, 160, 25}, {250, 360, 280, -10}};
    for (int i = 0; i < 4; ++i) {
        show_->keys[i] = TestKey();
        show_->keys[i].x = keys[i][0], show_->keys[i].y = keys[i][1];
        show_->keys[i].width = keys[i][2], show_->keys[i].rotZ = keys[i][3];
        show_->keys[i].time = 90 * i;
    }
    KeyFrame frame = show_->StateAt(0, 135, false);
    ASSERT_NE(Open(frame), nullptr);
    const Capture c = CaptureClient(Stage());
    EXPECT_EQ(c.At(180, 147), Rgb32(RGB(255, 0, 0)));  // key 0's mark
    const std::string path = editor_test::SaveScreenshot(c, "stage-editor");
    EXPECT_FALSE(path.empty());
}

}  // namespace
