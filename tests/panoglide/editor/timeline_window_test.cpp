// The timeline window inside the real editor, driven by messages posted to its window:
// fitting and laying out, scrubbing, dragging keys (with Shift, and off the picture's
// start), the key options form from a right click, what the painting shows, scrolling and
// the close box. Screenshots of the timeline and of the key options form.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Doc.h"
#include "EditorTestSupport.h"
#include "KeyOptionsValues.h"
#include "Main.h"
#include "MainCommands.h"
#include "Settings.h"
#include "TimeLineGeometry.h"
#include "UserFeedback.h"

using namespace editor_test;

namespace {

constexpr const char* kFolder = "timeline_window_scratch";
constexpr uint32_t kCyan = 0x00FFFF, kRed = 0xFF0000, kBlack = 0;

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new editor_test::EditorEnvironment(kFolder));

// A small 24-bit BMP for the show's picture.
void WriteBmp(const std::string& path, int w, int h) {
    editor_test::WriteBmp24(path, w, h, [w](int x, int) { return uint32_t(255 * x / w) << 8; });
}

class TimelineTest : public ::testing::Test {
protected:
    void SetUp() override {
        show_ = std::make_unique<CDoc>();
        ObserveShow(*show_);
        const std::string picture = std::string(kFolder) + "\\Harbour.v2.bmp";
        WriteBmp(picture, 160, 120);
        show_->LoadPicture(MakeFileRef(picture.c_str()), 0, 0);
        show_->length = 150;  // 5 seconds: 10 frames per 60 pixels
    }
    void TearDown() override { CloseMainWindow(); }

    // Keys at these times (key 0 first at 0), each in a place of its own so that no two
    // make a hold.
    void SetKeys(const std::vector<int>& times) {
        show_->keyCount = 0;
        for (int t : times) {
            KeyFrame k = show_->keys[0];
            k.time = t;
            k.x = static_cast<float>(40 + t);
            k.ease = 0;
            k.markerHigh = 0;
            show_->keys[show_->keyCount++] = k;
        }
    }
    std::vector<int> KeyTimes() const {
        std::vector<int> times;
        for (int i = 0; i < show_->keyCount; ++i) times.push_back(show_->keys[i].time);
        return times;
    }

    // Opens the editor and returns the timeline's window.
    HWND Open() {
        MainWindow* main = OpenMainWindow(*show_);
        if (!main || !gTimelineSlot) return nullptr;
        timeline_ = static_cast<HWND>(gTimelineSlot->WindowHandle());
        Pump();
        return timeline_;
    }
    int Scale() const { return gTimelineSlot->FramesPer60Pixels(); }
    int Scroll() const { return GetScrollPos(timeline_, SB_HORZ); }
    // Window x of a time (frames from the show start).
    int X(int time) const { return TimeToContentX(time, Scale()) - Scroll(); }
    SCROLLINFO ScrollInfo() const {
        SCROLLINFO si = {};
        si.cbSize = sizeof si;
        si.fMask = SIF_ALL;
        GetScrollInfo(timeline_, SB_HORZ, &si);
        return si;
    }
    void Post(UINT message, WPARAM wparam, int x, int y) { PostMessageA(timeline_, message, wparam, MAKELPARAM(x, y)); }
    // A left-button drag in the marker row from one window x to another.
    void Drag(int fromX, int toX, WPARAM extraFlags = 0) {
        Post(WM_LBUTTONDOWN, MK_LBUTTON | extraFlags, fromX, 20);
        Post(WM_MOUSEMOVE, MK_LBUTTON | extraFlags, (fromX + toX) / 2, 20);
        Post(WM_MOUSEMOVE, MK_LBUTTON | extraFlags, toX, 20);
        Post(WM_LBUTTONUP, extraFlags, toX, 20);
        Pump();
    }
    static UINT ItemState(int command) {
        return GetMenuState(GetMenu(TheMainWindow()->Handle()), command, MF_BYCOMMAND);
    }

