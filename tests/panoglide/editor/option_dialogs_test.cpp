// Prep Pictures, Advanced Options and the viewer aspect, opened through the main window's
// commands and driven by posted input. The forms read the queue themselves, so their input
// is posted behind the command; what must happen after a form has closed (the posted
// viewer-aspect command) is posted from a marker message when a loop retrieves it.
#include "Main.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Doc.h"
#include "EditorTestSupport.h"
#include "MainCommands.h"
#include "OptionDialogValues.h"
#include "FakeSlots.h"
#include "OptionDialogs.h"
#include "Utilities.h"
#include "Settings.h"
#include "UserFeedback.h"

using namespace editor_test;

namespace {

constexpr const char* kFolder = "option_dialogs_scratch";
constexpr int kFormX = 50, kFormY = 50;
constexpr UINT kMarker = WM_APP + 5;

bool CancelFile(bool, HWND, FileRef*, const char*, const char*, const FileRef*) { return false; }

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new editor_test::EditorEnvironment(kFolder));

// What the marker's actions see and use.
struct HookState {
    CDoc* show = nullptr;
    FakeViewer* viewer = nullptr;
    HWND main = nullptr;
    HWND owner = nullptr;
    // Seen while the second Prep Pictures form was open.
    int border = -99, preBlur = -99, width = 0;
    bool videoColors = true, viewerVisible = true;
    // Advanced Options: whether the aspect command waited behind the closed form, and what
    // to click in the aspect form then.
    bool aspectPending = false;
    POINT aspectClick = {};
    // Screenshots.
    std::string shotName;
    Capture shot;
} gHook;

class OptionDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every test starts from the defaults, whatever an earlier test stored.
        SetSettingInt("VideoColors", 1);
        SetSettingInt("PreBlur", 0);
        SetSettingInt("MatteColor", 0);
        SetSettingInt("IgnoreAlpha", 1);
        SetSettingInt("FieldSwap", 0);
        SetSettingInt("FlopTopField", 0);
        SetSettingInt("MultiProcOffset", 0);
        SetSettingInt("ShowPicError", 1);
        SetSettingInt("DualScreenViewer", 0);
        SetSettingText("AltImageFolder", "");
        SetSettingInt("AspectMode", 7500);
        PlatformDialogSeams().fileDialog = CancelFile;
        show_ = std::make_unique<CDoc>();
        ObserveShow(*show_);
        show_->length = 300;
        gHook = HookState{};
        gHook.show = show_.get();
        gHook.viewer = &viewer_;
    }
    void TearDown() override {
        Close();
        PlatformDialogSeams().fileDialog = nullptr;
    }

    void LoadPicture(int border) {
        const std::string path = std::string(kFolder) + "\\picture.bmp";
        editor_test::WriteGradientBmp(path, 640, 480);
        show_->borderSize = border;
        show_->LoadPicture(MakeFileRef(path.c_str()), 0, 0);
    }

    // A fresh editor with the stand-in viewer in its slot.
    HWND Open() {
        Close();
        MainWindow* window = OpenMainWindow(*show_);
        if (!window) return nullptr;
        main_ = window->Handle();
        // The stage paints before a form goes on it, as it has long done when a user opens one.
        editor_test::Pump();
        savedViewer_ = gViewerSlot;
        gViewerSlot = &viewer_;
        gHook.main = main_;
        gHook.owner = OptionFormOwner();
        return main_;
    }
    void Close() {
        if (!TheMainWindow()) return;
        gViewerSlot = savedViewer_;
        CloseMainWindow();
    }

    // The form's layout as RunForm measures it, on the window it is drawn on.
    FormLayout Layout(const FormLine* labels, int count) {
        FormLayout l;
        l.x = kFormX;
        l.y = kFormY;
        l.count = count;
        HWND owner = OptionFormOwner();
        TakeWindowSurface(owner);
        SelectFont(kFont8);
        for (int k = 0; k < count; ++k) l.widest = std::max(l.widest, TextWidth(labels[k]));
        SelectFont(kNoFont);
        ReleaseWindowSurface(owner);
        return l;
    }
    static POINT Line(const FormLayout& l, int k) { return {l.ValueBox(k).left + 4, l.ValueBox(k).top + 8}; }
    // A point on slider line k that sets `value`.
    static POINT SliderPoint(const FormLayout& l, int k, int value) {
        for (int x = l.ValueBox(k).left; x < l.ValueBox(k).right; ++x)
            if (l.SliderValueAt(x) == value) return {x, Line(l, k).y};
        ADD_FAILURE() << "no point gives " << value;
        return Line(l, k);
    }
    static POINT OkRow(const FormLayout& l) { return {l.OkButton().left + 30, l.OkButton().top + 8}; }

    void Command(int command) { PostMessageA(main_, WM_COMMAND, command, 0); }
    void Click(POINT p) { PostClick(OptionFormOwner(), p.x, p.y); }
    void Key(WPARAM key) { PostKey(OptionFormOwner(), key); }
    void Marker() { PostMessageA(OptionFormOwner(), kMarker, 0, 0); }
    // Ends the editor behind everything posted so far and runs it.
    int Finish() {
        Command(kCmdQuitDiscard);
        return RunMainWindow();
    }
    UINT ItemState(int command) { return GetMenuState(GetMenu(main_), command, MF_BYCOMMAND); }

    std::unique_ptr<CDoc> show_;
    FakeViewer viewer_;
    ViewerSlot* savedViewer_ = nullptr;
    HWND main_ = nullptr;
};

