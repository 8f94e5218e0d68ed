// The editor's window and drawing layer under Wine: pixels read back from a window's
// surface, menus, the modal loop, the text-entry dialog, file dialogs, cursors.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "CrossPlatform.h"
#include "EditorTestSupport.h"

using namespace editor_test;

namespace {

// Drives the editor's drawing and window functions on real windows and checks what the system
// reports back: captured pixels, menu strings and states, window styles, the cursor and the list
// of editor windows. The session member spans each test, so the platform layer is up before the
// test body starts. Drawing goes between TakeWindowSurface and ReleaseWindowSurface, and the
// pixels are then read through CaptureClient. Modal parts are answered from a timer or through
// replaceable dialog functions, which a test puts back to null when it is done.
class EditorPlatform : public ::testing::Test {
protected:
    PlatformSession session;
};

const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kWhite = RGB(255, 255, 255);

// Inversion is its own opposite, so the editor can remove a figure by drawing it again with the
// same arguments. The figures differ in width and style and cross each other, and the second pass
// still has to restore each pixel.
TEST_F(EditorPlatform, InvertedFiguresDrawnTwiceRestoreTheWindow) {
    TestWindow window(200, 150);
    // A picture with several colours under the figures.
    TakeWindowSurface(window.Handle());
    FillRect(RGB(10, 200, 30), {0, 0, 200, 150});
    FillRect(RGB(250, 120, 5), {40, 30, 120, 100});
    FillEllipse(RGB(20, 20, 220), {90, 60, 180, 140});
    ReleaseWindowSurface(window.Handle());
    const Capture before = CaptureClient(window.Handle());
    const Point path[] = {{5, 5}, {60, 40}, {30, 120}, {190, 10}};
    // Called twice with nothing changed in between; a different width or style the second time
    // would leave traces.
    auto drawFigures = [&] {
        TakeWindowSurface(window.Handle());
        InvertFrameRect({20, 20, 150, 110}, 1, 0);
        InvertEllipse({50, 40, 170, 130}, 3, 0);
        InvertLine({0, 149, 199, 0}, 1, PS_DOT);
        InvertPolyline(4, path, 2, 0);
        ReleaseWindowSurface(window.Handle());
    };
    drawFigures();
    const Capture once = CaptureClient(window.Handle());
    EXPECT_FALSE(once == before);
    // An inverted pixel of the frame's top edge.
    EXPECT_EQ(once.At(60, 20), ~before.At(60, 20) & 0xFFFFFF);
    drawFigures();
    EXPECT_TRUE(CaptureClient(window.Handle()) == before);
}

// The probes lie near the corners of the 20 × 20 square around the triangle. Corners on the base
// side are filled and those beside the tip stay white, so a triangle turned the wrong way fails at
// one of its two points.
TEST_F(EditorPlatform, TrianglesPointTheRightWays) {
    TestWindow window(100, 100);
    struct Case {
        int direction;
        POINT inside, outside;  // offsets from the centre
    } cases[] = {{0, {-8, 8}, {-8, -8}}, {180, {-8, -8}, {-8, 8}}, {90, {-8, -8}, {8, -8}}, {270, {8, -8}, {-8, -8}}};
    for (const Case& c : cases) {
        window.Clear(kWhite);
        TakeWindowSurface(window.Handle());
        Triangle(kRed, 50, 50, 10, c.direction);
        ReleaseWindowSurface(window.Handle());
        const Capture shot = CaptureClient(window.Handle());
        EXPECT_EQ(shot.At(50 + c.inside.x, 50 + c.inside.y), Rgb32(kRed)) << c.direction;
        EXPECT_EQ(shot.At(50 + c.outside.x, 50 + c.outside.y), Rgb32(kWhite)) << c.direction;
    }
}

// A rectangle from 10 to 20 covers pixels 10 to 19, so figures that share an edge value touch
// without overlapping.
TEST_F(EditorPlatform, ShapesKeepTheirRightAndBottomEdgesOutside) {
    TestWindow window(100, 100);
    window.Clear(kWhite);
    TakeWindowSurface(window.Handle());
    FillRect(kRed, {10, 10, 20, 20});
    FrameRect(RGB(0, 0, 255), {30, 30, 40, 40}, 1, 0);
    CheckBox(kWhite, {50, 50, 62, 62}, true);
    ReleaseWindowSurface(window.Handle());
    const Capture shot = CaptureClient(window.Handle());
    EXPECT_EQ(shot.At(19, 19), Rgb32(kRed));
    EXPECT_EQ(shot.At(20, 19), Rgb32(kWhite));
    EXPECT_EQ(shot.At(39, 35), 0x0000FF);  // the frame's right edge is its last column
    EXPECT_EQ(shot.At(35, 35), 0xFFFFFF);  // interior untouched
    EXPECT_EQ(shot.At(50, 55), 0u);        // check box outline
    EXPECT_EQ(shot.At(52, 52), 0u);        // the diagonal of the check mark
    EXPECT_EQ(shot.At(54, 52), 0xFFFFFF);
}

// The marker is expected where SliderMarkX puts it, which is 20 + 4 + 44 + 1 = 69 for the value
// 50. The number is the value's share of the maximum: 50% of 60 gives 30.
TEST_F(EditorPlatform, SliderMarksItsValueOnTheBar) {
    TestWindow window(200, 60);
    window.Clear(kWhite);
    const Rect r = {20, 20, 120, 31};
    TakeWindowSurface(window.Handle());
    SelectFont(kFont8, -1, 1);
    Slider(RGB(192, 192, 192), RGB(96, 96, 96), r, 50, 60, false);
    SelectFont(kNoFont);
    ReleaseWindowSurface(window.Handle());
    const Capture shot = CaptureClient(window.Handle());
    EXPECT_EQ(shot.At(SliderMarkX(r, 50), r.top + 4), 0x606060u);  // the marker
    EXPECT_EQ(shot.At(SliderMarkX(r, 50) - 6, r.top + 4), 0xC0C0C0u);
    EXPECT_EQ(shot.At(r.left + 10, r.bottom - 1), 0x606060u);  // the bar
    // The number "30" is drawn in black right of the slider (smoothed edges count too).
    int black = 0;
    // The digits are smoothed, so dark pixels are counted instead of testing one exact point. On a
    // white ground the blue byte alone tells dark from light.
    for (int y = r.top - 2; y < r.bottom; ++y)
        for (int x = r.right + 2; x < r.right + 20; ++x) black += (shot.At(x, y) & 0xFF) < 0x80;
    EXPECT_GT(black, 5);
}

// State 1 checks an item and 2 greys it, and the "/S" at the end of a text turns into the shown
// Ctrl key.
TEST_F(EditorPlatform, MenuItemsShowTheirCtrlKeysAndStates) {
    TestWindow window(200, 100);
    CreateMenuBar(&window);
    AddMenu("File", 0);
    AddItem(2003, "Save Show/S", 0);
    AddItem(-1, "ignored", 0);
    AddItem(1044, "Enlarge Timeline/>", 1);
    AddItem(2002, "Quit - DON'T Apply changes", 2);
    AddMenu("Help", 4);
    HMENU bar = MenuBar();
    ASSERT_EQ(GetMenu(ToHwnd(window.Handle())), bar);
    char text[128];
    GetMenuStringA(bar, 2003, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "Save Show\tCtrl+S");
    GetMenuStringA(bar, 1044, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "Enlarge Timeline\tCtrl+>");
    GetMenuStringA(bar, 2002, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "Quit - DON'T Apply changes");
    // The item with id -1 takes a place in the menu like the other three.
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(bar, 0)), 4);
    EXPECT_TRUE(GetMenuState(bar, 1044, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_TRUE(GetMenuState(bar, 2002, MF_BYCOMMAND) & MF_GRAYED);
    // The Help menu is looked up by position, since a submenu has no command id.
    EXPECT_TRUE(GetMenuState(bar, 1, MF_BYPOSITION) & MF_GRAYED);
    CheckItem(1044, false);
    EXPECT_FALSE(GetMenuState(bar, 1044, MF_BYCOMMAND) & MF_CHECKED);
    // Changing the check mark must not lose the label or its key.
    GetMenuStringA(bar, 1044, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "Enlarge Timeline\tCtrl+>");
    SetItemState(2003, 2);
    EXPECT_TRUE(GetMenuState(bar, 2003, MF_BYCOMMAND) & MF_GRAYED);
    // Setting a state replaces the old one: the item was grey and is now checked only.
    SetItemState(2003, 1);
    EXPECT_EQ(GetMenuState(bar, 2003, MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED), UINT(MF_CHECKED));
}

int gOwnMessages = 0, gForeignMessages = 0;
// In the WM_APP range, so the system doesn't send it by itself and the counts stay exact.
constexpr UINT kProbe = WM_APP + 5;

void CountingProcedure(WindowHandle, MessageId message, MessageWord, MessageLong) {
    if (message == kProbe) ++gOwnMessages;
}

// Counts two kinds of message, a private one and a mouse click, so that one round can give 2.
LRESULT CALLBACK ForeignProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == kProbe || message == WM_LBUTTONDOWN) ++gForeignMessages;
    return DefWindowProcA(window, message, wparam, lparam);
}