    std::unique_ptr<CDoc> show_;
    HWND timeline_ = nullptr;
};

// Counts pixels of one colour in a rectangle of a capture.
int CountColour(const Capture& c, uint32_t colour, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) n += c.At(x, y) == colour;
    return n;
}

TEST_F(TimelineTest, FitsTheShowAndHugsTheMainWindowsRightSide) {
    struct Case {
        int length, rate, scale;
    } cases[] = {{60, 2997, 5}, {150, 2997, 10}, {500, 2500, 25}, {100000, 2997, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        show_->frameRate = c.rate;
        show_->length = c.length;
        ASSERT_NE(Open(), nullptr);
        EXPECT_EQ(Scale(), c.scale);
        const int content = std::min(60 * c.length / c.scale + 4, 32700);
        const SCROLLINFO si = ScrollInfo();
        EXPECT_EQ(si.nMax, content);
        RECT main, strip;
        GetWindowRect(TheMainWindow()->Handle(), &main);
        GetWindowRect(timeline_, &strip);
        const int arrow = GetSystemMetrics(SM_CXHSCROLL);
        const int w = main.right - main.left - 2 * arrow;
        EXPECT_EQ(strip.right, main.right - arrow);
        EXPECT_EQ(strip.bottom, main.bottom - arrow);
        EXPECT_EQ(strip.top, main.bottom - 84);
        EXPECT_EQ(strip.right - strip.left, std::min(w - w / 8, content - 1));
        EXPECT_EQ(static_cast<int>(si.nPage), strip.right - strip.left);
        CloseMainWindow();
    }
}

TEST_F(TimelineTest, FollowsTheMainWindowWhenItMovesOrChangesSize) {
    ASSERT_NE(Open(), nullptr);
    HWND main = TheMainWindow()->Handle();
    ShowWindow(main, SW_RESTORE);
    MoveWindow(main, 50, 30, 700, 500, TRUE);
    Pump();
    RECT strip;
    GetWindowRect(timeline_, &strip);
    const int arrow = GetSystemMetrics(SM_CXHSCROLL);
    const int w = 700 - 2 * arrow;
    EXPECT_EQ(strip.right, 750 - arrow);
    EXPECT_EQ(strip.bottom, 530 - arrow);
    EXPECT_EQ(strip.top, 530 - 84);
    EXPECT_EQ(strip.right - strip.left, w - w / 8);
}

TEST_F(TimelineTest, EnlargeAndContractKeysRescaleTheContent) {
    ASSERT_NE(Open(), nullptr);
    ASSERT_EQ(Scale(), 10);
    PostKey(timeline_, 188);  // the comma key: Enlarge Timeline
    Pump();
    EXPECT_EQ(Scale(), 20);
    EXPECT_EQ(ScrollInfo().nMax, 60 * 150 / 20 + 4);
    PostKey(timeline_, VK_SHIFT);  // Shift alone does nothing
    PostKey(timeline_, 190);       // the period key: Contract Timeline
    Pump();
    EXPECT_EQ(Scale(), 10);
    EXPECT_EQ(ScrollInfo().nMax, 60 * 150 / 10 + 4);
}

TEST_F(TimelineTest, DraggingAKeyMovesItAndOntoThePicturesStartDeletesIt) {
    struct Case {
        int dropTime;
        std::vector<int> times;
    } cases[] = {
        {2, {0, 30, 60}},     // within min(10 / 2, 5) frames of the start: deleted
        {6, {0, 6, 30, 60}},  // just outside: sorted in after key 0
        {45, {0, 30, 45, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dropTime);
        SetKeys({0, 30, 60, 90});
        ASSERT_NE(Open(), nullptr);
        ASSERT_EQ(Scale(), 10);
        Drag(X(90), X(c.dropTime));
        EXPECT_EQ(KeyTimes(), c.times);
        EXPECT_EQ(show_->currentTime, c.dropTime);
        CloseMainWindow();
    }
}

TEST_F(TimelineTest, ShiftDragMovesEveryLaterKeyAlong) {
    struct Case {
        WPARAM flags;
        std::vector<int> times;
        int snapshots;
    } cases[] = {{0, {0, 40, 60, 90}, 1}, {MK_SHIFT, {0, 40, 70, 100}, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        SetKeys({0, 30, 60, 90});
        ASSERT_NE(Open(), nullptr);
        const int undo = show_->undo.undoCount;
        Drag(X(30), X(40), c.flags);
        EXPECT_EQ(KeyTimes(), c.times);
        EXPECT_EQ(show_->undo.undoCount - undo, c.snapshots);
        CloseMainWindow();
    }
}

TEST_F(TimelineTest, AtOneFramePer60PixelsNoKeyCanBeHit) {
    struct Case {
        int scale;
        bool moved;
    } cases[] = {{1, false}, {2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        SetKeys({0, 3});
        ASSERT_NE(Open(), nullptr);
        gTimelineSlot->SetFramesPer60Pixels(c.scale);
        Drag(X(3), X(10));
        EXPECT_EQ(show_->keys[1].time, c.moved ? 10 : 3);
        EXPECT_EQ(show_->currentTime, 10);  // a scrub, or the drop
        CloseMainWindow();
    }
}

TEST_F(TimelineTest, ScrubbingMovesTheTimeAndTheCursorMarksDraggableKeys) {
    SetKeys({0, 30, 60});
    ASSERT_NE(Open(), nullptr);
    Post(WM_MOUSEMOVE, 0, X(30), 20);
    Pump();
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_SIZEWE));
    Post(WM_MOUSEMOVE, 0, X(0), 20);  // key 0 cannot be dragged
    Pump();
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW));

    Post(WM_LBUTTONDOWN, MK_LBUTTON, X(45), 40);  // below the band: no key there
    Post(WM_MOUSEMOVE, MK_LBUTTON, X(50), 40);
    Pump();
    EXPECT_EQ(show_->currentTime, 50);
    Post(WM_MOUSEMOVE, MK_LBUTTON, X(500), 40);  // past the show's end
    Pump();
    EXPECT_EQ(show_->currentTime, 150);
    Post(WM_LBUTTONUP, 0, X(70), 40);
    Pump();
    EXPECT_EQ(show_->currentTime, 70);
    EXPECT_EQ(KeyTimes(), (std::vector<int>{0, 30, 60}));
}

