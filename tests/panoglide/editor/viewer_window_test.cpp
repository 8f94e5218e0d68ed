// The viewer window inside the real main window, driven by posted messages: where it opens
// and what it saves, playback and the messages that steer it, the timecode entry, the
// add-key button, the keys it hands on, and the pixels it renders under the working key.
#include "FakeSlots.h"
#include "View.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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

using editor_test::CaptureClient;
using editor_test::PostClick;
using editor_test::PostKey;
using editor_test::PostMouse;

constexpr const char* kFolder = "viewer_window_scratch";

struct TypedText {
    std::string offered, title, line1, answer;
    int calls = 0;
} gTyped;

void TypeText(char* text, const char* title, const char* line1, const char*) {
    ++gTyped.calls;
    gTyped.offered = text;
    gTyped.title = title;
    gTyped.line1 = line1;
    std::snprintf(text, kAskTextSize, "%s", gTyped.answer.c_str());
}

void Seams() { PlatformDialogSeams().askText = TypeText; }
const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new editor_test::EditorEnvironment(kFolder, Seams));

// A 24-bit BMP of four plain quadrants, top-left, top-right, bottom-left, bottom-right as
// seen, so that a flipped or turned picture shows.
const COLORREF kQuadrants[4] = {RGB(200, 40, 40), RGB(40, 200, 40), RGB(40, 40, 200), RGB(220, 220, 60)};
constexpr int kPictureW = 400, kPictureH = 300;

void WriteQuadrantBmp(const std::string& path) {
    editor_test::WriteBmp24(path, kPictureW, kPictureH, [](int x, int y) {
        return editor_test::Rgb32(kQuadrants[(y < kPictureH / 2 ? 0 : 2) + (x < kPictureW / 2 ? 0 : 1)]);
    });
}

// A timeline stand-in with its own window: where a click during playback lands, and how
// often playback asks it to keep the cursor visible.
class FakeTimeline : public editor_test::TestWindow, public TimelineSlot {
public:
    FakeTimeline() : TestWindow(300, 40) { gTimelineSlot = this; }
    ~FakeTimeline() override { gTimelineSlot = nullptr; }
    void KeepCursorVisible() override {
        ++steps;
        if (TheViewerWindow() && steps == 1) {
            directionAtFirstStep = TheViewerWindow()->PlayDirection();
            playStateAtFirstStep = TheViewerWindow()->Button(kPlayButton).State();
            backStateAtFirstStep = TheViewerWindow()->Button(kPlayBackwardsButton).State();
        }
    }
    int FramesPer60Pixels() const override { return 30; }
    void HandleOwnerMessage(unsigned message, uintptr_t, intptr_t) override { endDrags += message == kEndDragMessage; }
    // One frame a pixel keeps the expectations plain.
    int TimeAtWindowX(int x) const override {
        askedX = x;
        return x;
    }
    void* WindowHandle() const override { return Handle(); }

    int steps = 0, endDrags = 0;
    int directionAtFirstStep = 0, playStateAtFirstStep = -1, backStateAtFirstStep = -1;
    mutable int askedX = -1;
};

class ViewerWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        gTyped = TypedText();
        for (const char* key : {"ViewerTop", "ViewerLeft", "ViewerWidth"}) SetSettingText(key, "");
        SetSettingInt("DualScreenViewer", 0);
        SetSettingInt("ShowTVSafe", 0);
        show_ = std::make_unique<CDoc>();
        ObserveShow(*show_);
        const std::string picture = std::string(kFolder) + "\\quadrants.bmp";
        WriteQuadrantBmp(picture);
        show_->LoadPicture(MakeFileRef(picture.c_str()), 0, 0);
        show_->length = 300;
        show_->workingKey = show_->keys[0];
        timeline_ = std::make_unique<FakeTimeline>();
    }
    void TearDown() override {
        gStageSlot = nullptr;
        gTimelineSlot = nullptr;
        CloseMainWindow();
        timeline_.reset();
    }

    // The editor with its viewer; the viewer's handle.
    HWND Open() {
        MainWindow* main = OpenMainWindow(*show_);
        if (!main) return nullptr;
        // The stand-ins take the slots from the real stage and timeline, so that what the viewer
        // asks of them is seen.
        gStageSlot = &stage_;
        gTimelineSlot = timeline_.get();
        editor_test::Pump();
        return TheViewerWindow() ? TheViewerWindow()->Handle() : nullptr;
    }
    static HWND MainHandle() { return TheMainWindow()->Handle(); }
    static Rect WindowRect(HWND window) {
        RECT r;
        ::GetWindowRect(window, &r);
        return Rect{r.left, r.top, r.right, r.bottom};
    }
    static int ClientBottom(HWND window) {
        RECT r;
        ::GetClientRect(window, &r);
        return r.bottom;
    }
    static Point Centre(const Rect& r) { return Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
    static void ClickButton(HWND viewer, ViewerButton button) {
        const Point p = Centre(ViewerButtonRect(button, ClientBottom(viewer)));
        PostClick(viewer, p.x, p.y);
    }
    // Runs the editor's loop until the queue is done with, then discards.
    static int RunThenQuit() {
        PostMessageA(MainHandle(), WM_COMMAND, kCmdQuitDiscard, 0);
        return RunMainWindow();
    }
    // The working picture's colour (0x00RRGGBB) at a point measured from its top.
    uint32_t PicturePixel(int x, int y) const {
        const uint8_t* p = show_->workingPicture.RowPtr(show_->workingPicture.Height() - 1 - y) +
                           x * (show_->workingPicture.BitCount() / 8);
        return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }

    std::unique_ptr<CDoc> show_;
    std::unique_ptr<FakeTimeline> timeline_;
    FakeStage stage_;
};

bool Near(uint32_t a, uint32_t b) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = int(a >> shift & 255) - int(b >> shift & 255);
        if (d < -2 || d > 2) return false;
    }
    return true;
}

TEST_F(ViewerWindowTest, OpensWhereItsSavedPlaceAllowsAndSavesWhereItIs) {
    struct Case {
        const char* name;
        bool dualScreen;
        int leftFromMainRight;  // saved left relative to the main window's right edge; 0 = 100
        int top, width;
        int expectedLeftFromMainRight;  // 0 = 100
        int expectedTop, expectedWidth;
    };
    const Case cases[] = {
        {"narrow and high", false, 0, 10, 50, 0, 32, 80},
        {"right of the main window, one screen", false, 200, 100, 300, -64, 100, 80},
        {"right of the main window, two screens", true, 200, 100, 300, 200, 100, 300},
    };
    show_->SetAspectMode(5625);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetSettingInt("DualScreenViewer", c.dualScreen);
        // The main window's place, from a first opening.
        HWND viewer = Open();
        ASSERT_NE(viewer, nullptr);
        const Rect main = WindowRect(MainHandle());
        CloseMainWindow();
        SetSettingInt("ViewerLeft", c.leftFromMainRight ? main.right + c.leftFromMainRight : 100);
        SetSettingInt("ViewerTop", c.top);
        SetSettingInt("ViewerWidth", c.width);

        viewer = Open();
        ASSERT_NE(viewer, nullptr);
        EXPECT_EQ(gViewerSlot, TheViewerWindow());
        EXPECT_EQ(gViewerSlot->WindowHandle(), viewer);
        EXPECT_EQ(gViewerSlot->DualScreen(), c.dualScreen);
        const Rect r = WindowRect(viewer);
        EXPECT_EQ(r.left, c.expectedLeftFromMainRight ? main.right + c.expectedLeftFromMainRight : 100);
        EXPECT_EQ(r.top, c.expectedTop);
        EXPECT_EQ(r.right - r.left, c.expectedWidth);
        // The height follows the width at the show's aspect (16:9 here), not the 0.5 of the
        // first layout.
        EXPECT_EQ(r.bottom - r.top, static_cast<int>(c.expectedWidth * 0.5625f) + CaptionHeight() + 24);
        // Its place is saved as it is.
        EXPECT_EQ(GetSettingInt("ViewerLeft", -1), r.left);
        EXPECT_EQ(GetSettingInt("ViewerTop", -1), r.top);
        EXPECT_EQ(GetSettingInt("ViewerWidth", -1), r.right - r.left);
        CloseMainWindow();
        EXPECT_EQ(gViewerSlot, nullptr);
        EXPECT_FALSE(IsWindow(viewer));
    }
}