// A window of the host: not in the editor's list.
HWND MakeForeignWindow() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ForeignProcedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = "HostWindowForTest";
    RegisterClassA(&wc);
    return CreateWindowExA(0, "HostWindowForTest", "host", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

// Two rounds with the same messages: with ownOnly the loop discards those for a window that isn't
// in the editor's list, otherwise it dispatches them. The round ends with the code given to
// PostQuitMessage, and the codes differ so that a stale one would show.
TEST_F(EditorPlatform, ModalLoopDropsMessagesToForeignWindowsAndEndsOnQuit) {
    WindowObject own;
    ASSERT_TRUE(own.Create(nullptr, kPopup, CountingProcedure));
    EXPECT_TRUE(IsInWindowList(own.Handle()));
    EXPECT_EQ(std::strncmp(own.ClassName(), "Win", 3), 0);
    HWND foreign = MakeForeignWindow();
    ASSERT_NE(foreign, nullptr);
    // Clears messages left from creating the two windows before the counting starts.
    Pump();
    for (bool ownOnly : {true, false}) {
        gOwnMessages = gForeignMessages = 0;
        EXPECT_TRUE(PostToWindow(own.Handle(), kProbe, 0, 0));
        PostToWindow(FromHwnd(foreign), kProbe, 0, 0);
        PostToWindow(FromHwnd(foreign), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        // WM_QUIT is only delivered once the posted messages are used up, so the three above are
        // handled before the loop ends.
        PostQuitMessage(ownOnly ? 7 : 3);
        EXPECT_EQ(RunEditorLoop(ownOnly), ownOnly ? 7 : 3);
        EXPECT_EQ(gOwnMessages, 1);
        EXPECT_EQ(gForeignMessages, ownOnly ? 0 : 2) << ownOnly;
    }
    DestroyWindow(foreign);
    own.Destroy();
    EXPECT_FALSE(IsInWindowList(own.Handle()));
}

// Three windows are added and the middle one removed; the last must still be found, so the list
// can't end at the gap. An edit box joins and leaves the list as well.
TEST_F(EditorPlatform, WindowListKeepsCreationOrderAndClosesGaps) {
    const int before = WindowListCount();
    WindowObject a, b, c;
    ASSERT_TRUE(a.Create(nullptr, kPopup, nullptr));
    ASSERT_TRUE(b.Create(&a, kPopup | kCaption, nullptr));
    ASSERT_TRUE(c.Create(&a, kPopup | kThinBorder, nullptr));
    EXPECT_EQ(GetWindow(ToHwnd(b.Handle()), GW_OWNER), ToHwnd(a.Handle()));
    EXPECT_EQ(WindowListCount(), before + 3);
    b.Destroy();
    EXPECT_EQ(WindowListCount(), before + 2);
    EXPECT_TRUE(IsInWindowList(c.Handle()));
    EditBox edit;
    ASSERT_TRUE(edit.CreateEditBox(a.Handle(), 0, 0, 80, 20, 7, kFont8));
    EXPECT_TRUE(IsInWindowList(edit.Handle()));
    edit.SetText("hello", true);
    char text[16];
    edit.GetText(text, sizeof text);
    EXPECT_STREQ(text, "hello");
    // Kept in a variable, because the handle is looked up after the box has been destroyed.
    WindowHandle editHandle = edit.Handle();
    edit.DestroyEditBox();
    EXPECT_FALSE(IsInWindowList(editHandle));
}

// A message without a window (a thread message) is never one of the editor's windows, even
// when a caller listed a null handle.
TEST_F(EditorPlatform, NoWindowIsNeverInTheWindowList) {
    const int before = WindowListCount();
    EXPECT_FALSE(IsInWindowList(nullptr));
    // The null entry counts towards the length, yet the lookup refuses it, and it can be removed
    // again.
    AddToWindowList(nullptr);
    EXPECT_EQ(WindowListCount(), before + 1);
    EXPECT_FALSE(IsInWindowList(nullptr));
    RemoveFromWindowList(nullptr);
    EXPECT_EQ(WindowListCount(), before);
}

// Flags add up to Windows style bits. The last one starts from the full overlapped style and takes
// the minimise box out.
TEST_F(EditorPlatform, WindowStylesFollowTheFlags) {
    EXPECT_EQ(WindowStyleFor(kThinBorder | kPopup | kHorizontalScroll | kVerticalScroll),
              DWORD(WS_BORDER | WS_POPUP | WS_HSCROLL | WS_VSCROLL));
    EXPECT_EQ(WindowStyleFor(kPopup | kSizingBorder | kCaption), DWORD(WS_POPUP | WS_THICKFRAME | WS_CAPTION));
    EXPECT_EQ(WindowStyleFor(kOverlappedNoMinimise), DWORD(WS_OVERLAPPEDWINDOW & ~WS_MINIMIZEBOX));
}

// The third argument is the size of a line step. Left by 10 from position 7 would be -3, so it
// stops at 0.
TEST_F(EditorPlatform, ScrollMessagesMoveThePositionWithinTheRange) {
    WindowObject w;
    ASSERT_TRUE(w.Create(nullptr, kPopup | kHorizontalScroll | kVerticalScroll, nullptr));
    w.Move(0, 0, 200, 100, false);
    w.SetScrollRanges(1000, 500, 50, 50, false);
    w.HandleScroll(WM_HSCROLL, SB_LINERIGHT, 7);
    EXPECT_EQ(w.GetHorizontalScrollPosition(), 7);
    w.HandleScroll(WM_HSCROLL, SB_LINELEFT, 10);
    EXPECT_EQ(w.GetHorizontalScrollPosition(), 0);  // clamped at the start
    // A page is the height of the client area. The horizontal scroll bar takes part of the
    // window's 100 pixels, so the height is asked for, not assumed.
    Rect client;
    ASSERT_TRUE(w.GetClientRect(&client));
    w.HandleScroll(WM_VSCROLL, SB_PAGEDOWN, 1);
    EXPECT_EQ(w.GetVerticalScrollPosition(), client.bottom);
    w.SetHorizontalScrollPosition(400, false);
    w.HandleScroll(WM_HSCROLL, SB_ENDSCROLL, 5);  // other codes are ignored
    EXPECT_EQ(w.GetHorizontalScrollPosition(), 400);
}

// Press both tests the point and sets the state. Unlike a drawn rectangle, the button includes its
// right and bottom edges: 28 is a hit and 29 is not. Once disabled, it refuses a point in its
// middle.
TEST_F(EditorPlatform, ImageButtonPressesInsideItsRectangleUnlessDisabled) {
    TestWindow window(60, 60);
    window.Clear(RGB(0, 0, 255));
    ImageButton button;
    button.SetBitmaps(122, 121, 0, 0);
    // The button draws on the current surface, so the surface is taken before the rectangle is
    // set.
    TakeWindowSurface(window.Handle());
    button.SetRect({10, 10, 28, 28});
    EXPECT_FALSE(button.Press(29, 10, ImageButton::kPressed));
    EXPECT_TRUE(button.Press(28, 28, ImageButton::kPressed));  // edges included
    EXPECT_EQ(button.State(), ImageButton::kPressed);
    button.SetState(ImageButton::kDisabled);
    EXPECT_FALSE(button.Press(15, 15, ImageButton::kNormal));
    ReleaseWindowSurface(window.Handle());
    const Capture shot = CaptureClient(window.Handle());
    EXPECT_NE(shot.At(15, 15), 0x0000FFu);  // a bitmap was drawn
    EXPECT_EQ(shot.At(30, 30), 0x0000FFu);  // at its own size only
}

// Loading the same cursor again returns the same shared handle, so handles can be compared
// directly. Shape 0 hides the cursor.
TEST_F(EditorPlatform, CursorShapesByNumber) {
    SetCursorShape(1);
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW)));
    SetCursorShape(12);
    EXPECT_EQ(GetCursor(), LoadCursorA(GetModuleHandleW(nullptr), MAKEINTRESOURCEA(106)));
    SetCursorShape(14);
    EXPECT_EQ(GetCursor(), LoadCursorA(GetModuleHandleW(nullptr), MAKEINTRESOURCEA(136)));
    SetCursorShape(0);
    EXPECT_EQ(GetCursor(), nullptr);
}