TEST_F(TimelineTest, ReleasingOverTheMainWindowEndsTheKeyDrag) {
    SetKeys({0, 30, 60});
    ASSERT_NE(Open(), nullptr);
    Post(WM_LBUTTONDOWN, MK_LBUTTON, X(30), 20);
    PostMouse(TheMainWindow()->Handle(), WM_LBUTTONUP, 500, 200);
    Post(WM_LBUTTONUP, 0, X(45), 20);
    Pump();
    EXPECT_EQ(KeyTimes(), (std::vector<int>{0, 30, 60}));
    EXPECT_EQ(show_->currentTime, 45);
}

TEST_F(TimelineTest, DragMarkFollowsThePointerAndErasesItself) {
    SetKeys({0, 30, 90});
    ASSERT_NE(Open(), nullptr);
    const Capture before = CaptureClient(timeline_);
    const int x1 = X(50), x2 = X(70);
    Post(WM_LBUTTONDOWN, MK_LBUTTON, X(90), 20);
    Post(WM_MOUSEMOVE, MK_LBUTTON, x1, 20);
    Pump();
    const Capture first = CaptureClient(timeline_);
    Post(WM_MOUSEMOVE, MK_LBUTTON, x2, 20);
    Pump();
    const Capture second = CaptureClient(timeline_);
    auto differing = [](const Capture& a, const Capture& b, int x) {
        int n = 0;
        for (int y = 14; y < 30; ++y)
            for (int dx = -7; dx <= 7; ++dx) n += a.At(x + dx, y) != b.At(x + dx, y);
        return n;
    };
    EXPECT_GT(differing(before, first, x1), 10);
    EXPECT_EQ(differing(before, second, x1), 0);  // drawn again over itself: gone
    EXPECT_GT(differing(before, second, x2), 10);
    Post(WM_LBUTTONUP, 0, x2, 20);
    Pump();
    EXPECT_EQ(KeyTimes(), (std::vector<int>{0, 30, 70}));
}