struct PrepLines {
    FormLine labels[kPrepPicturesLines] = {};
    FormLine values[kPrepPicturesLines] = {};
    PrepLines() { FillPrepPictures(PrepPictureOptions{}, labels, values); }
};
struct AdvancedLines {
    FormLine labels[kAdvancedOptionsLines] = {};
    FormLine values[kAdvancedOptionsLines] = {};
    AdvancedLines() { FillAdvancedOptions(AdvancedOptionValues{}, labels, values); }
};
struct AspectLines {
    FormLine labels[kViewerAspectLines] = {};
    FormLine values[kViewerAspectLines] = {};
    AspectLines() { FillViewerAspect(0.75f, 0.75, labels, values); }
};

enum { kVideoSafe, kPreBlur, kBorder, kMatte, kContrast, kBrightness, kNormal, kTint, kIgnoreAlpha };

TEST_F(OptionDialogsTest, TintStoresBorderMinusOneAndNormalModeTurnsItIntoNoBorder) {
    LoadPicture(10);
    ASSERT_EQ(show_->workingPicture.Width(), 704);  // 32 pixels of border each side
    // A tint with black leaves only the lightness: every pixel grey.
    auto grey = [this] {
        const uint8_t* p = show_->workingPicture.RowPtr(100) + 3 * 100;
        return p[0] == p[1] && p[1] == p[2];
    };
    ASSERT_FALSE(grey());
    ASSERT_NE(Open(), nullptr);
    PrepLines lines;
    const FormLayout l = Layout(lines.labels, kPrepPicturesLines);
    Command(kCmdPrepPicture);
    Click(Line(l, kTint));
    Key(VK_RETURN);
    EXPECT_EQ(Finish(), 1);
    EXPECT_EQ(show_->borderSize, -1);
    // Reloaded without a border and tinted.
    EXPECT_EQ(show_->workingPicture.Width(), 640);
    EXPECT_EQ(show_->workingPicture.Height(), 480);
    EXPECT_TRUE(grey());

    ASSERT_NE(Open(), nullptr);
    Command(kCmdPrepPicture);
    Click(Line(l, kNormal));  // the border line still says "-1"
    Key(VK_RETURN);
    EXPECT_EQ(Finish(), 1);
    EXPECT_EQ(show_->borderSize, 0);
    EXPECT_EQ(show_->workingPicture.Width(), 640);
    EXPECT_FALSE(grey());
    EXPECT_TRUE(viewer_.visible);
}

void SeePrepValues(HWND) {
    gHook.border = gHook.show->borderSize;
    gHook.preBlur = gHook.show->PreBlur;
    gHook.width = gHook.show->workingPicture.Width();
    gHook.videoColors = gHook.show->VideoColors;
    gHook.viewerVisible = gHook.viewer->visible;
}