// The text-entry dialog, answered by a timer inside its modal loop.
std::string gLines;
// A timer without a window is dispatched by whichever loop is running, here the dialog's own, so
// this code runs while AskText is blocking. It reads the three texts, fills the field and closes
// the dialog.
void CALLBACK AnswerAskText(HWND, UINT, UINT_PTR id, DWORD) {
    // Makes the timer fire once; its id was chosen by the system and arrives as an argument.
    KillTimer(nullptr, id);
    // 32770 is the window class of standard dialog boxes, given as an atom.
    HWND dialog = FindWindowA(reinterpret_cast<LPCSTR>(32770), "Key Name");
    if (!dialog) return;
    char a[64], b[64], field[128];
    GetDlgItemTextA(dialog, 1001, a, sizeof a);
    GetDlgItemTextA(dialog, 1002, b, sizeof b);
    GetDlgItemTextA(dialog, 1003, field, sizeof field);
    gLines = std::string(a) + "|" + b + "|" + field;
    SetDlgItemTextA(dialog, 1003, std::string(100, 'x').c_str());
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);  // Escape
}

// Escape doesn't protect the caller's text: the buffer takes what the field held. The 100
// characters typed come back as 79.
TEST_F(EditorPlatform, AskTextKeepsTheFieldEvenOnEscape) {
    char text[kAskTextSize] = "start";
    // Started first, because AskText doesn't return until the dialog is closed.
    SetTimer(nullptr, 0, 50, AnswerAskText);
    AskText(text, "Key Name", "first line", "second line");
    EXPECT_EQ(gLines, "first line|second line|start");
    EXPECT_EQ(std::string(text), std::string(79, 'x'));
}