TEST_F(TimelineTest, AKeyUnderTheTimeLineIsTheCurrentKeyAndTheEditMenuFollows) {
    SetKeys({0, 30, 60});
    ASSERT_NE(Open(), nullptr);
    const Capture plain = CaptureClient(timeline_);
    PostClick(timeline_, X(60), 20);  // a click on a key without moving it
    Pump();
    EXPECT_EQ(KeyTimes(), (std::vector<int>{0, 30, 60}));
    EXPECT_EQ(show_->currentTime, 60);
    EXPECT_EQ(show_->currentKey, 2);
    EXPECT_FALSE(ItemState(kCmdDelete) & MF_GRAYED);
    // The marker shows highlighted: another bitmap than before.
    const Capture selected = CaptureClient(timeline_);
    int changed = 0;
    for (int y = 16; y < 28; ++y)
        for (int x = X(60) - 6; x < X(60) + 6; ++x) changed += plain.At(x, y) != selected.At(x, y);
    EXPECT_GT(changed, 20);

    PostClick(timeline_, X(45), 40);
    Pump();
    EXPECT_EQ(show_->currentKey, -1);
    EXPECT_TRUE(ItemState(kCmdDelete) & MF_GRAYED);
    EXPECT_TRUE(ItemState(kCmdCopy) & MF_GRAYED);
}

TEST_F(TimelineTest, CopyEnablesPasteAtOnce) {
    SetKeys({0, 30, 60});
    ASSERT_NE(Open(), nullptr);
    PostClick(timeline_, X(30), 20);
    Pump();
    ASSERT_EQ(show_->currentKey, 1);
    EXPECT_TRUE(ItemState(kCmdPaste) & MF_GRAYED);
    // Ctrl+C in the timeline goes to the main window; nothing repaints the timeline after it.
    PostMessageA(timeline_, WM_CHAR, 3, 0);
    Pump();
    EXPECT_EQ(show_->clipboardKey.time, 30);
    EXPECT_FALSE(ItemState(kCmdPaste) & MF_GRAYED);
    EXPECT_FALSE(ItemState(kCmdCopy) & MF_GRAYED);
    EXPECT_FALSE(ItemState(kCmdCut) & MF_GRAYED);
}

TEST_F(TimelineTest, PaintingShowsTheRulerBandNameAndTimeLine) {
    SetKeys({0, 30, 60});
    ASSERT_NE(Open(), nullptr);
    const Capture c = CaptureClient(timeline_);
    const int bottom = c.height;
    EXPECT_EQ(c.At(30, 8), 0xC0C0C0u);  // light ruler band
    EXPECT_EQ(c.At(90, 8), 0x808080u);  // dark ruler band
    EXPECT_EQ(c.At(90, 2), 0xC0C0C0u);  // the top strip above it
    // Its time label, white but for the smoothed edges of the letters.
    int bright = 0;
    for (int y = bottom - 12; y < bottom; ++y)
        for (int x = 64; x < 124; ++x) bright += (c.At(x, y) & 0xFF) > 0xD0;
    EXPECT_GT(bright, 15);
    EXPECT_EQ(c.At(4, 8), kRed);  // the time line at time 0
    EXPECT_EQ(c.At(X(45), 20), kCyan);
    EXPECT_EQ(c.At(X(45), 14), kBlack);  // the band's frame
    // The picture's name "Harbour" beside key 0's marker.
    EXPECT_GT(CountColour(c, kBlack, X(0) + 16, 16, X(0) + 60, 28), 10);
}

