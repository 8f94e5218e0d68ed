// The editor's windows on Qt one behaviour at a time, by Qt events: the menus' check marks and
// settings follow their commands, the zoom buttons set the stage's scale, the viewer keeps the
// height that belongs to its width and saves its place, the owned windows stay the main
// window's, and the close box ends the editor with the changes applied.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Doc.h"
#include "Main.h"
#include "MainCommands.h"
#include "OptionDialogValues.h"
#include "OptionFormLayout.h"
#include "Utilities.h"
#include "QtLayer.h"
#include "QtTestSupport.h"
#include "Settings.h"
#include "Stage.h"
#include "View.h"
#include "ViewerGeometry.h"

using namespace qt_test;

namespace {

QAction* MenuItem(MainWindow& main, const QString& text) {
    auto* bar = LayerWindowOf(main.Handle())->menuBar;
    for (QAction* menu : bar->actions())
        for (QAction* item : menu->menu()->actions())
            if (item->text().startsWith(text)) return item;
    return nullptr;
}

// Screenshots taken when a marker message is taken from the queue by a form's own loop.
constexpr MessageId kShootMarker = kMsgApp + 9;
std::vector<std::string> gShotNames;  // the marker's wparam picks the name
void ShootOnMarker(const LayerMessage& m) {
    if (m.message == kShootMarker && m.wparam < gShotNames.size()) SaveScreenshot(m.window, gShotNames[m.wparam]);
}

// Escape on the window the forms are drawn on, after a screenshot named `name`.
void ShootThenEscape(const char* name) {
    gShotNames.push_back(name);
    PostToWindow(OptionFormOwner(), kShootMarker, gShotNames.size() - 1, 0);
    Key(OptionFormOwner(), Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
}

class EditorWindowsQt : public ::testing::Test {
protected:
    static void SetUpTestSuite() { StartLayer(SCRATCH "/windows"); }
    static void TearDownTestSuite() { StopLayer(); }
    void SetUp() override {
        show = std::make_unique<CDoc>();
        show->length = 90;
        main = OpenMainWindow(*show);
        ASSERT_NE(main, nullptr);
        Pump();
    }
    void TearDown() override {
        CloseMainWindow();
        Pump();
    }
    std::unique_ptr<CDoc> show;
    MainWindow* main = nullptr;
};

TEST_F(EditorWindowsQt, MenuCommandsFlipTheirCheckMarksAndSettings) {
    QAction* autoAdd = MenuItem(*main, "Auto-Add Keys");
    QAction* path = MenuItem(*main, "Show Camera Path");
    ASSERT_NE(autoAdd, nullptr);
    ASSERT_NE(path, nullptr);
    EXPECT_TRUE(autoAdd->isChecked());
    EXPECT_FALSE(path->isChecked());
    autoAdd->trigger();  // as a click on the item
    path->trigger();
    Pump();
    EXPECT_FALSE(autoAdd->isChecked());
    EXPECT_FALSE(show->AutoAddKey);
    EXPECT_EQ(GetSettingInt("AutoAddKey", 1), 0);
    EXPECT_TRUE(path->isChecked());
    EXPECT_TRUE(TheStageWindow()->ShowCameraPath());
    autoAdd->trigger();
    path->trigger();
    Pump();
    EXPECT_TRUE(autoAdd->isChecked());
    EXPECT_EQ(GetSettingInt("AutoAddKey", 0), 1);
    EXPECT_FALSE(path->isChecked());
}

TEST_F(EditorWindowsQt, ZoomButtonsSetTheStageScale) {
    Rect c;
    ASSERT_TRUE(main->GetClientRect(&c));
    ASSERT_EQ(TheStageWindow()->Scale(), 0.5);
    // The radio circles of the status panel, 100% on the first row.
    for (const auto& [row, scale] : {std::pair<int, double>{0, 1.0}, {2, 0.25}, {3, 0.1}, {1, 0.5}}) {
        Click(main->Handle(), c.left + 14, c.bottom - 78 + 10 * row);
        Pump();
        EXPECT_EQ(TheStageWindow()->Scale(), scale) << row;
        EXPECT_EQ(GetSettingInt("StageScale", 0), static_cast<int>(scale * 100)) << row;
    }
}

TEST_F(EditorWindowsQt, TheViewerKeepsItsHeightToItsWidthAndSavesItsPlace) {
    ViewerWindow* viewer = TheViewerWindow();
    ASSERT_NE(viewer, nullptr);
    Rect r;
    ASSERT_TRUE(viewer->GetWindowRect(&r));
    // A size the user might drag to: the height is put back to what the width needs.
    viewer->Move(r.left, r.top, r.left + 300, r.top + 90, true);
    Pump();
    ASSERT_TRUE(viewer->GetWindowRect(&r));
    EXPECT_EQ(r.right - r.left, 300);
    EXPECT_EQ(r.bottom - r.top, ViewerHeight(300, show->aspect, CaptionHeight()));
    EXPECT_EQ(GetSettingInt("ViewerWidth", 0), 300);
    EXPECT_EQ(GetSettingInt("ViewerLeft", -1), r.left);
    EXPECT_EQ(GetSettingInt("ViewerTop", -1), r.top);
    // The viewer stays on top; the stage, timeline and viewer are the main window's.
    QWidget* viewerWidget = WindowWidget(viewer->Handle());
    EXPECT_TRUE(viewerWidget->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(viewerWidget->parentWidget(), WindowWidget(main->Handle()));
    EXPECT_EQ(viewerWidget->windowType(), Qt::Tool);
    EXPECT_EQ(WindowWidget(TheStageWindow()->Handle())->parentWidget(), WindowWidget(main->Handle()));
}

TEST_F(EditorWindowsQt, OptionDialogsAndTheColourChooserOpenOnTheStageAndEscapeCancels) {
    SetMessageTakenHook(ShootOnMarker);
    const int contrast = show->contrastBrightness;
    // Prep Pictures, and from its colour line the colour chooser: Escape leaves each.
    FormLine labels[kPrepPicturesLines] = {}, values[kPrepPicturesLines] = {};
    FillPrepPictures(PrepPictureOptions{}, labels, values);
    FormLayout prep;
    prep.x = 50, prep.y = 50, prep.count = kPrepPicturesLines;
    TakeWindowSurface(OptionFormOwner());
    SelectFont(kFont8);
    for (const FormLine& label : labels) prep.widest = std::max(prep.widest, TextWidth(label));
    SelectFont(kNoFont);
    ReleaseWindowSurface(OptionFormOwner());
    PostToWindow(main->Handle(), kMsgCommand, kCmdPrepPicture, 0);
    const Rect colour = prep.ValueBox(3);
    Click(OptionFormOwner(), colour.left + 4, colour.top + 8);
    ShootThenEscape("colour_chooser");
    ShootThenEscape("prep-pictures-form");
    Pump();
    EXPECT_EQ(show->contrastBrightness, contrast);
    // Advanced Options and the viewer aspect.
    PostToWindow(main->Handle(), kMsgCommand, kCmdAdvancedOptions, 0);
    ShootThenEscape("advanced-options");
    Pump();
    PostToWindow(main->Handle(), kMsgCommand, kCmdViewerAspect, 0);
    ShootThenEscape("viewer-aspect");
    Pump();
    SetMessageTakenHook(nullptr);
    for (const char* name : {"colour_chooser", "prep-pictures-form", "advanced-options", "viewer-aspect"})
        EXPECT_TRUE(std::filesystem::exists(std::string(SCREENSHOTS) + "/" + name + ".png")) << name;
    EXPECT_TRUE(TheViewerWindow() && WindowWidget(TheViewerWindow()->Handle())->isVisible());  // shown again
}

TEST_F(EditorWindowsQt, TheCloseBoxEndsTheEditorWithTheChangesApplied) {
    QCloseEvent close;
    QCoreApplication::sendEvent(WindowWidget(main->Handle()), &close);
    EXPECT_FALSE(close.isAccepted());  // the editor decides, as on Win32
    EXPECT_EQ(RunMainWindow(), kEditorApply);
}

}  // namespace
