// The whole editor as the user sees it: the main window with the stage, the timeline and
// the viewer at their places, on a colourful picture and a show of five keys; then with the
// key options form open from the timeline, and during playback. Each view is composited
// from the windows' own surfaces, checked for what it must show and saved as a screenshot.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "CameraPath.h"
#include "Doc.h"
#include "EditorTestSupport.h"
#include "KeyOptionsValues.h"
#include "Main.h"
#include "MainCommands.h"
#include "OptionFormLayout.h"
#include "Settings.h"
#include "Stage.h"
#include "TimeLineGeometry.h"
#include "UserFeedback.h"
#include "View.h"

using namespace editor_test;

namespace {

constexpr const char* kFolder = "editor_screens_scratch";
constexpr int kPictureW = 1600, kPictureH = 1200;
constexpr uint32_t kYellow = 0xFFFF00, kRed = 0xFF0000, kBlack = 0, kCyan = 0x00FFFF;

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new editor_test::EditorEnvironment(kFolder));

// The picture's colour (0x00RRGGBB) at (x, y) from its top-left: red across, green down and
// a slow wave of blue, smooth everywhere so that a sample a pixel off gives nearly the same.
uint32_t PictureColour(double x, double y) {
    const int r = static_cast<int>(255 * x / kPictureW);
    const int g = static_cast<int>(255 * y / kPictureH);
    const int b = static_cast<int>(127.5 + 127.5 * std::sin((x + 2 * y) / 260.0));
    auto clamp = [](int v) { return std::min(255, std::max(0, v)); };
    return uint32_t(clamp(r)) << 16 | uint32_t(clamp(g)) << 8 | uint32_t(clamp(b));
}

void WritePicture(const std::string& path) {
    editor_test::WriteBmp24(path, kPictureW, kPictureH, [](int x, int y) { return PictureColour(x + 0.5, y + 0.5); });
}

bool Near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = int(a >> shift & 255) - int(b >> shift & 255);
        if (d < -tolerance || d > tolerance) return false;
    }
    return true;
}

int CountColour(const Capture& c, uint32_t colour, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, c.height); ++y)
        for (int x = std::max(left, 0); x < std::min(right, c.width); ++x) n += c.At(x, y) == colour;
    return n;
}

HWND MainHandle() { return TheMainWindow()->Handle(); }
HWND StageHandle() { return gStageSlot ? static_cast<HWND>(gStageSlot->WindowHandle()) : nullptr; }
HWND TimelineHandle() { return gTimelineSlot ? static_cast<HWND>(gTimelineSlot->WindowHandle()) : nullptr; }
HWND ViewerHandle() { return gViewerSlot ? static_cast<HWND>(gViewerSlot->WindowHandle()) : nullptr; }

// Where a window's client area lies in the main window's client area.
POINT ClientOffset(HWND window) {
    POINT main = {0, 0}, own = {0, 0};
    ClientToScreen(MainHandle(), &main);
    ClientToScreen(window, &own);
    return {own.x - main.x, own.y - main.y};
}

// Where a window's top-left corner lies in the main window's client area.
POINT WindowOffset(HWND window) {
    POINT main = {0, 0};
    ClientToScreen(MainHandle(), &main);
    RECT r;
    ::GetWindowRect(window, &r);
    return {r.left - main.x, r.top - main.y};
}

// The main window's client area with the visible owned windows pasted over it in their
// z-order, frames and all: stage, timeline, viewer on top.
Capture Composite() {
    Capture whole = CaptureClient(MainHandle());
    for (HWND window : {StageHandle(), TimelineHandle(), ViewerHandle()}) {
        if (!window || !IsWindowVisible(window)) continue;
        const Capture part = editor_test::CaptureWindow(window);
        const POINT at = WindowOffset(window);
        for (int y = 0; y < part.height; ++y)
            for (int x = 0; x < part.width; ++x) {
                const int wx = at.x + x, wy = at.y + y;
                if (wx >= 0 && wy >= 0 && wx < whole.width && wy < whole.height)
                    whole.pixels[size_t(wy) * whole.width + wx] = part.At(x, y);
            }
    }
    return whole;
}