TEST_F(TimelineTest, HoldShowsItsTextOnlyWhereItFits) {
    SetKeys({0, 30, 80, 100, 104});
    show_->keys[2] = show_->keys[1];  // 30 → 80 holds, with room for the text
    show_->keys[2].time = 80;
    show_->keys[4] = show_->keys[3];  // 100 → 104 holds, markers 24 pixels apart
    show_->keys[4].time = 104;
    ASSERT_NE(Open(), nullptr);
    const Capture c = CaptureClient(timeline_);
    const int a = X(30) + 8, b = X(80) - 8;
    EXPECT_EQ(c.At(a + 1, 22), kBlack);
    EXPECT_EQ(c.At(b - 2, 22), kBlack);
    EXPECT_GT(CountColour(c, kBlack, (a + b) / 2 - 20, 16, (a + b) / 2 + 20, 28), 20);  // the text
    // Too close for the text: the stretch between the two markers stays empty.
    const int tightLeft = X(100) - 6 + 12, tightRight = X(104) - 6;
    EXPECT_EQ(CountColour(c, kCyan, tightLeft, 16, tightRight, 29), (tightRight - tightLeft) * 13);
    // Keys apart in place hold nothing.
    EXPECT_EQ(CountColour(c, kBlack, X(80) + 20, 22, X(100) - 20, 23), 0);
}

TEST_F(TimelineTest, MarkersCloserThanFourPixelsRingTheLaterOne) {
    show_->frameRate = 2500;
    show_->length = 500;  // 20 seconds at 25 fps: 25 frames per 60 pixels
    SetKeys({0, 100, 101, 200});
    ASSERT_NE(Open(), nullptr);
    ASSERT_EQ(Scale(), 25);
    const Capture c = CaptureClient(timeline_);
    const int later = X(101) - 6;  // 2 pixels right of key 1's marker
    const RingBox ring = OverlapRing(later);
    EXPECT_GT(CountColour(c, kRed, ring.left, 18, ring.left + 3, 27), 0);
    EXPECT_GT(CountColour(c, kRed, ring.right - 3, 18, ring.right, 27), 0);
    EXPECT_GT(CountColour(c, kRed, ring.left + 8, ring.top, ring.right - 8, ring.top + 2), 0);
    const RingBox none = OverlapRing(X(200) - 6);
    EXPECT_EQ(CountColour(c, kRed, none.left, none.top, none.right, none.bottom), 0);
}

// The window the key options form is drawn on, and the form's layout there for a right
// click at window x of the timeline.
HWND FormOwner() {
    if (gStageSlot && gStageSlot->WindowHandle()) return static_cast<HWND>(gStageSlot->WindowHandle());
    return DialogOwner() ? DialogOwner()->Handle() : nullptr;
}

FormLayout KeyFormLayout(HWND timeline, int clickX) {
    RECT strip = {}, stage = {};
    GetWindowRect(timeline, &strip);
    if (gStageSlot && gStageSlot->WindowHandle()) GetWindowRect(static_cast<HWND>(gStageSlot->WindowHandle()), &stage);
    FormLine labels[kKeyOptionLines], values[kKeyOptionLines];
    FillKeyOptions(KeyFrame{}, labels, values);
    FormLayout l;
    l.x = KeyOptionsLeft(strip.left - stage.left + clickX);
    l.y = strip.top - stage.top - 330;
    l.count = kKeyOptionLines;
    HWND owner = FormOwner();
    TakeWindowSurface(owner);
    SelectFont(kFont8);
    for (const FormLine& label : labels) l.widest = std::max(l.widest, TextWidth(label));
    SelectFont(kNoFont);
    ReleaseWindowSurface(owner);
    return l;
}

POINT RowPoint(const FormLayout& l, int k) { return {l.ValueBox(k).left + 4, l.ValueBox(k).top + 8}; }

