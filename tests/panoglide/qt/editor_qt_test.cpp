// The show editor on Qt as a user works it, by Qt mouse and key events only: the picture
// loaded with Ctrl+E, three keys set by dragging the camera frame on the stage at times
// picked in the timeline, one key's ease changed in the key options form (right click), an
// undo and its redo, play and stop in the viewer, the picture prepared brighter in Prep
// Pictures (Apply, then OK), and the show saved with Ctrl+S. The steps are those of the Windows editor's
// end-to-end test, so the saved show is the one that test saves (the frei0r tests compare
// the two and their frames); screenshots of every window go to screenshots-qt.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Doc.h"
#include "Stage.h"
#include "TimeLine.h"
#include "View.h"
#include "KeyOptionsValues.h"
#include "Main.h"
#include "MainCommands.h"
#include "OptionDialogValues.h"
#include "OptionFormLayout.h"
#include "QtLayer.h"
#include "QtTestSupport.h"
#include "TimeLineGeometry.h"
#include "Utilities.h"

using namespace qt_test;

namespace {

constexpr int kPictureW = 1200, kPictureH = 900, kPatch = 300, kColumns = 4;
constexpr int kPalette[12][3] = {
    {2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {2, 2, 0}, {0, 2, 2}, {2, 0, 2},
    {2, 2, 2}, {1, 1, 1}, {2, 1, 0}, {1, 0, 2}, {0, 1, 1}, {1, 2, 1},
};
int Level(int code) { return code == 0 ? 0 : code == 1 ? 128 : 255; }
constexpr int kBrightness = 75;

const std::string kScratch = SCRATCH;
std::string gPicturePath, gShowPath;
int gOpenDialogs = 0, gSaveDialogs = 0;

void WritePatchBmp(const std::string& path) {
    QImage image(kPictureW, kPictureH, QImage::Format_RGB888);
    for (int y = 0; y < kPictureH; ++y)
        for (int x = 0; x < kPictureW; ++x) {
            const int* c = kPalette[(y / kPatch) * kColumns + x / kPatch];
            image.setPixel(x, y, qRgb(Level(c[0]), Level(c[1]), Level(c[2])));
        }
    ASSERT_TRUE(image.save(QString::fromStdString(path), "BMP"));
}

bool ChooseFile(bool save, WindowHandle, FileRef* result, const char* filter, const char*, const FileRef*) {
    if (save) {
        ++gSaveDialogs;
        *result = MakeFileRef(gShowPath.c_str());
        return true;
    }
    ++gOpenDialogs;
    if (std::strcmp(filter, "All Graphics Files") != 0) return false;
    *result = MakeFileRef(gPicturePath.c_str());
    return true;
}

void EnqueueCommand(WindowHandle window, int command) { PostToWindow(window, kMsgCommand, command, 0); }

// A screenshot of a window taken when a marker message for it is taken from the queue: the
// option forms run loops of their own and handle no message a test could send them.
constexpr MessageId kShootMarker = kMsgApp + 9;
std::string gShotName;
void ShootOnMarker(const LayerMessage& m) {
    if (m.message == kShootMarker && !gShotName.empty()) SaveScreenshot(m.window, gShotName);
}

WindowHandle StageWindow() { return static_cast<WindowHandle>(gStageSlot->WindowHandle()); }
WindowHandle TimelineWindow() { return static_cast<WindowHandle>(gTimelineSlot->WindowHandle()); }
WindowHandle ViewerWindow() { return static_cast<WindowHandle>(gViewerSlot->WindowHandle()); }

int TimelineX(int time) {
    return TimeToContentX(time, gTimelineSlot->FramesPer60Pixels()) - HorizontalScroll(TimelineWindow());
}

void GoToTimeInTimeline(int time) {
    Click(TimelineWindow(), TimelineX(time), 40);
    Pump();
}

int WidestLabel(WindowHandle window, const FormLine* labels, int count) {
    int widest = 0;
    TakeWindowSurface(window);
    SelectFont(kFont8);
    for (int k = 0; k < count; ++k) widest = std::max(widest, TextWidth(labels[k]));
    SelectFont(kNoFont);
    ReleaseWindowSurface(window);
    return widest;
}

FormLayout KeyFormLayout(int clickX) {
    Rect strip, stage;
    WindowScreenRect(TimelineWindow(), &strip);
    WindowScreenRect(StageWindow(), &stage);
    FormLine labels[kKeyOptionLines], values[kKeyOptionLines];
    FillKeyOptions(KeyFrame{}, labels, values);
    FormLayout l;
    l.x = KeyOptionsLeft(strip.left - stage.left + clickX);
    l.y = strip.top - stage.top - 330;
    l.count = kKeyOptionLines;
    l.widest = WidestLabel(StageWindow(), labels, kKeyOptionLines);
    return l;
}

FormLayout PrepLayout() {
    FormLine labels[kPrepPicturesLines] = {}, values[kPrepPicturesLines] = {};
    FillPrepPictures(PrepPictureOptions{}, labels, values);
    FormLayout l;
    l.x = 50, l.y = 50, l.count = kPrepPicturesLines;
    l.widest = WidestLabel(OptionFormOwner(), labels, kPrepPicturesLines);
    return l;
}

struct At {
    int x, y;
};
At RowPoint(const FormLayout& l, int k) { return {l.ValueBox(k).left + 4, l.ValueBox(k).top + 8}; }
At Centre(const Rect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
At SliderPoint(const FormLayout& l, int k, int value) {
    for (int x = l.ValueBox(k).left; x < l.ValueBox(k).right; ++x)
        if (l.SliderValueAt(x) == value) return {x, RowPoint(l, k).y};
    ADD_FAILURE() << "no slider point gives " << value;
    return RowPoint(l, k);
}

class EditorQt : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        StartLayer(kScratch);
        PlatformDialogSeams().fileDialog = ChooseFile;
    }
    static void TearDownTestSuite() { StopLayer(); }
};

TEST_F(EditorQt, FromAPictureThroughKeysEaseUndoPlayAndPrepToASavedShow) {
    gPicturePath = kScratch + "/patches.bmp";
    gShowPath = kScratch + "/e2e.pgx";
    std::filesystem::remove(gShowPath);
    WritePatchBmp(gPicturePath);
    auto show = std::make_unique<CDoc>();
    show->length = 90;
    ASSERT_TRUE(show->AutoAddKey);

    // 1. The editor on an empty show; the picture through Ctrl+E (Load Picture).
    MainWindow* main = OpenMainWindow(*show);
    ASSERT_NE(main, nullptr);
    ASSERT_NE(gStageSlot, nullptr);
    ASSERT_NE(gTimelineSlot, nullptr);
    ASSERT_NE(gViewerSlot, nullptr);
    Pump();
    ASSERT_EQ(gStageSlot->Scale(), 0.5);
    ASSERT_EQ(gTimelineSlot->FramesPer60Pixels(), 10);
    Key(main->Handle(), Qt::Key_E, Qt::ControlModifier, QString(QChar(5)));
    Pump();
    EXPECT_EQ(gOpenDialogs, 1);
    EXPECT_STREQ(show->pictureFile.path, gPicturePath.c_str());
    ASSERT_EQ(show->workingPicture.Width(), kPictureW);
    ASSERT_EQ(show->workingPicture.Height(), kPictureH);
    ASSERT_EQ(show->keyCount, 1);
    EXPECT_EQ(show->workingKey.x, 600);

    // 2. Three keys by dragging the camera frame (its corner, then its inside).
    Drag(StageWindow(), 600, 450, 450, 337);
    Drag(StageWindow(), 300, 225, 225, 150);
    GoToTimeInTimeline(30);
    EXPECT_EQ(show->currentTime, 30);
    Drag(StageWindow(), 225, 150, 375, 150);
    GoToTimeInTimeline(60);
    EXPECT_EQ(show->currentTime, 60);
    Drag(StageWindow(), 525, 262, 475, 240);
    Drag(StageWindow(), 375, 150, 450, 300);
    struct Want {
        float x, y, width;
        int time;
    } const want[3] = {{450, 300, 600, 0}, {750, 300, 600, 30}, {900, 600, 400, 60}};
    ASSERT_EQ(show->keyCount, 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(show->keys[i].time, want[i].time);
        EXPECT_EQ(show->keys[i].x, want[i].x);
        EXPECT_EQ(show->keys[i].y, want[i].y);
        EXPECT_EQ(show->keys[i].width, want[i].width);
    }

    // 3. Undo takes the last move back, redo brings it again (Ctrl+Z, Ctrl+Y).
    Key(main->Handle(), Qt::Key_Z, Qt::ControlModifier, QString(QChar(26)));
    Pump();
    EXPECT_EQ(show->keys[2].x, 750);  // where the key was made, before the last drag moved it
    EXPECT_EQ(show->keys[2].width, 400);
    Key(main->Handle(), Qt::Key_Y, Qt::ControlModifier, QString(QChar(25)));
    Pump();
    EXPECT_EQ(show->keys[2].x, 900);
    EXPECT_EQ(show->keys[2].y, 600);

    // 4. Key 1 eases in along straight lines: a right click on its marker, "In",
    // "No Curves", OK, all waiting before the form runs, as a quick user's clicks would.
    const int marker = TimelineX(30);
    const FormLayout keyForm = KeyFormLayout(marker);
    Click(TimelineWindow(), marker, 20, Qt::RightButton);
    const At in = RowPoint(keyForm, 6), noCurves = RowPoint(keyForm, 10), ok = Centre(keyForm.OkButton());
    Click(StageWindow(), in.x, in.y);
    Click(StageWindow(), noCurves.x, noCurves.y);
    gShotName = "key-options-form";
    SetMessageTakenHook(ShootOnMarker);
    PostToWindow(StageWindow(), kShootMarker, 0, 0);
    Press(StageWindow(), ok.x, ok.y);
    Pump();
    Release(StageWindow(), ok.x, ok.y);
    Pump();
    EXPECT_EQ(show->keys[1].ease, EaseCode(kEaseIn, 0, true));
    EXPECT_EQ(show->keys[1].x, 750);
    EXPECT_EQ(show->keys[0].ease, 0);

    // 5. Play, then stop with the viewer's stop button: the time moved on from 60.
    {
        Rect client;
        ASSERT_TRUE(WindowClientRect(ViewerWindow(), &client));
        const int h = client.bottom;
        const Rect play = ViewerButtonRect(kPlayButton, h), stop = ViewerButtonRect(kStopButton, h);
        GoToTimeInTimeline(0);
        // The stop click waits in the queue; playback renders frames until it takes it.
        Click(ViewerWindow(), (play.left + play.right) / 2, (play.top + play.bottom) / 2);
        Press(ViewerWindow(), (stop.left + stop.right) / 2, (stop.top + stop.bottom) / 2);
        Release(ViewerWindow(), (stop.left + stop.right) / 2, (stop.top + stop.bottom) / 2);
        Pump();
        EXPECT_GE(show->currentTime, 0);  // stopped within the show, the loop left
        GoToTimeInTimeline(60);
        EXPECT_EQ(show->currentTime, 60);
    }

    // 6. Prep Picture: brightness 75, OK.
    const FormLayout prep = PrepLayout();
    EnqueueCommand(main->Handle(), kCmdPrepPicture);
    const At bright = SliderPoint(prep, 5, kBrightness), okPrep = Centre(prep.OkButton());
    Click(OptionFormOwner(), bright.x, bright.y);
    Click(OptionFormOwner(), prep.x + 10, okPrep.y);  // Apply: the form opens again
    gShotName = "prep-pictures";
    PostToWindow(OptionFormOwner(), kShootMarker, 0, 0);
    Press(OptionFormOwner(), okPrep.x, okPrep.y);
    Pump();
    Release(OptionFormOwner(), okPrep.x, okPrep.y);
    Pump();
    SetMessageTakenHook(nullptr);
    EXPECT_EQ(show->contrastBrightness, 50 + kBrightness * 256);
    EXPECT_EQ(show->keyCount, 3);
    for (const char* name : {"key-options-form", "prep-pictures"})
        EXPECT_TRUE(std::filesystem::exists(std::string(SCREENSHOTS) + "/" + name + ".png")) << name;

    // Every window as it shows now.
    EXPECT_FALSE(SaveScreenshot(main->Handle(), "main_window").empty());
    EXPECT_FALSE(SaveScreenshot(StageWindow(), "stage").empty());
    EXPECT_FALSE(SaveScreenshot(TimelineWindow(), "timeline").empty());
    EXPECT_FALSE(SaveScreenshot(ViewerWindow(), "viewer").empty());

    // 7. Ctrl+S saves the show; Apply Moves and Close ends the editor.
    Key(main->Handle(), Qt::Key_S, Qt::ControlModifier, QString(QChar(19)));
    Pump();
    EXPECT_EQ(gSaveDialogs, 1);
    EXPECT_STREQ(show->showFile.path, gShowPath.c_str());
    ASSERT_TRUE(std::filesystem::exists(gShowPath));
    EnqueueCommand(main->Handle(), kCmdApplyAndClose);
    EXPECT_EQ(RunMainWindow(), kEditorApply);
    CloseMainWindow();
    EXPECT_EQ(gStageSlot, nullptr);

    // The saved show opens again with its keys.
    CDoc again;
    ASSERT_TRUE(again.LoadShowFile(MakeFileRef(gShowPath.c_str()), true));
    ASSERT_EQ(again.keyCount, 3);
    EXPECT_EQ(again.keys[1].ease, EaseCode(kEaseIn, 0, true));
    EXPECT_EQ(again.keys[2].width, 400);
    EXPECT_EQ(again.contrastBrightness, 50 + kBrightness * 256);
    EXPECT_EQ(again.workingPicture.Width(), kPictureW);

    // The same show as the Windows editor under Wine saves it, its picture named by a Z:
    // path, opens with its picture too.
    std::ifstream saved(gShowPath, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    constexpr size_t kPicturePath = 14, kPathSize = 256;
    ASSERT_GT(bytes.size(), kPicturePath + kPathSize);
    std::string windowsPath = "Z:" + gPicturePath;
    std::replace(windowsPath.begin(), windowsPath.end(), '/', '\\');
    ASSERT_LT(windowsPath.size(), kPathSize);
    std::fill(bytes.begin() + kPicturePath, bytes.begin() + kPicturePath + kPathSize, '\0');
    std::copy(windowsPath.begin(), windowsPath.end(), bytes.begin() + kPicturePath);
    const std::string windowsShow = kScratch + "/windows.pgx";
    std::ofstream(windowsShow, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    CDoc fromWindows;
    ASSERT_TRUE(fromWindows.LoadShowFile(MakeFileRef(windowsShow.c_str()), true));
    EXPECT_STREQ(fromWindows.pictureFile.path, windowsPath.c_str());  // kept as stored
    EXPECT_EQ(fromWindows.workingPicture.Width(), kPictureW);
    EXPECT_EQ(fromWindows.keyCount, 3);
}

}  // namespace