// One window's part of a composite.
Capture Part(const Capture& whole, HWND window) {
    Capture part;
    RECT r;
    ::GetClientRect(window, &r);
    const POINT at = ClientOffset(window);
    part.width = r.right, part.height = r.bottom;
    part.pixels.resize(size_t(part.width) * part.height);
    for (int y = 0; y < part.height; ++y)
        for (int x = 0; x < part.width; ++x) {
            const int wx = at.x + x, wy = at.y + y;
            part.pixels[size_t(y) * part.width + x] =
                wx >= 0 && wy >= 0 && wx < whole.width && wy < whole.height ? whole.At(wx, wy) : 0xFF00FFu;
        }
    return part;
}

class EditorScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetSettingInt("StageScale", 50);
        SetSettingInt("ShowCameraPath", 0);
        SetSettingInt("CenterPic", 0);
        show_ = std::make_unique<CDoc>();
        ObserveShow(*show_);
        show_->VideoColors = false;  // the picture keeps its own colours
        const std::string picture = std::string(kFolder) + "\\Harbour.bmp";
        WritePicture(picture);
        show_->LoadPicture(MakeFileRef(picture.c_str()), 0, 0);
        show_->length = 300;
        show_->AutoAddKey = false;
        // Five keys: a plain move, one with its own ease code, a rotated one, a hold of it and
        // a last wide one.
        struct Place {
            int time;
            float x, y, width, rotZ, ease;
        };
        const Place places[] = {{0, 480, 380, 640, 0, 0},
                                {60, 1060, 430, 480, 0, EaseCode(kEaseIn, 60, false)},
                                {130, 1120, 820, 560, 20, 0},
                                {190, 1120, 820, 560, 20, 0},
                                {260, 520, 860, 720, 0, 0}};
        show_->keyCount = 0;
        for (const Place& p : places) {
            KeyFrame k = show_->keys[0];
            k.time = p.time, k.x = p.x, k.y = p.y, k.width = p.width, k.rotZ = p.rotZ, k.ease = p.ease;
            k.markerHigh = 0;
            show_->keys[show_->keyCount++] = k;
        }
        show_->workingPicture.useGeneralTransform = true;  // a key is rotated
    }
    void TearDown() override { CloseMainWindow(); }

    // Opens the editor, turns the camera path on through the menu and goes to `time`.
    bool Open(int time) {
        if (!OpenMainWindow(*show_) || !StageHandle() || !TimelineHandle() || !ViewerHandle()) return false;
        PostMessageA(MainHandle(), WM_COMMAND, kCmdShowCameraPath, 0);
        Pump();
        show_->GoToTime(time, true);
        Pump();
        return gStageSlot->ShowCameraPath();
    }

    std::unique_ptr<CDoc> show_;
};

// Window x of a key's time on the timeline.
int TimelineX(int time) {
    return TimeToContentX(time, gTimelineSlot->FramesPer60Pixels()) - GetScrollPos(TimelineHandle(), SB_HORZ);
}

// What the stage must show: the picture and the yellow path through every key's red mark.
void ExpectPath(const Capture& stage, const CDoc& show) {
    const StageView view = TheStageWindow()->View();
    for (int i = 0; i < show.keyCount; ++i) {
        SCOPED_TRACE(i);
        const PathPoint c = StagePoint(show.keys[i].x, show.keys[i].y, view.scale, view.originX - view.scrollX,
                                       view.originY - view.scrollY);
        EXPECT_GT(CountColour(stage, kRed, c.x - 4, c.y - 4, c.x + 4, c.y + 4), 6);
    }
    // The path halfway through each interval that moves.
    for (int i : {0, 1, 3}) {
        SCOPED_TRACE(i);
        PathPoint p[kPiecesPerInterval + 1];
        CameraPathInterval(show.keyCount, show.keys, i, show.EaseType, view.scale, view.originX - view.scrollX,
                           view.originY - view.scrollY, p);
        const PathPoint m = p[kPiecesPerInterval / 2];
        EXPECT_GT(CountColour(stage, kYellow, m.x - 2, m.y - 2, m.x + 3, m.y + 3), 0);
    }
    // The picture itself away from the frame and the path: its own colour.
    const int px = 1500, py = 100;
    const PathPoint s = StagePoint(px, py, view.scale, view.originX - view.scrollX, view.originY - view.scrollY);
    EXPECT_TRUE(Near(stage.At(s.x, s.y), PictureColour(px, py), 6)) << std::hex << stage.At(s.x, s.y);
}