TEST_F(OptionDialogsTest, ApplyReloadsAndReopensAndCancelRestoresTheFirstValues) {
    LoadPicture(0);
    ASSERT_NE(Open(), nullptr);
    PrepLines lines;
    const FormLayout l = Layout(lines.labels, kPrepPicturesLines);
    OnRetrieved see(OptionFormOwner(), kMarker, SeePrepValues);
    Command(kCmdPrepPicture);
    Click(Line(l, kVideoSafe));
    Click(Line(l, kPreBlur));
    Click(SliderPoint(l, kBorder, 10));
    Click({kFormX + 10, OkRow(l).y});  // Apply
    Marker();                          // seen by the form shown again
    Click(SliderPoint(l, kBorder, 20));
    Click({kFormX + 10, OkRow(l).y});  // Apply once more
    Key(VK_ESCAPE);
    EXPECT_EQ(Finish(), 1);
    EXPECT_EQ(gHook.border, 10);
    EXPECT_EQ(gHook.preBlur, 1);
    EXPECT_FALSE(gHook.videoColors);
    EXPECT_EQ(gHook.width, 640 + 2 * 32);
    EXPECT_FALSE(gHook.viewerVisible);
    // Cancel goes back past both Apply steps, and the picture is prepared that way again.
    EXPECT_EQ(show_->borderSize, 0);
    EXPECT_EQ(show_->PreBlur, 0);
    EXPECT_TRUE(show_->VideoColors);
    EXPECT_EQ(show_->workingPicture.Width(), 640);
    EXPECT_TRUE(viewer_.visible);
    EXPECT_EQ(GetSettingInt("PreBlur", -1), 0);
    EXPECT_EQ(GetSettingInt("VideoColors", -1), 1);
}

TEST_F(OptionDialogsTest, OkStoresContrastBrightnessColourAndTheSettings) {
    show_->contrastBrightness = 70 + 30 * 256;
    LoadPicture(0);
    ASSERT_NE(Open(), nullptr);
    PrepLines lines;
    const FormLayout l = Layout(lines.labels, kPrepPicturesLines);
    Command(kCmdPrepPicture);
    Click(SliderPoint(l, kContrast, 50));
    Click(SliderPoint(l, kBrightness, 50));
    Click(Line(l, kPreBlur));
    Click(Line(l, kIgnoreAlpha));
    Click(Line(l, kMatte));  // the colour chooser at the form's corner
    const int cx = kFormX + 115, top = kFormY + 40;
    PostClick(OptionFormOwner(), cx + 99, top + 115);  // grey row, right end
    PostClick(OptionFormOwner(), cx + 75, top + 170);  // the chooser's OK
    Key(VK_RETURN);
    EXPECT_EQ(Finish(), 1);
    EXPECT_EQ(show_->contrastBrightness, 0x3232);
    const int grey = 254 | 254 << 8 | 254 << 16;
    EXPECT_EQ(show_->MatteColor, grey);
    EXPECT_EQ(show_->PreBlur, 1);
    EXPECT_FALSE(show_->IgnoreAlpha);
    EXPECT_EQ(GetSettingInt("MatteColor", -1), grey);
    EXPECT_EQ(GetSettingInt("PreBlur", -1), 1);
    EXPECT_EQ(GetSettingInt("IgnoreAlpha", -1), 0);
    EXPECT_EQ(GetSettingInt("VideoColors", -1), 1);
    // Border and contrast/brightness travel with the show only.
    EXPECT_EQ(std::string(SettingsText()).find("Contrast"), std::string::npos);
    EXPECT_EQ(std::string(SettingsText()).find("Border"), std::string::npos);
}

enum { kFieldSwap, kFlopTop, kMultiProc, kSpecial, kAltFolder, kPicErrors, kDualScreen };

std::string gSeenPreset;
bool ChooseHolidayPicture(bool save, HWND, FileRef* result, const char*, const char*, const FileRef*) {
    gSeenPreset = result->path;
    std::strcpy(result->path, "C:\\Pictures\\Holiday\\img1.jpg");
    return !save;
}