// The bars in the filter become NULs, the form in which Windows takes filter lists. A chosen path
// also makes the volume and folder numbers meaningless, so 3 and 99 have to come back as 0.
TEST_F(EditorPlatform, FileDialogsConvertTheFilterAndClearTheNumbers) {
    static std::string seenFilter, seenName;
    PlatformDialogSeams().fileDialog = [](bool save, WindowHandle, FileRef* result, const char* filter, const char* ext,
                                          const FileRef* initial) {
        seenFilter.clear();
        // Walks the strings up to the empty one that ends the list and puts a bar after each,
        // which rebuilds the original filter.
        for (const char* p = filter; *p; p += std::strlen(p) + 1) seenFilter += std::string(p) + "|";
        seenName = result->path;
        std::strcpy(result->path, save ? "C:\\shows\\new.pgx" : "C:\\Pictures\\a.bmp");
        return true;
    };
    FileRef file = MakeFileRef("C:\\Pictures\\");
    file.volumeRef = 3;
    file.folderId = 99;
    char filter[] = "Show Files (*.pgx)|*.pgx|All Files (*.*)|*.*|";
    EXPECT_TRUE(AskOpenFile(nullptr, &file, filter, ".pgx", nullptr));
    EXPECT_EQ(seenFilter, "Show Files (*.pgx)|*.pgx|All Files (*.*)|*.*|");
    EXPECT_EQ(seenName, "C:\\Pictures");  // the trailing backslash removed
    EXPECT_STREQ(file.path, "C:\\Pictures\\a.bmp");
    EXPECT_EQ(file.volumeRef, 0);
    EXPECT_EQ(file.folderId, 0);
    PlatformDialogSeams().fileDialog = nullptr;
}