// The working key's frame on the stage: its top edge black with yellow on both sides.
void ExpectFrame(const Capture& stage, const CDoc& show) {
    const StageView view = TheStageWindow()->View();
    // The working frame's top edge at its middle: black with yellow on both sides.
    const CameraFrame f = FrameOnWindow(show.workingKey, view);
    const int mx = (f.corners[0].x + f.corners[1].x) / 2, my = (f.corners[0].y + f.corners[1].y) / 2;
    EXPECT_GT(CountColour(stage, kBlack, mx - 1, my - 2, mx + 2, my + 3), 0);
    EXPECT_GT(CountColour(stage, kYellow, mx - 1, my - 3, mx + 2, my + 4), 1);
}

// What the timeline must show: a marker on the band at every key, the band's cyan between
// keys that move and the hold's line between the two that do not.
void ExpectTimeline(const Capture& strip, const CDoc& show) {
    for (int i = 0; i < show.keyCount; ++i) {
        SCOPED_TRACE(i);
        const int x = TimelineX(show.keys[i].time);
        EXPECT_GT(10 * 12 - CountColour(strip, kCyan, x - 5, 16, x + 5, 28), 40);
    }
    const int between = TimelineX(45);
    EXPECT_EQ(strip.At(between, 20), kCyan);
    const int hold = (TimelineX(130) + TimelineX(190)) / 2;
    EXPECT_GT(CountColour(strip, kBlack, hold - 30, 16, hold + 30, 28), 20);  // the line or its text
}

// What the viewer must show at the current time: the picture under the working key, spot by
// spot, turned with the frame as the stage draws it (clockwise for positive angles).
void ExpectViewerPicture(const Capture& viewer, const CDoc& show) {
    const int aw = viewer.width, ah = viewer.height - 25;
    const KeyFrame& k = show.workingKey;
    const double w = k.width, h = k.width * 0.75;
    for (const double fx : {0.2, 0.5, 0.8})
        for (const double fy : {0.25, 0.5, 0.75}) {
            const int vx = static_cast<int>(aw * fx), vy = static_cast<int>(ah * fy);
            const Point unturned{static_cast<int>(k.x - w / 2 + (vx + 0.5) * w / aw),
                                 static_cast<int>(k.y - h / 2 + (vy + 0.5) * h / ah)};
            const Point p = RotatePoint(unturned, Point{static_cast<int>(k.x), static_cast<int>(k.y)}, k.rotZ);
            EXPECT_TRUE(Near(viewer.At(vx, vy), PictureColour(p.x, p.y), 8))
                << fx << "," << fy << ": " << std::hex << viewer.At(vx, vy) << " for " << PictureColour(p.x, p.y);
        }
}

