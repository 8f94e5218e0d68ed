// The main window on the window layer, driven by posted messages: the ways of leaving the
// editor, the menu bar and its marks, the zoom buttons, the title, the settings written at
// close, and a screenshot of the window with a picture.
#include "Main.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <gdiplus.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Doc.h"
#include "EditorTestSupport.h"
#include "MainCommands.h"
#include "Settings.h"
#include "UserFeedback.h"

namespace {

// Scratch folder handed to the test environment, and also the place where the screenshot test
// writes its bitmap.
constexpr const char* kFolder = "main_window_scratch";

// Collects each question as "title:text;", so a test can compare the whole string and see the
// wording, the order and the number of questions at once. SetUp empties it.
std::string gQuestions;

// Stands in for the message box, so no test waits for a user. IDNO refuses whatever was asked,
// which leaves the show as it was.
int AnswerNo(const char* text, const char* title, UINT) {
    gQuestions += std::string(title) + ":" + text + ";";
    return IDNO;
}

// Answers like a cancelled file dialog: it returns false and leaves the FileRef untouched.
bool CancelFile(bool, HWND, FileRef*, const char*, const char*, const FileRef*) { return false; }

void Seams() {
    PlatformDialogSeams().question = AnswerNo;
    PlatformDialogSeams().fileDialog = CancelFile;
}
// Initialising this variable registers the environment before RUN_ALL_TESTS starts, as GoogleTest
// requires. GoogleTest owns the object and deletes it, so nothing here may.
const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new editor_test::EditorEnvironment(kFolder, Seams));

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        gQuestions.clear();
        show_ = std::make_unique<CDoc>();
        ObserveShow(*show_);
        show_->length = 300;
    }
    // Runs after a failed ASSERT as well, so a window left open by one test does not reach the
    // next. It comes before show_ is destroyed, because the window works on that document.
    void TearDown() override { CloseMainWindow(); }

    // Returns null when no window could be made. The tests check this with ASSERT, since a null
    // handle would make PostMessage post to the thread instead of a window.
    HWND Open() {
        MainWindow* w = OpenMainWindow(*show_);
        return w ? w->Handle() : nullptr;
    }
    // A client rectangle starts at 0,0, so right and bottom are also its width and height.
    static Rect Client(HWND window) {
        RECT r;
        ::GetClientRect(window, &r);
        return Rect{r.left, r.top, r.right, r.bottom};
    }
    // Only queues the message. Nothing posted here is handled until a message loop such as
    // RunMainWindow takes it, in the order of posting, so a test can line up a whole session
    // first.
    static void Post(HWND window, UINT message, WPARAM wparam = 0, LPARAM lparam = 0) {
        PostMessageA(window, message, wparam, lparam);
    }
    static void Click(HWND window, int x, int y) {
        Post(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        Post(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
    static UINT ItemState(HWND window, int command) { return GetMenuState(GetMenu(window), command, MF_BYCOMMAND); }

    std::unique_ptr<CDoc> show_;
};

// Each round opens a new window on the same document, queues one way out and checks the loop's
// result. Only the discarding command gives 1; the others give 0.
TEST_F(MainWindowTest, EveryWayOfLeavingGivesItsResult) {
    struct Way {
        const char* name;
        int result;
    };
    const Way ways[] = {{"close box", 0},
                        {"Ctrl+Q", 0},
                        {"OK button", 0},
                        {"Apply Moves and Close", 0},
                        {"Quit - DON'T Apply changes", 1}};
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        HWND window = Open();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(gMainWindowSlot, TheMainWindow());
        EXPECT_TRUE(IsZoomed(window));
        // Needed for the OK button, which is placed from the bottom edge: 66 and bottom - 61 are
        // the centre of a rectangle from 57 to 75 and from bottom - 70 to bottom - 52.
        const Rect c = Client(window);
        const std::string name = way.name;
        Post(window, WM_KEYDOWN, VK_CONTROL);  // the Ctrl key alone closes nothing
        if (name == "close box")
            Post(window, WM_CLOSE);
        else if (name == "Ctrl+Q")
            Post(window, WM_CHAR, 17);
        else if (name == "OK button")
            Click(window, 66, c.bottom - 61);
        else if (name == "Apply Moves and Close")
            Post(window, WM_COMMAND, kCmdApplyAndClose);
        else
            Post(window, WM_COMMAND, kCmdQuitDiscard);
        // Something after the way out must not run any more.
        Post(window, WM_COMMAND, kCmdDraftQuality);
        // Read before the loop starts, so it holds the value from before any posted message. If
        // the toggle queued behind the way out still ran, the flag would differ afterwards.
        const bool draft = show_->DraftRender;
        EXPECT_EQ(RunMainWindow(), way.result);
        EXPECT_EQ(show_->DraftRender, draft);
        // The window outlives its loop and goes only here. After this the slot, the window pointer
        // and the dialog owner must all be null, or later code would use a dead window.
        CloseMainWindow();
        EXPECT_EQ(gMainWindowSlot, nullptr);
        EXPECT_EQ(TheMainWindow(), nullptr);
        EXPECT_FALSE(IsWindow(window));
        EXPECT_EQ(DialogOwner(), nullptr);
    }
}

TEST_F(MainWindowTest, TheOkButtonAnswersOnlyInsideItsRectangle) {
    HWND window = Open();
    ASSERT_NE(window, nullptr);
    const Rect ok = TheMainWindow()->OkButton().GetRect();
    const Rect c = Client(window);
    EXPECT_EQ(ok.left, 57);
    EXPECT_EQ(ok.top, c.bottom - 70);
    EXPECT_EQ(ok.right, 75);
    EXPECT_EQ(ok.bottom, c.bottom - 52);
    Click(window, 76, c.bottom - 61);  // just right of it
    // Result 1 shows that the click was ignored. Had the button taken it, the loop would have
    // ended with 0 before reaching this command.
    Post(window, WM_COMMAND, kCmdQuitDiscard);
    EXPECT_EQ(RunMainWindow(), 1);
}

TEST_F(MainWindowTest, MenuBarStartsFromTheSettingsAndTogglesFollow) {
    // Stored before Open, because the menu takes its first marks from the settings. The mode is
    // the aspect in ten-thousandths: 9 / 16 = 0.5625 gives 5625, and 3 / 4 gives 7500.
    SetSettingInt("AspectMode", 5625);
    SetSettingInt("ShowTVSafe", 1);
    HWND window = Open();
    ASSERT_NE(window, nullptr);
    HMENU bar = GetMenu(window);
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(GetMenuItemCount(bar), 6);
    const char* titles[] = {"File", "Edit", "Options", "Render", "View", "Help"};
    for (int i = 0; i < 6; ++i) {
        char text[64] = {};
        GetMenuStringA(bar, i, text, sizeof text, MF_BYPOSITION);
        EXPECT_STREQ(text, titles[i]);
    }
    char text[64] = {};
    GetMenuStringA(bar, kCmdSaveShow, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "Save Show\tCtrl+S");
    GetMenuStringA(bar, kCmdQuitDiscard, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "Quit - DON'T Apply changes");

    EXPECT_TRUE(ItemState(window, kCmdAutoAddKeys) & MF_CHECKED);
    EXPECT_TRUE(ItemState(window, kCmdAspect169) & MF_CHECKED);
    EXPECT_FALSE(ItemState(window, kCmdAspect43) & MF_CHECKED);
    EXPECT_TRUE(ItemState(window, kCmdShowTvSafe) & MF_CHECKED);
    EXPECT_FALSE(ItemState(window, kCmdDraftQuality) & MF_CHECKED);
    for (int c : {kCmdUndo, kCmdRedo, kCmdCut, kCmdCopy, kCmdPaste, kCmdDelete})
        EXPECT_TRUE(ItemState(window, c) & MF_GRAYED) << c;

    // The Edit items follow the show when the timeline asks for it.
    show_->currentKey = 0;
    // Called directly, before the loop runs, so the states checked next come from this call. With
    // key 0 current, Copy becomes available while Cut stays grey.
    gMainWindowSlot->UpdateEditMenu();
    EXPECT_FALSE(ItemState(window, kCmdCopy) & MF_GRAYED);
    EXPECT_TRUE(ItemState(window, kCmdCut) & MF_GRAYED);

    // The first command flips a mark of its own. The next two each choose from a group, so the
    // mark must also leave the item that had it.
    Post(window, WM_COMMAND, kCmdDraftQuality);
    Post(window, WM_COMMAND, kCmdAspect43);
    Post(window, WM_COMMAND, kCmdEaseOut);
    Post(window, WM_COMMAND, kCmdQuitDiscard);
    EXPECT_EQ(RunMainWindow(), 1);
    // The menu can still be read here, because the end of the loop does not destroy the window.
    EXPECT_TRUE(ItemState(window, kCmdDraftQuality) & MF_CHECKED);
    EXPECT_TRUE(ItemState(window, kCmdAspect43) & MF_CHECKED);
    EXPECT_FALSE(ItemState(window, kCmdAspect169) & MF_CHECKED);
    EXPECT_TRUE(ItemState(window, kCmdEaseOut) & MF_CHECKED);
    EXPECT_FALSE(ItemState(window, kCmdEaseInOut) & MF_CHECKED);
    EXPECT_TRUE(show_->DraftRender);

    // Closing writes the settings file.
    CloseMainWindow();
    // Binary mode keeps the "\r\n" pairs that the searches below include. Text mode would turn
    // them into "\n" and neither line would be found.
    std::ifstream in(SettingsFilePath(), std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(file.find("DraftRender=1\r\n"), std::string::npos);
    EXPECT_NE(file.find("AspectMode=7500\r\n"), std::string::npos);
    // Settings last beyond one test, so these go back to 0 for the tests that follow.
    SetSettingInt("DraftRender", 0);
    SetSettingInt("ShowTVSafe", 0);
    SetSettingInt("EaseType", 0);
}

// What a Win32 menu shows for an item's text: "&&" is an ampersand, a single "&" only
// underlines the character after it.
std::wstring ShownMenuText(const wchar_t* raw) {
    // For example, "&File" gives "File" and "Slow-in && Slow Out" gives "Slow-in & Slow Out".
    std::wstring shown;
    for (const wchar_t* p = raw; *p; ++p) {
        if (*p == L'&') {
            if (p[1] != L'&') continue;
            // Steps to the second ampersand of the pair, which is then added once. The loop's own
            // step moves past it, so it is not taken for a new prefix.
            ++p;
        }
        shown += *p;
    }
    return shown;
}

// Turns each char into one wchar_t without a code page, which is right for plain ASCII text only.
std::wstring Widened(const std::string& text) { return std::wstring(text.begin(), text.end()); }

TEST_F(MainWindowTest, EveryMenuTextShowsAsWrittenAmpersandsIncluded) {
    HWND window = Open();
    ASSERT_NE(window, nullptr);
    HMENU bar = GetMenu(window);
    ASSERT_NE(bar, nullptr);
    // An ASSERT inside the lambda leaves only the lambda, so a missing item is reported and the
    // remaining ones are still checked.
    auto expectShown = [bar](int command, const char* text) {
        wchar_t raw[128] = {};
        ASSERT_GT(GetMenuStringW(bar, command, raw, 128, MF_BYCOMMAND), 0) << text;
        EXPECT_EQ(ShownMenuText(raw), Widened(MenuItemText(text))) << text;
    };
    // Counts the table rows that begin a menu. The same number is that menu's position on the bar,
    // so the rows must be in bar order.
    int titles = 0;
    for (size_t i = 0; i < kMainMenuCount; ++i) {
        const MenuItem& item = kMainMenu[i];
        if (item.menu) {
            wchar_t raw[64] = {};
            GetMenuStringW(bar, titles++, raw, 64, MF_BYPOSITION);
            EXPECT_EQ(ShownMenuText(raw), Widened(item.menu));
        }
        // Rows with a negative command have no ID to look up and are skipped.
        if (item.command >= 0) expectShown(item.command, item.text);
    }
    EXPECT_EQ(titles, GetMenuItemCount(bar));
    // Rewriting an item for its check mark keeps the text as it shows.
    Post(window, WM_COMMAND, kCmdEaseIn);
    // Choosing another ease first makes the mark move, so the texts below are compared after items
    // were rewritten and not just as first built.
    Post(window, WM_COMMAND, kCmdEaseInOut);
    Post(window, WM_COMMAND, kCmdQuitDiscard);
    EXPECT_EQ(RunMainWindow(), 1);
    EXPECT_TRUE(ItemState(window, kCmdEaseInOut) & MF_CHECKED);
    expectShown(kCmdEaseInOut, "Slow-in & Slow Out");
    expectShown(kCmdEaseIn, "Slow-in");
    SetSettingInt("EaseType", 0);
}

TEST_F(MainWindowTest, AutoRescaleIsOffWhileTheEditorIsOpenWhateverItsCheckMark) {
    SetSettingInt("RescaleShow", 1);
    show_->RescaleShow = true;
    HWND window = Open();
    ASSERT_NE(window, nullptr);
    // Opening clears the document's flag although it was set above, while the check mark follows
    // the stored setting. The two therefore disagree from the start.
    EXPECT_FALSE(show_->RescaleShow);
    EXPECT_TRUE(ItemState(window, kCmdAutoRescale) & MF_CHECKED);
    Post(window, WM_COMMAND, kCmdAutoRescale);  // first use: the flag comes on, the mark stays
    Post(window, WM_COMMAND, kCmdQuitDiscard);
    RunMainWindow();
    EXPECT_TRUE(show_->RescaleShow);
    EXPECT_TRUE(ItemState(window, kCmdAutoRescale) & MF_CHECKED);
    SetSettingInt("RescaleShow", 0);
}

TEST_F(MainWindowTest, ZoomButtonsStoreTheStageScale) {
    HWND window = Open();
    ASSERT_NE(window, nullptr);
    // Used for the second window too. Both open maximised, so the buttons lie at the same height.
    const int b = Client(window).bottom;
    // A release without a press is enough for these buttons.
    Post(window, WM_LBUTTONUP, 0, MAKELPARAM(10, b - 47));  // 10 %
    Post(window, WM_COMMAND, kCmdQuitDiscard);
    RunMainWindow();
    // The default of -1 cannot be mistaken for a stored scale, so a missing setting fails the
    // check.
    EXPECT_EQ(GetSettingInt("StageScale", -1), 10);
    CloseMainWindow();

    window = Open();
    Post(window, WM_LBUTTONUP, 0, MAKELPARAM(10, b - 67));  // 50 %
    Post(window, WM_LBUTTONUP, 0, MAKELPARAM(45, b - 77));  // right of the buttons: nothing
    Post(window, WM_COMMAND, kCmdQuitDiscard);
    RunMainWindow();
    EXPECT_EQ(GetSettingInt("StageScale", -1), 50);
}

TEST_F(MainWindowTest, TitleNamesTheShowFile) {
    HWND window = Open();
    ASSERT_NE(window, nullptr);
    char title[128] = {};
    GetWindowTextA(window, title, sizeof title);
    EXPECT_STREQ(title, "Tarnwick Panoglide");
    // The title drops the folder and everything from the first dot on, not just the last
    // extension: "Harbour.v2.pgx" becomes "Harbour".
    show_->showFile = MakeFileRef("c:\\shows\\Harbour.v2.pgx");
    gMainWindowSlot->SetTitle();
    GetWindowTextA(window, title, sizeof title);
    EXPECT_STREQ(title, "Tarnwick Panoglide - Harbour");
    // New Show on a modified show asks; the test answers No and nothing changes.
    show_->modified = true;
    // Ctrl with a letter arrives as the letter's place in the alphabet: N is 14, as Q is 17 in the
    // test of the ways out.
    Post(window, WM_CHAR, 14);
    Post(window, WM_COMMAND, kCmdQuitDiscard);
    RunMainWindow();
    // Comparing the whole string also shows that the discarding quit asked nothing, although the
    // show is modified.
    EXPECT_EQ(gQuestions, "New Show:Are you sure?;");
    GetWindowTextA(window, title, sizeof title);
    EXPECT_STREQ(title, "Tarnwick Panoglide - Harbour");
}

// The window's pixels as GDI has them, bottom-up 32-bit: the client area, or the whole
// window with its caption and menu bar.
std::vector<uint32_t> Capture(HWND window, int* w, int* h, bool whole = false) {
    RECT r;
    if (whole) {
        ::GetWindowRect(window, &r);
        // GetWindowRect gives screen coordinates, and a maximised window can start below zero.
        // Moving the corner to 0,0 turns right and bottom into the size: -8,-8 to 1928,1048
        // becomes 1936 by 1056.
        OffsetRect(&r, -r.left, -r.top);
    } else {
        ::GetClientRect(window, &r);
    }
    *w = r.right, *h = r.bottom;
    // GetWindowDC has its origin at the corner of the frame, GetDC at the corner of the client
    // area. Each matches the rectangle chosen above, so the copy can start at 0,0.
    HDC dc = whole ? GetWindowDC(window) : GetDC(window);
    HDC memory = CreateCompatibleDC(dc);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = *w;
    // A positive height makes the rows bottom-up. At 32 bits a row needs no padding, so the
    // picture is exactly width times height values.
    bi.bmiHeader.biHeight = *h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, section);
    BitBlt(memory, 0, 0, *w, *h, dc, 0, 0, SRCCOPY);
    // The bits belong to the section and vanish with it, so they are copied out before it is
    // deleted.
    std::vector<uint32_t> pixels(static_cast<const uint32_t*>(bits), static_cast<const uint32_t*>(bits) + *w * *h);
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(memory, old);
    DeleteObject(section);
    DeleteDC(memory);
    ReleaseDC(window, dc);
    for (uint32_t& p : pixels) p |= 0xFF000000u;  // viewers need opaque alpha
    return pixels;
}

// Saves bottom-up 32-bit rows (as a DIB section holds them) as a PNG file.
void SavePng(const std::string& path, std::vector<uint32_t> pixels, int w, int h) {
    namespace gp = Gdiplus::DllExports;
    // A function-local static, so GDI+ is started once, by the first call, and before any other
    // GDI+ function is used.
    static ULONG_PTR token = [] {
        ULONG_PTR t = 0;
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&t, &input, nullptr);
        return t;
    }();
    (void)token;
    for (uint32_t& p : pixels) p |= 0xFF000000u;  // GDI leaves the alpha bytes 0
    static const CLSID png = {0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
    Gdiplus::GpBitmap* bitmap = nullptr;
    // A negative stride from the last stored row reads the rows top line first.
    if (gp::GdipCreateBitmapFromScan0(w, h, -w * 4, PixelFormat32bppARGB,
                                      reinterpret_cast<BYTE*>(pixels.data() + static_cast<size_t>(h - 1) * w),
                                      &bitmap) != Gdiplus::Ok)
        return;
    const std::wstring wide(path.begin(), path.end());
    gp::GdipSaveImageToFile(reinterpret_cast<Gdiplus::GpImage*>(bitmap), wide.c_str(), &png, nullptr);
    // The bitmap reads straight from the vector's memory and does not copy it, so it must be
    // disposed of before the vector goes at the end of the function.
    gp::GdipDisposeImage(reinterpret_cast<Gdiplus::GpImage*>(bitmap));
}

TEST_F(MainWindowTest, ScreenshotWithAPicture) {
    std::filesystem::create_directories(kFolder);
    const std::string picture = std::string(kFolder) + "\\harbour.bmp";
    editor_test::WriteGradientBmp(picture, 320, 240);
    show_->LoadPicture(MakeFileRef(picture.c_str()), 0, 0);
    show_->workingKey = show_->keys[0];
    show_->DraftRender = true;
    show_->soundFile = MakeFileRef("c:\\music\\waves.wav");
    HWND window = Open();
    ASSERT_NE(window, nullptr);
    // No loop has run yet, so this has the pending paint done now. Otherwise the capture could
    // read a window that was not drawn.
    UpdateWindow(window);
    int w = 0, h = 0;
    const std::vector<uint32_t> pixels = Capture(window, &w, &h);
    // These sizes keep the samples below inside the picture. They reach 200 pixels right of and
    // above the OK button, and the point 428,138.
    ASSERT_GT(w, 600);
    ASSERT_GT(h, 400);
    // The OK button's own bitmap is not the texture behind it: the panel was drawn.
    auto at = [&](int x, int y) { return pixels[static_cast<size_t>(h - 1 - y) * w + x]; };
    const Rect ok = TheMainWindow()->OkButton().GetRect();
    // The button covers 18 by 18 pixels, so 324 are compared with the background, and more than 20
    // must differ.
    int differing = 0;
    for (int y = ok.top; y < ok.bottom; ++y)
        for (int x = ok.left; x < ok.right; ++x) differing += at(x, y) != at(x + 200, y - 200);
    EXPECT_GT(differing, 20);
    // The texture repeats every 128 pixels.
    EXPECT_EQ(at(300, 10), at(300 + 128, 10 + 128));

    // Without this variable the screenshots go into a folder under the current directory.
    const char* binary = std::getenv("NODERA_BINARY_DIR");
    const std::string folder = std::string(binary ? binary : ".") + "/screenshots";
    std::filesystem::create_directories(folder);
    SavePng(folder + "/main_window.png", pixels, w, h);
    // With the frame, for a look at the caption and the menu bar (drawn once more first).
    RedrawWindow(window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    DrawMenuBar(window);
    int ww = 0, wh = 0;
    const std::vector<uint32_t> whole = Capture(window, &ww, &wh, true);
    SavePng(folder + "/main_window_frame.png", whole, ww, wh);
    Post(window, WM_COMMAND, kCmdQuitDiscard);
    RunMainWindow();
}

}  // namespace