TEST_F(ViewerWindowTest, IsATopmostPopUpOwnedByTheMainWindow) {
    HWND viewer = Open();
    ASSERT_NE(viewer, nullptr);
    char title[32] = {};
    GetWindowTextA(viewer, title, sizeof title);
    EXPECT_STREQ(title, "Viewer");
    EXPECT_EQ(GetWindow(viewer, GW_OWNER), MainHandle());
    EXPECT_TRUE(GetWindowLongA(viewer, GWL_EXSTYLE) & WS_EX_TOPMOST);
    const LONG style = GetWindowLongA(viewer, GWL_STYLE);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_TRUE(style & WS_THICKFRAME);
    EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
    // Another application coming to the front hides it; coming back shows it. (Programs
    // running beside this one can do the same at any time, so the test starts with a return.)
    PostMessageA(viewer, WM_ACTIVATEAPP, TRUE, 0);
    editor_test::Pump();
    EXPECT_TRUE(IsWindowVisible(viewer));
    PostMessageA(viewer, WM_ACTIVATEAPP, FALSE, 0);
    editor_test::Pump();
    EXPECT_FALSE(IsWindowVisible(viewer));
    PostMessageA(viewer, WM_ACTIVATEAPP, TRUE, 0);
    editor_test::Pump();
    EXPECT_TRUE(IsWindowVisible(viewer));
}

// The About box as it stands once its own loop runs: whom it belongs to and whether it lies
// above the viewer; then it is answered.
struct BoxSeen {
    HWND box = nullptr, owner = nullptr;
    bool aboveViewer = false, topmost = false;
    std::string text;
} gBox;
constexpr UINT kBoxShown = WM_APP + 21;
HWND gBoxViewer = nullptr;