TEST_F(EditorScreensTest, TheWholeEditorBetweenTwoKeys) {
    ASSERT_TRUE(Open(30));
    const KeyFrame expected = show_->StateAt(0, 30, false);
    EXPECT_EQ(show_->workingKey.x, expected.x);
    EXPECT_GT(show_->workingKey.x, show_->keys[0].x);
    EXPECT_LT(show_->workingKey.x, show_->keys[1].x);
    const Capture whole = Composite();
    EXPECT_FALSE(SaveScreenshot(whole, "editor-whole").empty());
    {
        SCOPED_TRACE("stage");
        ExpectPath(Part(whole, StageHandle()), *show_);
        ExpectFrame(Part(whole, StageHandle()), *show_);
    }
    {
        SCOPED_TRACE("timeline");
        const Capture strip = Part(whole, TimelineHandle());
        ExpectTimeline(strip, *show_);
        EXPECT_EQ(strip.At(TimelineX(30), 8), kRed);  // the current time
    }
    {
        SCOPED_TRACE("viewer");
        ExpectViewerPicture(Part(whole, ViewerHandle()), *show_);
    }
    // The windows sit where the user needs them: the stage below the menu bar and above the
    // timeline, the viewer on top of the stage inside the main window.
    RECT main, stage, strip, viewer;
    GetClientRect(MainHandle(), &main);
    const POINT s = ClientOffset(StageHandle()), t = ClientOffset(TimelineHandle()), v = ClientOffset(ViewerHandle());
    GetClientRect(StageHandle(), &stage);
    GetClientRect(TimelineHandle(), &strip);
    GetClientRect(ViewerHandle(), &viewer);
    EXPECT_GE(s.y, 0);
    EXPECT_LE(s.y + stage.bottom, t.y);
    EXPECT_LE(t.y + strip.bottom, main.bottom);
    EXPECT_GE(v.x, 0);
    EXPECT_LE(v.x + viewer.right, main.right);
    EXPECT_LE(v.y + viewer.bottom, t.y);
}

// The key options form, seen from inside its loop.
struct FormLook {
    Capture whole;
    bool viewerShown = true;
} gFormLook;

TEST_F(EditorScreensTest, TheKeyOptionsFormOverTheEditor) {
    ASSERT_TRUE(Open(30));
    const Capture before = Composite();
    HWND stage = StageHandle(), timeline = TimelineHandle();
    const int keyX = TimelineX(show_->keys[1].time);

    // Where the form lies on the stage for a right click at keyX on the timeline: 330 pixels
    // above the timeline, or as much higher as it takes to end inside the stage.
    RECT stripRect, stageRect, stageClient;
    GetWindowRect(timeline, &stripRect);
    GetWindowRect(stage, &stageRect);
    GetClientRect(stage, &stageClient);
    FormLayout form;
    form.x = KeyOptionsLeft(stripRect.left - stageRect.left + keyX);
    form.y = stripRect.top - stageRect.top - 330;
    form.count = kKeyOptionLines;
    form.y = std::min(form.y, static_cast<int>(stageClient.bottom) - (form.Form().bottom - form.y));
    const Rect title = form.TitleBar();
    const POINT at = ClientOffset(stage);

    gFormLook = FormLook();
    {
        OnRetrieved look(stage, WM_APP + 9, [](HWND) {
            gFormLook.whole = Composite();
            gFormLook.viewerShown = IsWindowVisible(ViewerHandle()) != FALSE;
        });
        PostMessageA(timeline, WM_RBUTTONUP, 0, MAKELPARAM(keyX, 20));
        PostMessageA(stage, WM_APP + 9, 0, 0);
        PostKey(stage, VK_ESCAPE);
        Pump();
    }
    const Capture& open = gFormLook.whole;
    ASSERT_GT(open.width, 0) << "the form never ran its loop";
    EXPECT_FALSE(SaveScreenshot(open, "editor-key-options").empty());
    EXPECT_FALSE(gFormLook.viewerShown);
    // The title bar is black where the stage showed the picture before.
    const int tx = at.x + title.left + 4, ty = at.y + title.top + 4;
    EXPECT_EQ(open.At(tx, ty), kBlack);
    EXPECT_GT(
        CountColour(open, kBlack, at.x + title.left, at.y + title.top, at.x + title.left + 200, at.y + title.bottom),
        200 * 16 / 3);
    EXPECT_NE(before.At(tx, ty), kBlack);
    // Its text "Set KeyFrame Options" in light letters on the bar.
    int light = 0;
    for (int y = at.y + title.top; y < at.y + title.bottom; ++y)
        for (int x = at.x + title.left; x < at.x + title.left + 200; ++x) light += (open.At(x, y) & 0xFF) > 0xC0;
    EXPECT_GT(light, 20);
    // Whole on the stage: its shadowed bottom edge shows.
    EXPECT_EQ(open.At(at.x + form.x + 20, at.y + form.Form().bottom - 1), 0x404040u);

    // Ended with Escape: the key stays, the viewer is back and nothing of the form is left on
    // the stage (a fresh paint looks the same).
    EXPECT_EQ(show_->keys[1].x, 1060.0f);
    EXPECT_EQ(show_->currentTime, show_->keys[1].time);
    EXPECT_TRUE(IsWindowVisible(ViewerHandle()));
    Pump();
    const Capture after = Composite(), stageAfter = CaptureClient(stage);
    EXPECT_FALSE(SaveScreenshot(after, "editor-after-key-options").empty());
    EXPECT_NE(after.At(tx, ty), kBlack);
    gStageSlot->Repaint();
    EXPECT_TRUE(CaptureClient(stage) == stageAfter);
    ExpectViewerPicture(Part(after, ViewerHandle()), *show_);
}

