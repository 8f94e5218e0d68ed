// The whole show editor as a user works it, by posted messages only: a picture loaded with
// the main window's command, three keys set by dragging the camera frame on the stage at
// times picked in the timeline, one key's ease changed in the key options form, the picture
// prepared brighter in Prep Pictures, and the show applied. Its record is then rendered by
// Panoglide.fex through the host stand-in, and the frames must follow the keys.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Doc.h"
#include "EditorTestSupport.h"
#include "Effect.h"
#include "HostPath.h"
#include "KeyOptionsValues.h"
#include "Main.h"
#include "MainCommands.h"
#include "OptionDialogValues.h"
#include "OptionDialogs.h"
#include "Utilities.h"
#include "Settings.h"
#include "TimeLineGeometry.h"
#include "UserFeedback.h"

using namespace editor_test;

namespace {

// The picture: a 4 × 3 grid of 300-pixel patches, each of its own colour made of the
// channel levels 0, 128 and 255, so that a level survives the prepared brightness and
// video levels and a pixel tells which patch it shows.
constexpr int kPictureW = 1200, kPictureH = 900, kPatch = 300, kColumns = 4;
constexpr int kPalette[12][3] = {
    {2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {2, 2, 0},  // red, green, blue, yellow
    {0, 2, 2}, {2, 0, 2}, {2, 2, 2}, {1, 1, 1},  // cyan, magenta, white, grey
    {2, 1, 0}, {1, 0, 2}, {0, 1, 1}, {1, 2, 1},  // orange, purple, teal, light green
};
int Level(int code) { return code == 0 ? 0 : code == 1 ? 128 : 255; }

// Rendered frames: 4:3 like the show.
constexpr int kFrameW = 320, kFrameH = 240;
constexpr int kBrightness = 75;
constexpr UINT kMarker = WM_APP + 7;

std::string Narrow(const std::wstring& w) { return fexhost::Utf8(w); }

std::wstring ScratchPath(const char* name) {
    const std::wstring dir = fexhost::WindowsPath(fexhost::Widen(SCRATCH));
    CreateDirectoryW(dir.c_str(), nullptr);
    return dir + L"\\" + fexhost::Widen(name);
}

void WritePatchBmp(const std::string& path) {
    editor_test::WriteBmp24(path, kPictureW, kPictureH, [](int x, int y) {
        const int* c = kPalette[(y / kPatch) * kColumns + x / kPatch];
        return uint32_t(Level(c[0])) << 16 | uint32_t(Level(c[1])) << 8 | uint32_t(Level(c[2]));
    });
}

// Channel levels after the picture was prepared: low and middle levels are raised by the
// brightness (and perhaps squeezed to video levels), the top stays near the top.
int LevelOf(int v) { return v < 100 ? 0 : v <= 210 ? 1 : 2; }
// The patch a rendered pixel (blue, green, red) shows, or -1.
int PatchOf(const uint8_t* bgr) {
    const int r = LevelOf(bgr[2]), g = LevelOf(bgr[1]), b = LevelOf(bgr[0]);
    for (int i = 0; i < 12; ++i)
        if (kPalette[i][0] == r && kPalette[i][1] == g && kPalette[i][2] == b) return i;
    return -1;
}

std::string gPicturePath;
int gFileDialogs = 0;
bool ChoosePicture(bool save, HWND, FileRef* result, const char* filter, const char*, const FileRef*) {
    ++gFileDialogs;
    // The filter arrives as the dialog takes it, its parts separated by NULs.
    if (save || std::strcmp(filter, "All Graphics Files") != 0) return false;
    *result = MakeFileRef(gPicturePath.c_str());
    return true;
}

// Every setting at its default: a fresh settings file in the scratch folder.
const std::string gScratchFolder = Narrow(fexhost::WindowsPath(fexhost::Widen(SCRATCH)));
void Seams() { PlatformDialogSeams().fileDialog = ChoosePicture; }
const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new editor_test::EditorEnvironment(gScratchFolder.c_str(), Seams));

HWND StageHandle() { return static_cast<HWND>(gStageSlot->WindowHandle()); }
HWND TimelineHandle() { return static_cast<HWND>(gTimelineSlot->WindowHandle()); }

// A left drag on the stage, in its client pixels.
void StageDrag(int fromX, int fromY, int toX, int toY) {
    HWND stage = StageHandle();
    PostMouse(stage, WM_LBUTTONDOWN, fromX, fromY);
    PostMouse(stage, WM_MOUSEMOVE, toX, toY);
    PostMouse(stage, WM_LBUTTONUP, toX, toY);
    Pump();
}
// Window x of a time in the timeline.
int TimelineX(int time) {
    return TimeToContentX(time, gTimelineSlot->FramesPer60Pixels()) - GetScrollPos(TimelineHandle(), SB_HORZ);
}
// A click below the timeline's band scrubs to the time under it.
void GoToTimeInTimeline(int time) {
    PostClick(TimelineHandle(), TimelineX(time), 40);
    Pump();
}

// The key options form's layout for a right click at window x of the timeline, drawn on
// the stage as the timeline places it.
FormLayout KeyFormLayout(int clickX) {
    RECT strip = {}, stage = {};
    GetWindowRect(TimelineHandle(), &strip);
    GetWindowRect(StageHandle(), &stage);
    FormLine labels[kKeyOptionLines], values[kKeyOptionLines];
    FillKeyOptions(KeyFrame{}, labels, values);
    FormLayout l;
    l.x = KeyOptionsLeft(strip.left - stage.left + clickX);
    l.y = strip.top - stage.top - 330;
    l.count = kKeyOptionLines;
    TakeWindowSurface(StageHandle());
    SelectFont(kFont8);
    for (const FormLine& label : labels) l.widest = std::max(l.widest, TextWidth(label));
    SelectFont(kNoFont);
    ReleaseWindowSurface(StageHandle());
    return l;
}

// Prep Pictures' layout at (50, 50) on the stage.
FormLayout PrepLayout() {
    FormLine labels[kPrepPicturesLines] = {}, values[kPrepPicturesLines] = {};
    FillPrepPictures(PrepPictureOptions{}, labels, values);
    FormLayout l;
    l.x = 50, l.y = 50, l.count = kPrepPicturesLines;
    TakeWindowSurface(OptionFormOwner());
    SelectFont(kFont8);
    for (const FormLine& label : labels) l.widest = std::max(l.widest, TextWidth(label));
    SelectFont(kNoFont);
    ReleaseWindowSurface(OptionFormOwner());
    return l;
}

POINT RowPoint(const FormLayout& l, int k) { return {l.ValueBox(k).left + 4, l.ValueBox(k).top + 8}; }
POINT Centre(const Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
POINT SliderPoint(const FormLayout& l, int k, int value) {
    for (int x = l.ValueBox(k).left; x < l.ValueBox(k).right; ++x)
        if (l.SliderValueAt(x) == value) return {x, RowPoint(l, k).y};
    ADD_FAILURE() << "no slider point gives " << value;
    return RowPoint(l, k);
}

// What the reopened Prep Pictures form sees after Apply.
CDoc* gShow = nullptr;
int gAppliedTone = -1, gAppliedLow = -1;
void SeeAppliedPrep(HWND) {
    gAppliedTone = gShow->contrastBrightness;
    gAppliedLow = gShow->workingPicture.RowPtr(kPictureH - 1 - 150)[0];  // blue of the red patch; rows bottom-up
}

struct Key {
    float x, y, width;
    int time;
};

// The patch under a rendered pixel for a camera at `key`, or -1 within `margin` picture
// pixels of a patch edge.
int ExpectedPatch(const Key& key, int u, int v, double margin) {
    const double perPixel = key.width / kFrameW;
    const double x = key.x + (u + 0.5 - kFrameW / 2) * perPixel;
    const double y = key.y + (v + 0.5 - kFrameH / 2) * perPixel;
    auto nearEdge = [&](double p) {
        const double in = p - kPatch * static_cast<int>(p / kPatch);
        return in < margin || kPatch - in < margin;
    };
    if (x < 0 || y < 0 || x >= kPictureW || y >= kPictureH || nearEdge(x) || nearEdge(y)) return -1;
    return static_cast<int>(y / kPatch) * kColumns + static_cast<int>(x / kPatch);
}

// Renders show frames of the record through the module as the host does.
struct Renderer {
    std::shared_ptr<fexhost::Module> module;
    std::unique_ptr<fexhost::Effect> effect;
    std::string error;
    explicit Renderer(const std::vector<uint8_t>& record) {
        if (fexhost::LoadReadyEffect(PANOGLIDE_MODULE, module, effect, error)) effect->SetRecord(record);
    }
    fexhost::Ref<fexhost::HostImage> Render(int frame, int length) {
        auto image = fexhost::MakeHost<fexhost::HostImage>(fexhost::ImageShape{kFrameW, kFrameH, 32, true});
        auto target = fexhost::MakeHost<fexhost::HostFrame>(image);
        auto position = fexhost::MakeHost<fexhost::HostPosition>();
        position->rateNumerator = 30000;
        position->rateDenominator = 1001;
        position->frameNumber = frame;
        position->fieldMode = -1;
        effect->parameters->duration = fexhost::FramesDuration(length, 30000, 1001);
        effect->Render(*target, nullptr, *position);
        return image;
    }
};

// Window x where a vertical patch edge lies: the first pixel of column `right` right of a
// pixel of column `left`, on any of a few rows (the camera does not turn, so every row has
// the edge at the same x); -1 when no row shows it.
int EdgeX(fexhost::HostImage& frame, int left, int right) {
    for (int v : {30, 90, 150, 210}) {
        bool seenLeft = false;
        for (int u = 0; u < kFrameW; ++u) {
            const int patch = PatchOf(frame.At(u, v));
            if (patch < 0) continue;
            if (patch % kColumns == left) seenLeft = true;
            if (patch % kColumns == right && seenLeft) return u;
        }
    }
    return -1;
}

void SaveFrame(fexhost::HostImage& frame, const std::string& name) {
    Capture c;
    c.width = kFrameW, c.height = kFrameH;
    for (int v = 0; v < kFrameH; ++v)
        for (int u = 0; u < kFrameW; ++u) {
            const uint8_t* p = frame.At(u, v);
            c.pixels.push_back(static_cast<uint32_t>(p[2]) << 16 | p[1] << 8 | p[0]);
        }
    EXPECT_FALSE(SaveScreenshot(c, name).empty()) << name;
}

TEST(EditorEndToEnd, FromAPictureThroughKeysEaseAndPrepToRenderedFrames) {
    const std::wstring picture = ScratchPath("patches.bmp");
    gPicturePath = Narrow(picture);
    WritePatchBmp(gPicturePath);
    auto show = std::make_unique<CDoc>();
    gShow = show.get();
    show->length = 90;  // 3 seconds, as the host would give it: 10 frames per 60 pixels
    ASSERT_TRUE(show->AutoAddKey);

    // 1. The editor on an empty show; the picture through File > Load Picture.
    MainWindow* main = OpenMainWindow(*show);
    ASSERT_NE(main, nullptr);
    ASSERT_NE(gStageSlot, nullptr);
    ASSERT_NE(gTimelineSlot, nullptr);
    ASSERT_NE(gViewerSlot, nullptr);
    Pump();
    ASSERT_EQ(gStageSlot->Scale(), 0.5);  // picture pixel p is at stage pixel p / 2
    ASSERT_EQ(gTimelineSlot->FramesPer60Pixels(), 10);
    PostMessageA(main->Handle(), WM_COMMAND, kCmdLoadPicture, 0);
    Pump();
    EXPECT_EQ(gFileDialogs, 1);
    EXPECT_STREQ(show->pictureFile.path, gPicturePath.c_str());
    ASSERT_EQ(show->workingPicture.Width(), kPictureW);
    ASSERT_EQ(show->workingPicture.Height(), kPictureH);
    ASSERT_EQ(show->keyCount, 1);
    EXPECT_EQ(show->keys[0].width, kPictureW);  // the whole picture in view
    EXPECT_EQ(show->workingKey.x, 600);

    // 2. Three keys by dragging the camera frame. At 0 the frame (centre 300,225 and
    // bottom-right corner 600,450 on the stage) is narrowed to 600 by its corner
    // (width = 2 × |pointer x − centre x| / scale) and moved to (450, 300).
    StageDrag(600, 450, 450, 337);
    StageDrag(300, 225, 225, 150);
    // At 1 s it moves right to (750, 300).
    GoToTimeInTimeline(30);
    EXPECT_EQ(show->currentTime, 30);
    StageDrag(225, 150, 375, 150);
    // At 2 s it is narrowed to 400 and moved to (900, 600).
    GoToTimeInTimeline(60);
    EXPECT_EQ(show->currentTime, 60);
    StageDrag(525, 262, 475, 240);
    StageDrag(375, 150, 450, 300);
    const Key want[3] = {{450, 300, 600, 0}, {750, 300, 600, 30}, {900, 600, 400, 60}};
    ASSERT_EQ(show->keyCount, 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(show->keys[i].time, want[i].time);
        EXPECT_EQ(show->keys[i].x, want[i].x);
        EXPECT_EQ(show->keys[i].y, want[i].y);
        EXPECT_EQ(show->keys[i].width, want[i].width);
        EXPECT_EQ(show->keys[i].rotZ, 0);
        EXPECT_EQ(show->keys[i].ease, 0);  // the show's default
    }

    // 3. Key 1 eases in along straight lines to key 2: a right click on its marker, "In",
    // "No Curves", OK.
    const int marker = TimelineX(30);
    const FormLayout keyForm = KeyFormLayout(marker);
    PostMessageA(TimelineHandle(), WM_RBUTTONUP, 0, MAKELPARAM(marker, 20));
    const POINT in = RowPoint(keyForm, 6), noCurves = RowPoint(keyForm, 10), ok = Centre(keyForm.OkButton());
    PostClick(StageHandle(), in.x, in.y);
    PostClick(StageHandle(), noCurves.x, noCurves.y);
    PostMouse(StageHandle(), WM_LBUTTONDOWN, ok.x, ok.y);
    Pump();
    EXPECT_EQ(show->keys[1].ease, EaseCode(kEaseIn, 0, true));
    EXPECT_EQ(show->keys[1].x, 750);  // the form gave the other values back unchanged
    EXPECT_EQ(show->keys[1].width, 600);
    EXPECT_EQ(show->keys[0].ease, 0);
    EXPECT_EQ(show->keys[2].ease, 0);

    // 4. Prep Picture: brightness 75, Apply (the form opens again on the brighter picture),
    // then OK.
    const FormLayout prep = PrepLayout();
    {
        OnRetrieved see(OptionFormOwner(), kMarker, SeeAppliedPrep);
        PostMessageA(main->Handle(), WM_COMMAND, kCmdPrepPicture, 0);
        const POINT bright = SliderPoint(prep, 5, kBrightness), okPrep = Centre(prep.OkButton());
        PostClick(OptionFormOwner(), bright.x, bright.y);
        PostClick(OptionFormOwner(), prep.x + 10, okPrep.y);  // Apply
        PostMessageA(OptionFormOwner(), kMarker, 0, 0);
        PostMouse(OptionFormOwner(), WM_LBUTTONDOWN, okPrep.x, okPrep.y);
        Pump();
    }
    const int tone = 50 + kBrightness * 256;
    EXPECT_EQ(gAppliedTone, tone);
    EXPECT_GT(gAppliedLow, 40);  // the red patch's blue was 0 (15 at video levels)
    EXPECT_EQ(show->contrastBrightness, tone);
    EXPECT_EQ(show->workingPicture.RowPtr(kPictureH - 1 - 150)[0], gAppliedLow);
    EXPECT_EQ(show->keyCount, 3);  // the reloaded picture kept the keys
    EXPECT_EQ(show->keys[2].width, 400);
    SaveScreenshot(CaptureClient(StageHandle()), "editor-e2e-stage");

    // 5. Apply Moves and Close; the show becomes the effect's record.
    PostMessageA(main->Handle(), WM_COMMAND, kCmdApplyAndClose, 0);
    EXPECT_EQ(RunMainWindow(), kEditorApply);
    CloseMainWindow();
    EXPECT_EQ(gStageSlot, nullptr);
    std::vector<uint8_t> record(4096, 0);
    const int written = show->WriteShowRecord(record.data(), static_cast<int>(record.size()));
    ASSERT_GT(written, 0);
    ASSERT_LE(written, 4096);

    // 6. Panoglide.fex renders the record.
    Renderer renderer(record);
    ASSERT_TRUE(renderer.effect) << renderer.error;
    const int length = show->length;
    // At each key the frame shows the patches under that key.
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        auto frame = renderer.Render(want[k].time, length);
        SaveFrame(*frame, "editor-e2e-key" + std::to_string(k));
        const double margin = 3 * want[k].width / kFrameW + 4;
        int checked = 0;
        for (int v = 20; v < kFrameH; v += 40)
            for (int u = 20; u < kFrameW; u += 40) {
                const int patch = ExpectedPatch(want[k], u, v, margin);
                if (patch < 0) continue;
                ++checked;
                const uint8_t* p = frame->At(u, v);
                EXPECT_EQ(PatchOf(p), patch)
                    << u << "," << v << " shows " << int(p[2]) << "," << int(p[1]) << "," << int(p[0]);
                // The brightness reached the frames: a channel that was 0 now lies well above it.
                for (int c = 0; c < 3; ++c) {
                    if (kPalette[patch][2 - c] == 0) {
                        EXPECT_GT(p[c], 40) << u << "," << v;
                    }
                }
            }
        EXPECT_GE(checked, 30);
    }
    // Between keys 0 and 1 the edge of columns 1 and 2 (x 600) moves steadily left, from
    // 240 (a frame 600 wide from x 150) to 80; between keys 1 and 2 the edge at x 900 moves
    // from 240 to the centre 160 as the frame narrows and goes right (samples every 3 frames).
    struct Segment {
        int from, to, left, right, startX, endX;
    } segments[] = {{0, 30, 1, 2, 240, 80}, {30, 60, 2, 3, 240, 160}};
    for (const Segment& s : segments) {
        SCOPED_TRACE(s.from);
        int previous = s.startX + 1;
        std::vector<int> xs;
        for (int t = s.from; t <= s.to; t += 3) {
            auto frame = renderer.Render(t, length);
            const int x = EdgeX(*frame, s.left, s.right);
            xs.push_back(x);
            ASSERT_GE(x, 0) << "no edge at " << t;
            EXPECT_LE(x, previous) << "at " << t;
            previous = x;
        }
        EXPECT_NEAR(xs.front(), s.startX, 2);
        EXPECT_NEAR(xs.back(), s.endX, 2);
        const int middle = xs[xs.size() / 2];
        EXPECT_LT(middle, s.startX - 4);  // on the way, not held at either key
        EXPECT_GT(middle, s.endX + 4);
        // Key 1's own ease: it starts slowly where the show's default would slow down at the end.
        if (s.from == 30) {
            EXPECT_LT(2 * (xs[0] - xs[3]), xs[7] - xs[10]);
        }
    }
}

}  // namespace