LRESULT CALLBACK OnBoxActivated(int code, WPARAM wparam, LPARAM lparam) {
    char name[16] = {};
    if (code == HCBT_ACTIVATE && GetClassNameA(reinterpret_cast<HWND>(wparam), name, sizeof name) &&
        std::string(name) == "#32770" && !gBox.box) {
        gBox.box = reinterpret_cast<HWND>(wparam);
        PostMessageA(gBox.box, kBoxShown, 0, 0);
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

LRESULT CALLBACK OnBoxMessage(int code, WPARAM wparam, LPARAM lparam) {
    auto* m = reinterpret_cast<MSG*>(lparam);
    if (code == HC_ACTION && wparam == PM_REMOVE && m->message == kBoxShown && m->hwnd == gBox.box) {
        m->message = WM_NULL;
        gBox.owner = GetWindow(gBox.box, GW_OWNER);
        gBox.topmost = (GetWindowLongA(gBox.box, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
        for (HWND w = GetWindow(gBox.box, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT))
            gBox.aboveViewer |= w == gBoxViewer;
        char text[256] = {};
        GetDlgItemTextA(gBox.box, 0xFFFF, text, sizeof text);  // the box's static text
        gBox.text = text;
        PostMessageA(gBox.box, WM_COMMAND, IDOK, 0);
        PostMessageA(TheMainWindow()->Handle(), WM_COMMAND, kCmdQuitDiscard, 0);
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

TEST_F(ViewerWindowTest, TheAboutBoxOpensAboveTheTopmostViewer) {
    HWND viewer = Open();
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(GetWindowLongA(viewer, GWL_EXSTYLE) & WS_EX_TOPMOST);
    gBox = BoxSeen();
    gBoxViewer = viewer;
    HHOOK cbt = SetWindowsHookExA(WH_CBT, OnBoxActivated, nullptr, GetCurrentThreadId());
    HHOOK get = SetWindowsHookExA(WH_GETMESSAGE, OnBoxMessage, nullptr, GetCurrentThreadId());
    PostMessageA(MainHandle(), WM_COMMAND, kCmdAbout, 0);
    EXPECT_EQ(RunMainWindow(), 1);
    UnhookWindowsHookEx(get);
    UnhookWindowsHookEx(cbt);
    ASSERT_NE(gBox.box, nullptr);
    EXPECT_NE(gBox.text.find("Panoglide v5.01"), std::string::npos) << gBox.text;
    // Owned by the viewer, so no window manager stacks it under it; and above it here.
    EXPECT_EQ(gBox.owner, viewer);
    EXPECT_TRUE(gBox.aboveViewer);
    EXPECT_TRUE(gBox.topmost);
    EXPECT_FALSE(IsWindow(gBox.box));
    EXPECT_TRUE(IsWindowEnabled(viewer));
    // While the viewer hides (during a file dialog, say) and once it is gone, the boxes
    // belong to the desktop again.
    EXPECT_EQ(MessageBoxOwner(), viewer);
    ShowWindow(viewer, SW_HIDE);
    EXPECT_EQ(MessageBoxOwner(), nullptr);
    ShowWindow(viewer, SW_SHOW);
    CloseMainWindow();
    EXPECT_EQ(TopmostEditorWindow(), nullptr);
}

TEST_F(ViewerWindowTest, PlayAtTheEndStartsAgainFromZeroAndAKeyStopsIt) {
    HWND viewer = Open();
    ASSERT_NE(viewer, nullptr);
    show_->currentTime = show_->length;
    ClickButton(viewer, kPlayButton);
    PostKey(viewer, 'A');  // taken by the playback loop
    RunThenQuit();
    EXPECT_EQ(timeline_->directionAtFirstStep, 1);
    EXPECT_EQ(timeline_->playStateAtFirstStep, ImageButton::kActive);
    EXPECT_EQ(timeline_->backStateAtFirstStep, ImageButton::kNormal);
    EXPECT_GE(show_->currentTime, 0);
    EXPECT_LT(show_->currentTime, 20);
    EXPECT_EQ(TheViewerWindow()->PlayDirection(), 0);
    EXPECT_EQ(TheViewerWindow()->Button(kPlayButton).State(), ImageButton::kNormal);
}

TEST_F(ViewerWindowTest, PlaybackEndsAtTheShowsEdges) {
    HWND viewer = Open();
    ASSERT_NE(viewer, nullptr);
    show_->length = 8;
    show_->currentTime = 0;
    TheViewerWindow()->Play(1);
    EXPECT_EQ(show_->currentTime, 8);
    EXPECT_GT(timeline_->steps, 1);

    timeline_->steps = 0;
    show_->currentTime = 5;
    TheViewerWindow()->Play(-1);
    EXPECT_EQ(show_->currentTime, 0);
    EXPECT_EQ(timeline_->directionAtFirstStep, -1);
    EXPECT_EQ(timeline_->backStateAtFirstStep, ImageButton::kActive);
    EXPECT_EQ(TheViewerWindow()->Button(kPlayBackwardsButton).State(), ImageButton::kNormal);
}

TEST_F(ViewerWindowTest, MessagesTakenDuringPlaybackStopItJumpOrAreDropped) {
    HWND viewer = Open();
    ASSERT_NE(viewer, nullptr);
    const int bottom = ClientBottom(viewer);
    const Point stop = Centre(ViewerButtonRect(kStopButton, bottom));
    const Point addKey = Centre(ViewerButtonRect(kAddKeyButton, bottom));
    enum Outcome { kStops, kDropped };
    struct Case {
        const char* name;
        HWND window;
        UINT message;
        Point at;
        Outcome outcome;
    };
    const Case cases[] = {
        {"key in the viewer", viewer, WM_KEYDOWN, {}, kStops},
        {"release on stop", viewer, WM_LBUTTONUP, stop, kStops},
        {"release on the picture", viewer, WM_LBUTTONUP, {40, 20}, kDropped},
        {"release on add key", viewer, WM_LBUTTONUP, addKey, kDropped},
        {"press on the picture", viewer, WM_LBUTTONDOWN, {40, 20}, kDropped},
        {"release in the main window", MainHandle(), WM_LBUTTONUP, {300, 300}, kStops},
        {"key in the main window", MainHandle(), WM_KEYDOWN, {}, kStops},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.message == WM_KEYDOWN)
            PostKey(c.window, 'A');
        else
            PostMouse(c.window, c.message, c.at.x, c.at.y);
        // What follows shows whether playback was still going: a jump, then a key.
        PostMouse(timeline_->Handle(), WM_LBUTTONUP, 150, 10);
        PostKey(viewer, 'A');
        const int keys = show_->keyCount;
        show_->currentTime = 0;
        TheViewerWindow()->Play(1);
        if (c.outcome == kStops) {
            EXPECT_LT(show_->currentTime, 20);
            editor_test::Pump();  // what the stopped loop left
        } else {
            EXPECT_GE(show_->currentTime, 150);
            EXPECT_LT(show_->currentTime, 170);
        }
        EXPECT_EQ(TheViewerWindow()->PlayDirection(), 0);
        EXPECT_EQ(show_->keyCount, keys);  // a dropped release on add key adds nothing
    }
}

TEST_F(ViewerWindowTest, AReleaseInTheTimelineJumpsThereAndPlaysOn) {
    HWND viewer = Open();
    ASSERT_NE(viewer, nullptr);
    PostMouse(timeline_->Handle(), WM_LBUTTONUP, 290, 10);
    show_->currentTime = 0;
    TheViewerWindow()->Play(1);
    EXPECT_EQ(timeline_->askedX, 290);
    // Nothing stopped it: it played on from 290 to the end.
    EXPECT_EQ(show_->currentTime, show_->length);
}

TEST_F(ViewerWindowTest, TheEditorsQuitMessageStopsPlaybackAndStillEndsTheEditor) {
    HWND viewer = Open();
    ASSERT_NE(viewer, nullptr);
    PostThreadMessageA(GetCurrentThreadId(), WM_QUIT, 1, 0);
    show_->currentTime = 0;
    TheViewerWindow()->Play(1);
    EXPECT_LT(show_->currentTime, 20);
    EXPECT_EQ(RunMainWindow(), 1);
}

TEST_F(ViewerWindowTest, DoubleClickOnTheTimecodeAsksForATime) {
    HWND viewer = Open();
    ASSERT_NE(viewer, nullptr);
    const int bottom = ClientBottom(viewer);
    const Point timecode = Centre(TimecodeRect(bottom));
    struct Case {
        const char* typed;
        int expected;
    };
    // At 29.97 fps a second is 30 frames; 40 frames show as 00:00:01:10.
    const Case cases[] = {{"+10", 50}, {"-5", 35}, {"00:00:02:00", 60}, {"00:00:00:45", 45}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        gTyped = TypedText();
        gTyped.answer = c.typed;
        show_->currentTime = 40;
        PostMouse(viewer, WM_LBUTTONDBLCLK, timecode.x, timecode.y);
        RunThenQuit();
        EXPECT_EQ(gTyped.calls, 1);
        EXPECT_EQ(gTyped.offered, "00:00:01:10");
        EXPECT_EQ(gTyped.title, "Timecode");
        EXPECT_EQ(gTyped.line1, "Type Timecode");
        EXPECT_EQ(show_->currentTime, c.expected);
        CloseMainWindow();
        viewer = Open();
    }
    // On the picture a double click asks nothing.
    gTyped = TypedText();
    PostMouse(viewer, WM_LBUTTONDBLCLK, 40, 20);
    RunThenQuit();
    EXPECT_EQ(gTyped.calls, 0);
}

// A window manager sizing the viewer's frame: while it reports its size, that size holds
// against any other the window asks for (the frame stays as dragged).
struct ManagerSize {
    bool sizing = false;
    int cx = 0, cy = 0;
    WNDPROC viewerProcedure = nullptr;
} gManager;

LRESULT CALLBACK ManagedViewerProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* pos = reinterpret_cast<WINDOWPOS*>(lparam);
    if (message == WM_WINDOWPOSCHANGING && gManager.sizing && !(pos->flags & SWP_NOSIZE)) {
        pos->cx = gManager.cx;
        pos->cy = gManager.cy;
    }
    return CallWindowProcA(gManager.viewerProcedure, window, message, wparam, lparam);
}

// How many pixels of a client rectangle differ from the bar's grey: a drawn button has many.
int DrawnPixels(const editor_test::Capture& c, const Rect& r) {
    int n = 0;
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, c.height); ++y)
        for (int x = std::max(r.left, 0); x < std::min(r.right, c.width); ++x) n += c.At(x, y) != 0x808080u;
    return n;
}

TEST_F(ViewerWindowTest, AfterAWindowManagersResizeTheLayoutFitsTheFrameAndTheButtonsWork) {
    HWND viewer = Open();
    ASSERT_NE(viewer, nullptr);
    gManager = ManagerSize();
    gManager.viewerProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(viewer, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ManagedViewerProcedure)));
    struct Case {
        const char* what;
        int cx, cy;
    } cases[] = {{"taller", 260, 420}, {"flatter", 320, 120}, {"smaller", 210, 90}};
    int keys = show_->keyCount;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Rect before = WindowRect(viewer);
        gManager.sizing = true;
        gManager.cx = c.cx;
        gManager.cy = c.cy;
        SetWindowPos(viewer, nullptr, before.left, before.top, c.cx, c.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        gManager.sizing = false;
        editor_test::Pump();
        // Laid out once the manager is done: the height of the width.
        const Rect r = WindowRect(viewer);
        EXPECT_EQ(r.left, before.left);
        EXPECT_EQ(r.top, before.top);
        EXPECT_EQ(r.right - r.left, c.cx);
        EXPECT_EQ(r.bottom - r.top, ViewerHeight(c.cx, show_->aspect, CaptionHeight()));
        EXPECT_EQ(GetSettingInt("ViewerWidth", -1), c.cx);
        RECT client;
        ::GetClientRect(viewer, &client);
        RedrawWindow(viewer, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        const editor_test::Capture shown = CaptureClient(viewer);
        if (std::string(c.what) == "taller") editor_test::SaveScreenshot(shown, "viewer_after_manager_resize");
        for (int b = kPlayBackwardsButton; b <= kAddKeyButton; ++b) {
            const Rect br = ViewerButtonRect(static_cast<ViewerButton>(b), client.bottom);
            EXPECT_GE(br.top, int(client.bottom) - 25) << b;
            EXPECT_LE(br.right, int(client.right)) << b;
            EXPECT_LE(br.bottom, int(client.bottom)) << b;
            EXPECT_GT(DrawnPixels(shown, br), 40) << b;
        }
        // The add-key button answers where it is drawn.
        ClickButton(viewer, kAddKeyButton);
        show_->currentTime += 20;
        editor_test::Pump();
        EXPECT_EQ(show_->keyCount, ++keys);
    }
    SetWindowLongPtrA(viewer, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gManager.viewerProcedure));
}