// Playback, seen from inside the viewer's loop some frames in.
struct PlayLook {
    Capture whole;
    int time = -1;
    int steps = 0;
    const CDoc* show = nullptr;
} gPlayLook;

TEST_F(EditorScreensTest, TheEditorWhilePlaying) {
    ASSERT_TRUE(Open(30));
    HWND viewer = ViewerHandle();
    const Capture still = Composite();
    RECT client;
    GetClientRect(viewer, &client);
    const Rect play = ViewerButtonRect(kPlayButton, client.bottom);
    gPlayLook = PlayLook();
    gPlayLook.show = show_.get();
    {
        // The marker comes back on every step until the frame has turned part of the way to
        // key 2's rotation.
        OnRetrieved look(viewer, WM_APP + 9, [](HWND window) {
            if (++gPlayLook.steps < 1000000 && gPlayLook.show->currentTime < 100) {
                PostMessageA(window, WM_APP + 9, 0, 0);
                return;
            }
            gPlayLook.whole = Composite();
            gPlayLook.time = gPlayLook.show->currentTime;
            PostKey(window, VK_SPACE);
        });
        PostClick(viewer, play.left + 8, play.top + 8);
        PostMessageA(viewer, WM_APP + 9, 0, 0);
        Pump();
    }
    const Capture& playing = gPlayLook.whole;
    ASSERT_GT(playing.width, 0) << "playback never took the marker";
    EXPECT_FALSE(SaveScreenshot(playing, "editor-playing").empty());
    EXPECT_GE(gPlayLook.time, 100);
    EXPECT_EQ(TheViewerWindow()->PlayDirection(), 0);
    EXPECT_GE(show_->currentTime, gPlayLook.time);
    // Playing, the play button is lit and the viewer shows a later frame than before.
    const Capture before = Part(still, viewer), during = Part(playing, viewer);
    int lit = 0;
    for (int y = play.top; y < play.bottom; ++y)
        for (int x = play.left; x < play.right; ++x) lit += before.At(x, y) != during.At(x, y);
    EXPECT_GT(lit, 20);
    EXPECT_FALSE(Near(before.At(before.width / 2, (before.height - 25) / 2),
                      during.At(during.width / 2, (during.height - 25) / 2), 4));
    // The timeline's time line went along.
    const Capture strip = Part(playing, TimelineHandle());
    EXPECT_EQ(strip.At(TimelineX(gPlayLook.time), 8), kRed);
    // Stopped, the editor is at the time it stopped and everything agrees with it: the turned
    // frame on the stage and the viewer turned with it.
    const Capture stopped = Composite();
    EXPECT_FALSE(SaveScreenshot(stopped, "editor-stopped").empty());
    EXPECT_GT(show_->workingKey.rotZ, 5.0f);
    ExpectFrame(Part(stopped, StageHandle()), *show_);
    ExpectViewerPicture(Part(stopped, viewer), *show_);
}

}  // namespace