TEST_F(OptionDialogsTest, AdvancedOptionsStoreTheFlagsTheFolderAndTheSettings) {
    show_->FieldSwap = true;  // Flop Field Order goes off
    std::strcpy(show_->AltImageFolder.path, "C:\\Old\\");
    PlatformDialogSeams().fileDialog = ChooseHolidayPicture;
    ASSERT_NE(Open(), nullptr);
    AdvancedLines lines;
    const FormLayout l = Layout(lines.labels, kAdvancedOptionsLines);
    for (int k : {kFieldSwap, kFlopTop, kMultiProc, kAltFolder, kPicErrors, kDualScreen}) {
        Command(kCmdAdvancedOptions);
        for (int j : {kFieldSwap, kFlopTop, kMultiProc, kAltFolder, kPicErrors, kDualScreen})
            if (j != k) Click(Line(l, j));
        Key(VK_ESCAPE);  // a cancelled form changes nothing, a chosen folder included
    }
    EXPECT_EQ(Finish(), 1);
    EXPECT_TRUE(show_->FieldSwap);
    EXPECT_STREQ(show_->AltImageFolder.path, "C:\\Old\\");
    EXPECT_FALSE(show_->MultiProcOffset);

    ASSERT_NE(Open(), nullptr);
    Command(kCmdAdvancedOptions);
    for (int k : {kFieldSwap, kFlopTop, kMultiProc, kAltFolder, kPicErrors, kDualScreen}) Click(Line(l, k));
    Key(VK_RETURN);
    EXPECT_EQ(Finish(), 1);
    // The file dialog starts in the folder (its name field takes it without the backslash).
    EXPECT_EQ(gSeenPreset, "C:\\Old");
    EXPECT_FALSE(show_->FieldSwap);
    EXPECT_TRUE(show_->FlopTopField);
    EXPECT_TRUE(show_->MultiProcOffset);
    EXPECT_FALSE(show_->ShowPicError);
    EXPECT_TRUE(viewer_.dualScreen);
    EXPECT_TRUE(viewer_.visible);
    EXPECT_STREQ(show_->AltImageFolder.path, "C:\\Pictures\\Holiday\\");
    char folder[256] = {};
    GetSettingText("AltImageFolder", "?", folder, 255);
    EXPECT_STREQ(folder, "C:\\Pictures\\Holiday\\");
    EXPECT_EQ(GetSettingInt("FieldSwap", -1), 0);
    EXPECT_EQ(GetSettingInt("FlopTopField", -1), 1);
    EXPECT_EQ(GetSettingInt("MultiProcOffset", -1), 1);
    EXPECT_EQ(GetSettingInt("ShowPicError", -1), 0);
    EXPECT_EQ(GetSettingInt("DualScreenViewer", -1), 1);
    show_->MultiProcOffset = false;
}

TEST_F(OptionDialogsTest, OkWithoutAChosenFileKeepsALongFolderWhole) {
    const std::string longFolder = "C:\\" + std::string(120, 'p') + "\\";
    std::snprintf(show_->AltImageFolder.path, sizeof show_->AltImageFolder.path, "%s", longFolder.c_str());
    ASSERT_NE(Open(), nullptr);
    AdvancedLines lines;
    const FormLayout l = Layout(lines.labels, kAdvancedOptionsLines);
    Command(kCmdAdvancedOptions);
    Click(Line(l, kAltFolder));  // the dialog is cancelled
    Key(VK_RETURN);
    EXPECT_EQ(Finish(), 1);
    EXPECT_EQ(show_->AltImageFolder.path, longFolder);
    char folder[256] = {};
    GetSettingText("AltImageFolder", "?", folder, 255);
    EXPECT_EQ(folder, longFolder);
}

// Once Advanced Options has closed: is the aspect command waiting? Then answer its form.
void AfterAdvancedOptions(HWND) {
    MSG m;
    gHook.aspectPending =
        PeekMessageA(&m, gHook.main, WM_COMMAND, WM_COMMAND, PM_NOREMOVE) && m.wParam == kCmdViewerAspect;
    if (gHook.aspectPending) {
        PostClick(gHook.owner, gHook.aspectClick.x, gHook.aspectClick.y);
        PostKey(gHook.owner, VK_RETURN);
    }
    PostMessageA(gHook.main, WM_COMMAND, kCmdQuitDiscard, 0);
}