TEST_F(ViewerWindowTest, DraggingTheSizingBorderKeepsTheHeightOfTheWidth) {
    HWND viewer = Open();
    ASSERT_NE(viewer, nullptr);
    const Rect before = WindowRect(viewer);
    // The system's own sizing loop asks the window about every rectangle the pointer makes.
    RECT dragged = {before.left, before.top, before.left + 300, before.top + 100};
    SendMessageA(viewer, WM_SIZING, WMSZ_BOTTOMRIGHT, reinterpret_cast<LPARAM>(&dragged));
    EXPECT_EQ(dragged.right - dragged.left, 300);
    EXPECT_EQ(dragged.bottom - dragged.top, ViewerHeight(300, show_->aspect, CaptionHeight()));
    RECT upwards = {before.left, before.top - 50, before.right, before.bottom};
    SendMessageA(viewer, WM_SIZING, WMSZ_TOP, reinterpret_cast<LPARAM>(&upwards));
    EXPECT_EQ(upwards.bottom, before.bottom);  // the edge not dragged stays
    EXPECT_GT(upwards.right - upwards.left, before.right - before.left);
    EXPECT_EQ(upwards.bottom - upwards.top, ViewerHeight(upwards.right - upwards.left, show_->aspect, CaptionHeight()));
    SetWindowPos(viewer, nullptr, dragged.left, dragged.top, dragged.right - dragged.left, dragged.bottom - dragged.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    editor_test::Pump();
    const Rect r = WindowRect(viewer);
    EXPECT_EQ(r.bottom - r.top, dragged.bottom - dragged.top);
}

TEST_F(ViewerWindowTest, AddKeyButtonAddsAKeyAndEveryReleaseEndsDrags) {
    HWND viewer = Open();
    ASSERT_NE(viewer, nullptr);
    show_->currentTime = 100;
    show_->workingKey.x = 120;
    ClickButton(viewer, kAddKeyButton);
    PostMouse(viewer, WM_LBUTTONUP, 40, 20);  // on the picture: ends drags, adds nothing
    RunThenQuit();
    ASSERT_EQ(show_->keyCount, 2);
    EXPECT_EQ(show_->keys[1].time, 100);
    EXPECT_EQ(show_->keys[1].x, 120);
    EXPECT_EQ(timeline_->endDrags, 2);
    EXPECT_EQ(stage_.endDrags, 2);
}

TEST_F(ViewerWindowTest, KeysAndTheCloseRequestGoToTheMainWindow) {
    HWND viewer = Open();
    ASSERT_NE(viewer, nullptr);
    show_->workingKey = show_->keys[0];
    PostMessageA(viewer, WM_KEYDOWN, VK_SHIFT, 1);
    PostMessageA(viewer, WM_CHAR, '+', 1);  // next frame, drawn by the main window's render
    RunThenQuit();
    EXPECT_EQ(show_->currentTime, 1);
    // The frame of the whole picture fills the picture area: its top-left quarter shows the
    // top-left quadrant. Drawn again with the viewer surely shown: another program coming to
    // the front while the loop ran would have hidden it.
    gViewerSlot->Show(true);
    ShowFrameInViewer(*show_, 1);
    const editor_test::Capture shot = CaptureClient(viewer);
    const int aw = shot.width, ah = shot.height - 25;
    EXPECT_TRUE(Near(shot.At(aw / 4, ah / 4), PicturePixel(kPictureW / 4, kPictureH / 4)));
    EXPECT_TRUE(Near(shot.At(3 * aw / 4, 3 * ah / 4), PicturePixel(3 * kPictureW / 4, 3 * kPictureH / 4)));
    CloseMainWindow();

    viewer = Open();
    PostMessageA(viewer, WM_KEYDOWN, VK_END, 1);
    PostMessageA(viewer, WM_CLOSE, 0, 0);
    // The close request ends the editor applying the changes (0), before the discard.
    EXPECT_EQ(RunThenQuit(), 0);
    EXPECT_EQ(show_->currentTime, show_->length - 1);
}

TEST_F(ViewerWindowTest, RendersThePartOfThePictureUnderTheWorkingKey) {
    HWND viewer = Open();
    ASSERT_NE(viewer, nullptr);
    // Centred on the picture and half its width: each quarter of the viewer shows one
    // quadrant's inner half.
    KeyFrame key = show_->keys[0];
    key.x = kPictureW / 2.0f, key.y = kPictureH / 2.0f, key.width = kPictureW / 2.0f;
    const uint32_t topLeft = PicturePixel(kPictureW / 4, kPictureH / 4);
    const uint32_t bottomRight = PicturePixel(3 * kPictureW / 4, 3 * kPictureH / 4);
    const uint32_t topRight = PicturePixel(3 * kPictureW / 4, kPictureH / 4);
    const uint32_t bottomLeft = PicturePixel(kPictureW / 4, 3 * kPictureH / 4);
    struct Case {
        const char* name;
        bool full;
        float rotZ;
        uint32_t topLeft, topRight, bottomLeft, bottomRight;
    };
    const Case cases[] = {
        {"full", true, 0, topLeft, topRight, bottomLeft, bottomRight},
        {"quick", false, 0, topLeft, topRight, bottomLeft, bottomRight},
        {"full, half a turn", true, 180, bottomRight, bottomLeft, topRight, topLeft},
        {"quick, half a turn", false, 180, bottomRight, bottomLeft, topRight, topLeft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        key.rotZ = c.rotZ;
        show_->workingPicture.useGeneralTransform = c.rotZ != 0;
        show_->workingKey = key;
        gViewerSlot->Show(true);  // whatever another program's activation did
        TheViewerWindow()->Render(c.full);
        const editor_test::Capture shot = CaptureClient(viewer);
        const int aw = shot.width, ah = shot.height - 25;
        EXPECT_TRUE(Near(shot.At(aw / 4, ah / 4), c.topLeft)) << std::hex << shot.At(aw / 4, ah / 4);
        EXPECT_TRUE(Near(shot.At(3 * aw / 4, ah / 4), c.topRight)) << std::hex << shot.At(3 * aw / 4, ah / 4);
        EXPECT_TRUE(Near(shot.At(aw / 4, 3 * ah / 4), c.bottomLeft)) << std::hex << shot.At(aw / 4, 3 * ah / 4);
        EXPECT_TRUE(Near(shot.At(3 * aw / 4, 3 * ah / 4), c.bottomRight))
            << std::hex << shot.At(3 * aw / 4, 3 * ah / 4);
    }
}

TEST_F(ViewerWindowTest, ScreenshotWithTheTvSafeAreas) {
    HWND viewer = Open();
    ASSERT_NE(viewer, nullptr);
    show_->currentTime = 45;
    show_->GoToTime(45, false);
    show_->workingKey.width = kPictureW * 0.8f;
    PostMessageA(MainHandle(), WM_COMMAND, kCmdShowTvSafe, 0);
    RunThenQuit();
    ASSERT_TRUE(gViewerSlot->ShowTvSafe());
    gViewerSlot->Show(true);  // whatever another program's activation did
    TheViewerWindow()->Paint();
    const editor_test::Capture shot = CaptureClient(viewer);
    const int aw = shot.width, ah = shot.height - 25, bottom = shot.height;
    const Rect outer = TvSafeOuter(aw, ah), inner = TvSafeInner(aw, ah);
    constexpr uint32_t kWhite = 0xFFFFFF;
    EXPECT_EQ(shot.At(outer.left, ah / 2), kWhite);
    EXPECT_EQ(shot.At(aw / 2, outer.top), kWhite);
    EXPECT_EQ(shot.At(inner.left, ah / 2), kWhite);
    EXPECT_EQ(shot.At(aw / 2, inner.bottom - 1), kWhite);
    EXPECT_NE(shot.At(outer.left + 3, ah / 2), kWhite);
    // Black between the picture and the bar, grey bar, white timecode field.
    EXPECT_EQ(shot.At(aw / 2, bottom - 24), 0u);
    EXPECT_EQ(shot.At(73, bottom - 12), 0x808080u);
    EXPECT_EQ(shot.At(80, bottom - 4), kWhite);
    // The button bitmaps are drawn.
    const Rect play = ViewerButtonRect(kPlayButton, bottom);
    int differing = 0;
    for (int y = play.top; y < play.bottom - 1; ++y)
        for (int x = play.left; x < play.right - 1; ++x) differing += shot.At(x, y) != 0x808080u;
    EXPECT_GT(differing, 20);
    EXPECT_FALSE(editor_test::SaveScreenshot(shot, "viewer").empty());
    SetSettingInt("ShowTVSafe", 0);
}

}  // namespace