// The system's button codes become 1, 0 and -1. Cancel is not zero, so a caller has to compare the
// result instead of using it as a truth value.
TEST_F(EditorPlatform, QuestionBoxesMapTheButtons) {
    // Static, so that the lambda can use both without capturing them.
    static UINT seenType = 0;
    static int answer = IDYES;
    PlatformDialogSeams().question = [](const char*, const char*, UINT type) {
        seenType = type;
        return answer;
    };
    struct Case {
        int button, yesNoCancel;
    } cases[] = {{IDYES, 1}, {IDNO, 0}, {IDCANCEL, -1}};
    for (const Case& c : cases) {
        answer = c.button;
        EXPECT_EQ(AskYesNoCancel("Save changes?", "Panoglide"), c.yesNoCancel);
        EXPECT_EQ(seenType, UINT(MB_YESNOCANCEL));
    }
    answer = IDYES;
    // The two-button question returns a plain yes or no and must ask for a box without Cancel.
    EXPECT_TRUE(AskYesNo("Delete all keys?", ""));
    EXPECT_EQ(seenType, UINT(MB_YESNO));
    answer = IDNO;
    EXPECT_FALSE(AskYesNo("Delete all keys?", ""));
    PlatformDialogSeams().question = nullptr;
}

}  // namespace