TEST_F(OptionDialogsTest, SpecialAspectRatioOpensTheAspectFormAfterwardsAndIsNeverKept) {
    ASSERT_NE(Open(), nullptr);
    AdvancedLines lines;
    AspectLines aspect;
    const FormLayout l = Layout(lines.labels, kAdvancedOptionsLines);
    gHook.aspectClick = Line(Layout(aspect.labels, kViewerAspectLines), 0);  // Square
    {
        OnRetrieved after(OptionFormOwner(), kMarker, AfterAdvancedOptions);
        Command(kCmdAdvancedOptions);
        Click(Line(l, kSpecial));
        Key(VK_RETURN);
        Marker();
        EXPECT_EQ(RunMainWindow(), 1);
    }
    EXPECT_TRUE(gHook.aspectPending);
    EXPECT_EQ(show_->aspect, 1.0f);
    EXPECT_EQ(show_->AspectMode, 10000);

    // The next opening starts with the box unchecked: OK posts nothing.
    ASSERT_NE(Open(), nullptr);
    gHook.aspectPending = true;
    {
        OnRetrieved after(OptionFormOwner(), kMarker, AfterAdvancedOptions);
        Command(kCmdAdvancedOptions);
        Key(VK_RETURN);
        Marker();
        EXPECT_EQ(RunMainWindow(), 1);
    }
    EXPECT_FALSE(gHook.aspectPending);
    EXPECT_EQ(std::string(SettingsText()).find("Special"), std::string::npos);
}

enum { kSquare, kVideo43, kVideo169, kImage, kSpecify, kAspectText };

TEST_F(OptionDialogsTest, ImageGivesThePicturesAspectAndClearsTheRenderMarks) {
    LoadPicture(0);
    show_->SetAspectMode(5625);
    SetSettingInt("AspectMode", 5625);
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(ItemState(kCmdAspect169) & MF_CHECKED);
    AspectLines lines;
    const FormLayout l = Layout(lines.labels, kViewerAspectLines);
    Command(kCmdViewerAspect);
    Click(Line(l, kImage));
    Key(VK_RETURN);
    EXPECT_EQ(Finish(), 1);
    EXPECT_EQ(show_->aspect, 0.75f);
    EXPECT_EQ(show_->AspectMode, 7500);
    EXPECT_EQ(GetSettingInt("AspectMode", -1), 7500);
    for (int c : {kCmdAspect43, kCmdAspect169, kCmdLetterBox169}) EXPECT_FALSE(ItemState(c) & MF_CHECKED) << c;
    EXPECT_TRUE(viewer_.visible);
    EXPECT_EQ(viewer_.relayouts, 1);
}