// What the user does once the width's edit box is open: types, picks "Out", drags the
// speed slider to its right end and presses OK.
FormLayout gForm;
const char* gTyped = "";
LRESULT CALLBACK TypeIntoTheForm(int code, WPARAM wparam, LPARAM lparam) {
    if (code == HCBT_CREATEWND) {
        auto* create = reinterpret_cast<CBT_CREATEWNDA*>(lparam);
        if (create->lpcs->lpszClass && !IS_INTRESOURCE(create->lpcs->lpszClass) &&
            _stricmp(create->lpcs->lpszClass, "EDIT") == 0) {
            HWND edit = reinterpret_cast<HWND>(wparam);
            for (const char* p = gTyped; *p; ++p) PostMessageA(edit, WM_CHAR, static_cast<unsigned char>(*p), 1);
            HWND owner = FormOwner();
            const POINT out = RowPoint(gForm, 7), speed = RowPoint(gForm, 9);
            PostClick(owner, out.x, out.y);
            PostMouse(owner, WM_LBUTTONDOWN, speed.x + 10, speed.y);
            PostMouse(owner, WM_MOUSEMOVE, gForm.Form().right + 40, speed.y);
            PostMouse(owner, WM_LBUTTONUP, gForm.Form().right + 40, speed.y);
            PostClick(owner, gForm.OkButton().left + 10, gForm.OkButton().top + 8);
        }
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

TEST_F(TimelineTest, RightClickOnAKeyEditsItInTheKeyOptionsForm) {
    SetKeys({0, 30, 60});
    show_->keys[1].x = 320.9f;
    show_->keys[1].width = 200;
    show_->keys[1].ease = EaseCode(kEaseIn, 254, true);
    ASSERT_NE(Open(), nullptr);
    const KeyFrame original = show_->keys[1];
    const int undo = show_->undo.undoCount;

    // Typed with a fraction, the width keeps its whole part; the slider's right end is 100.
    gForm = KeyFormLayout(timeline_, X(30));
    gTyped = "301.7";
    HHOOK hook = SetWindowsHookExA(WH_CBT, TypeIntoTheForm, nullptr, GetCurrentThreadId());
    Post(WM_RBUTTONUP, 0, X(30), 20);
    const POINT width = RowPoint(gForm, 2);
    PostClick(FormOwner(), width.x, width.y);
    Pump();
    UnhookWindowsHookEx(hook);
    EXPECT_EQ(show_->keys[1].width, 301.0f);
    EXPECT_EQ(show_->keys[1].x, 320.0f);
    EXPECT_EQ(show_->keys[1].ease, 3000.0f + 100 + 1);
    EXPECT_EQ(show_->keys[1].time, 30);
    EXPECT_EQ(show_->undo.undoCount - undo, 1);
    EXPECT_EQ(show_->undo.entries[show_->undo.newest].width, original.width);
    EXPECT_EQ(show_->currentTime, 30);

    // Cancelled: the key stays, its snapshot is taken all the same.
    const KeyFrame edited = show_->keys[1];
    Post(WM_RBUTTONUP, 0, X(30), 20);
    PostKey(FormOwner(), VK_ESCAPE);
    Pump();
    EXPECT_EQ(std::memcmp(&show_->keys[1], &edited, sizeof edited), 0);
    EXPECT_EQ(show_->undo.undoCount - undo, 2);

    // Not on a key: no form, no snapshot.
    Post(WM_RBUTTONUP, 0, X(45), 20);
    PostKey(FormOwner(), VK_ESCAPE);  // would end a form; the main window ignores it
    Pump();
    EXPECT_EQ(show_->undo.undoCount - undo, 2);
}

TEST_F(TimelineTest, AcceptedUntouchedTheFormKeepsTheEaseAndDropsFractions) {
    SetKeys({0, 30, 60});
    show_->keys[1].x = 320.9f;
    show_->keys[1].rotZ = -45.5f;
    show_->keys[1].ease = EaseCode(kEaseOut, 254, true);
    ASSERT_NE(Open(), nullptr);
    Post(WM_RBUTTONUP, 0, X(30), 20);
    PostKey(FormOwner(), VK_RETURN);
    Pump();
    EXPECT_EQ(show_->keys[1].ease, 3255.0f);
    EXPECT_EQ(show_->keys[1].x, 320.0f);
    EXPECT_EQ(show_->keys[1].rotZ, -45.0f);
}

TEST_F(TimelineTest, ScrollingByALineMovesTheContent60Pixels) {
    show_->length = 900;  // 30 seconds: 30 frames per 60 pixels, wider than the window
    SetKeys({0, 300, 600});
    ASSERT_NE(Open(), nullptr);
    const Capture before = CaptureClient(timeline_);
    PostMessageA(timeline_, WM_HSCROLL, SB_LINEDOWN, 0);
    Pump();
    EXPECT_EQ(Scroll(), 60);
    const Capture after = CaptureClient(timeline_);
    int differing = 0;
    for (int y = 0; y < after.height; ++y)
        for (int x = 100; x < 500; ++x) differing += after.At(x, y) != before.At(x + 60, y);
    EXPECT_EQ(differing, 0);
    // Playback's jump reads the window x without the scroll.
    EXPECT_EQ(gTimelineSlot->TimeAtWindowX(124), 60);
}

TEST_F(TimelineTest, GoingToATimeOutOfViewScrollsItToTheMiddle) {
    show_->length = 900;
    ASSERT_NE(Open(), nullptr);
    RECT client;
    GetClientRect(timeline_, &client);
    show_->GoToTime(500, true);
    const int x = TimeToContentX(500, Scale());
    EXPECT_EQ(Scroll(), x - client.right / 2);
    show_->GoToTime(520, true);  // in view: stays
    EXPECT_EQ(Scroll(), x - client.right / 2);
    const Capture c = CaptureClient(timeline_);
    EXPECT_EQ(c.At(TimeToContentX(520, Scale()) - Scroll(), 8), kRed);
}

TEST_F(TimelineTest, CloseBoxEndsTheEditorApplyingTheChanges) {
    ASSERT_NE(Open(), nullptr);
    PostMessageA(timeline_, WM_CLOSE, 0, 0);
    EXPECT_EQ(RunMainWindow(), 0);
    EXPECT_FALSE(IsWindow(timeline_));
    CloseMainWindow();
    EXPECT_EQ(gTimelineSlot, nullptr);
}

TEST_F(TimelineTest, Screenshots) {
    show_->length = 600;  // 20 seconds: 30 frames per 60 pixels
    SetKeys({0, 60, 180, 300, 301, 450});
    show_->keys[1].ease = 1000;       // "<>"
    show_->keys[2] = show_->keys[1];  // a hold from 60 to 180
    show_->keys[2].time = 180;
    show_->keys[2].ease = 0;
    show_->keys[3].ease = 3000;  // ">"; key 4 two pixels on gets the ring
    show_->keys[5].ease = 4000;  // "="
    show_->currentTime = 240;
    ASSERT_NE(Open(), nullptr);
    const Capture shot = CaptureClient(timeline_);
    EXPECT_FALSE(SaveScreenshot(shot, "timeline-editor").empty());

    static const char* shotName = "key-options-form";
    OnRetrieved shoot(FormOwner(), WM_APP + 9, [](HWND window) { SaveScreenshot(CaptureClient(window), shotName); });
    Post(WM_RBUTTONUP, 0, X(300), 20);
    PostMessageA(FormOwner(), WM_APP + 9, 0, 0);
    PostKey(FormOwner(), VK_ESCAPE);
    Pump();
    const char* dir = std::getenv("NODERA_BINARY_DIR");
    EXPECT_TRUE(std::filesystem::exists(std::string(dir ? dir : ".") + "/screenshots/key-options-form.png"));
}

}  // namespace