// Types into the aspect form's edit box once it exists, then presses on the OK row.
const char* gTyped = "";
POINT gThen = {};
LRESULT CALLBACK TypeIntoEditBox(int code, WPARAM wparam, LPARAM lparam) {
    if (code == HCBT_CREATEWND) {
        auto* create = reinterpret_cast<CBT_CREATEWNDA*>(lparam);
        if (create->lpcs->lpszClass && !IS_INTRESOURCE(create->lpcs->lpszClass) &&
            _stricmp(create->lpcs->lpszClass, "EDIT") == 0) {
            HWND edit = reinterpret_cast<HWND>(wparam);
            for (const char* c = gTyped; *c; ++c) PostMessageA(edit, WM_CHAR, static_cast<unsigned char>(*c), 1);
            // The press alone ends the form; a release would reach the window behind it.
            PostMouse(gHook.owner, WM_LBUTTONDOWN, gThen.x, gThen.y);
            // Anything posted before this would have gone to the form, which drops commands.
            PostMessageA(gHook.main, WM_COMMAND, kCmdQuitDiscard, 0);
        }
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

TEST_F(OptionDialogsTest, TypedAspectIsTakenAndZeroOrTextChangesNothing) {
    LoadPicture(0);
    show_->SetAspectMode(5625);
    SetSettingInt("AspectMode", 5625);
    struct Case {
        const char* typed;
        float aspect;
        int mode;
    } cases[] = {{"0", 0.5625f, 5625}, {"wide", 0.5625f, 5625}, {"0.5", 0.5f, 5000}};
    HHOOK hook = SetWindowsHookExA(WH_CBT, TypeIntoEditBox, nullptr, GetCurrentThreadId());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_NE(Open(), nullptr);
        AspectLines lines;
        const FormLayout l = Layout(lines.labels, kViewerAspectLines);
        gTyped = c.typed;
        gThen = OkRow(l);
        Command(kCmdViewerAspect);
        Click(Line(l, kSpecify));
        Click(Line(l, kAspectText));
        EXPECT_EQ(RunMainWindow(), 1);
        EXPECT_EQ(show_->aspect, c.aspect);
        EXPECT_EQ(show_->AspectMode, c.mode);
        EXPECT_EQ(GetSettingInt("AspectMode", -1), c.mode);
        // Nothing changed: the Render menu keeps its mark.
        EXPECT_EQ((ItemState(kCmdAspect169) & MF_CHECKED) != 0, c.mode == 5625);
        EXPECT_EQ(viewer_.relayouts, 1);
        viewer_.relayouts = 0;
    }
    UnhookWindowsHookEx(hook);

    // Cancel leaves everything too.
    ASSERT_NE(Open(), nullptr);
    AspectLines lines;
    Command(kCmdViewerAspect);
    Click(Line(Layout(lines.labels, kViewerAspectLines), kSquare));
    Key(VK_ESCAPE);
    EXPECT_EQ(Finish(), 1);
    EXPECT_EQ(show_->aspect, 0.5f);
    EXPECT_TRUE(viewer_.visible);
}

void Shoot(HWND window) {
    gHook.shot = CaptureClient(window);
    SaveScreenshot(gHook.shot, gHook.shotName);
    gHook.viewerVisible = gHook.viewer->visible;
}

TEST_F(OptionDialogsTest, ScreenshotsOfTheThreeForms) {
    LoadPicture(10);
    show_->MatteColor = 0x2080E0;
    std::strcpy(show_->AltImageFolder.path, "C:\\Pictures\\Holiday\\");
    struct Shot {
        int command;
        const char* name;
        int count;
    } shots[] = {{kCmdPrepPicture, "prep-pictures", kPrepPicturesLines},
                 {kCmdAdvancedOptions, "advanced-options", kAdvancedOptionsLines},
                 {kCmdViewerAspect, "viewer-aspect", kViewerAspectLines}};
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.name);
        ASSERT_NE(Open(), nullptr);
        PrepLines prep;
        AdvancedLines advanced;
        AspectLines aspect;
        const FormLine* labels = s.command == kCmdPrepPicture       ? prep.labels
                                 : s.command == kCmdAdvancedOptions ? advanced.labels
                                                                    : aspect.labels;
        const FormLayout l = Layout(labels, s.count);
        gHook.shotName = s.name;
        gHook.shot = Capture{};
        OnRetrieved shoot(OptionFormOwner(), kMarker, Shoot);
        Command(s.command);
        Marker();
        Key(VK_ESCAPE);
        EXPECT_EQ(Finish(), 1);
        ASSERT_GT(gHook.shot.width, l.Form().right);
        EXPECT_FALSE(gHook.viewerVisible);
        // The form is there: grey body, black title bar.
        EXPECT_EQ(gHook.shot.At(l.TitleBar().left + 3, l.TitleBar().top + 8), 0u);
        EXPECT_EQ(gHook.shot.At(kFormX + 3, l.OkButton().top + 2), 0xC0C0C0u);
        if (s.command == kCmdPrepPicture) {  // the swatch shows the matte colour
            EXPECT_EQ(gHook.shot.At(l.ValueBox(kMatte).left + 5, l.ValueBox(kMatte).top + 5), Rgb32(0x2080E0));
        }
    }
}

}  // namespace
