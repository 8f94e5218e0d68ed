/*
 * Runs the show editor's main window from opening to closing. RunShowEditor opens the window, runs
 * the message loop and closes it again; in between, MainWindowProcedure passes each message to
 * HandleMessage and then to the default procedure. Commands, keys and clicks work on the one show
 * the window refers to. EndEditor only posts the quit message and raises ending_, so the window
 * object outlives the handler that ended it. The status panel is laid out from the bottom of the
 * client area, and drawing it also places the OK button.
 */
#include "Main.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "Doc.h"
#include "MainCommands.h"
#include "OptionDialogs.h"
#include "Settings.h"
#include "Stage.h"
#include "TimeLine.h"
#include "View.h"

namespace {

// Set before the window is created and cleared by the destructor. While it is set, OpenMainWindow
// refuses a second editor.
MainWindow* gMainWindow = nullptr;

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr int kTextureSide = 128;
constexpr int kTransparent = 1;
constexpr int kOpaque = 2;

// The first paint comes before the stage is opened, so full scale stands in for a missing stage.
double StageScale() { return gStageSlot ? gStageSlot->Scale() : 1.0; }

}  // namespace

MainWindow* TheMainWindow() { return gMainWindow; }

LRESULT CALLBACK MainWindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // No exception may leave a window procedure.
    try {
        if (gMainWindow) gMainWindow->HandleMessage(message, wparam, lparam);
    } catch (...) {
    }
    // This runs whatever HandleMessage returned, even after an exception. Windows relies on it
    // here: the default procedure validates the painted area after WM_PAINT and destroys the
    // window after WM_CLOSE.
    return DefWindowProcA(window, message, wparam, lparam);
}

// Each slot is cleared only if it still refers to this window, so another owner's entry is left
// alone.
MainWindow::~MainWindow() {
    if (gMainWindowSlot == this) gMainWindowSlot = nullptr;
    if (gMainWindow == this) gMainWindow = nullptr;
    if (DialogOwner() == this) SetDialogOwner(nullptr);
}

// On false the caller deletes the object, as OpenMainWindow does.
bool MainWindow::Create() {
    if (!WindowObject::Create(nullptr, kOverlappedNoMinimise, MainWindowProcedure)) return false;
    Move(0, 0, 640, 480, false);
    SetTitle(static_cast<const char*>(nullptr));
    BuildMenus();
    ok_.SetBitmaps(kOkNormalBitmap, kOkPressedBitmap, 0, 0);
    Show(2);
    SetDialogOwner(this);
    // Paint now, so that the status panel (and the OK button's place) is there before any
    // message is handled.
    UpdateWindow(window_);
    // The viewer lays itself out from the stage's working key, the timeline hugs the stage.
    if (!OpenStageWindow(*this, show_) || !OpenTimelineWindow(*this, show_) || !OpenViewerWindow(*this, show_)) {
        // The test stops at the first window that fails to open, so the close calls also run for
        // windows that were not opened.
        CloseEditorWindows();
        return false;
    }
    return true;
}

// This reverses the order of opening, so the stage, on which the other two base their layout, goes
// last.
void MainWindow::CloseEditorWindows() {
    CloseViewerWindow();
    CloseTimelineWindow();
    CloseStageWindow();
}

// The menu table is flat: an entry that names a menu starts that menu and then adds its own item
// too. Entries with a negative command have no state to look up and get flags 0.
void MainWindow::BuildMenus() {
    CreateMenuBar(this);
    for (size_t i = 0; i < kMainMenuCount; ++i) {
        const MenuItem& item = kMainMenu[i];
        if (item.menu) AddMenu(item.menu, 0);
        AddItem(item.command, item.text, item.command < 0 ? 0 : InitialItemFlags(item.command));
        // A show record read with the editor open is never rescaled; the check mark still
        // shows the setting.
        if (item.command == kCmdAutoRescale) show_.RescaleShow = false;
    }
    // Windows does not redraw a menu bar by itself when its menus change after the window exists.
    DrawMenuBar(window_);
}

// The object itself stays alive; CloseMainWindow deletes it afterwards.
void MainWindow::Destroy() {
    WriteSettingsFile();
    CloseEditorWindows();
    SetDialogOwner(nullptr);
    // The menu bar goes with the window.
    WindowObject::Destroy();
}

// MainWindowProcedure ignores the returned value, so returning 1 does not keep a message from the
// default procedure.
int MainWindow::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    // Once the editor is ending, input still queued behind the quit message changes nothing.
    const bool input = message == WM_COMMAND || message == WM_KEYDOWN || message == WM_CHAR ||
                       message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_CLOSE;
    if (ending_ && input) return 1;
    switch (message) {
        // The close box applies, just as the OK button does; it does not discard.
        case WM_CLOSE: EndEditor(kEditorApply); return 1;
        case WM_PAINT: Paint(); return 1;
        case WM_SIZE:
        case WM_MOVE:
            // The stage and the timeline lay themselves out around the main window.
            if (gStageSlot) gStageSlot->PostOwnerMessage(message, wparam, lparam);
            if (gTimelineSlot) gTimelineSlot->PostOwnerMessage(message, wparam, lparam);
            return 0;
        case WM_MOUSEMOVE: SetCursorShape(1); return 1;
        case WM_COMMAND: ExecuteCommand(LOWORD(wparam), show_, *this); return 1;
        case WM_LBUTTONDOWN:
            TakeWindowSurface(window_);
            // The casts to short keep the sign of the coordinates: a low word of 0xFFFB is -5, not
            // 65531.
            ok_.Press(static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam)), ImageButton::kPressed);
            ReleaseWindowSurface(window_);
            return 1;
        case WM_LBUTTONUP:
            // The timeline and the stage end their drags first, before LeftButtonUp can end the
            // editor or change the stage's scale.
            if (gTimelineSlot) gTimelineSlot->HandleOwnerMessage(kEndDragMessage, wparam, lparam);
            if (gStageSlot) gStageSlot->HandleOwnerMessage(kEndDragMessage, wparam, lparam);
            LeftButtonUp(static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam)));
            return 1;
        // The flag tells HandleKey whether it gets a virtual key code (false) or a character
        // (true); the two number ranges overlap.
        case WM_KEYDOWN: HandleKey(static_cast<int>(wparam), false, show_, *this); return 1;
        case WM_CHAR: HandleKey(static_cast<int>(wparam), true, show_, *this); return 1;
        default: return 1;
    }
}

// The release is tested against the OK button and then, even after a hit, against the zoom
// buttons. The surface is given back before either result is acted on, because DrawStatus takes it
// again.
void MainWindow::LeftButtonUp(int x, int y) {
    TakeWindowSurface(window_);
    const bool ok = ok_.Press(x, y, ImageButton::kNormal);
    ReleaseWindowSurface(window_);
    if (ok) EndEditor(kEditorApply);
    Rect client;
    if (!GetClientRect(&client)) return;
    double scale = 1.0;
    if (!ZoomButtonScale(x, y, client.bottom, StageScale(), &scale)) return;
    // The stage reads the setting when it is created, so it is kept even without a stage.
    if (gStageSlot) gStageSlot->SetScale(scale);
    SetSettingInt("StageScale", StageScalePercent(scale));
    if (gStageSlot) gStageSlot->Repaint();
    DrawStatus(show_.workingKey);  // the radio circles show the new scale
}

void MainWindow::Paint() {
    Rect client;
    if (!GetClientRect(&client)) return;
    TakeWindowSurface(window_);
    // Tiles are not trimmed at the right and bottom edges: a client area 700 wide takes six
    // columns, which reach 768.
    for (int y = client.top; y < client.bottom; y += kTextureSide)
        for (int x = client.left; x < client.right; x += kTextureSide)
            DrawBitmapResource(Rect{x, y, x + kTextureSide, y + kTextureSide}, kTextureBitmap, SRCCOPY);
    // The surface is already taken here, so this calls DrawStatusPanel and not DrawStatus, which
    // would take it a second time.
    DrawStatusPanel(show_.workingKey);
    ReleaseWindowSurface(window_);
}

void MainWindow::DrawStatus(const KeyFrame& key) {
    TakeWindowSurface(window_);
    DrawStatusPanel(key);
    ReleaseWindowSurface(window_);
}

// The caller must hold the window's surface. Vertical positions count up from the client area's
// bottom edge, so the panel stays in the lower left corner at any window size.
void MainWindow::DrawStatusPanel(const KeyFrame& key) {
    Rect c;
    if (!GetClientRect(&c)) return;
    SelectFont(kFont10, -1, kTransparent);
    // A fresh texture tile wipes the old circles and camera readouts, since text drawn with a
    // transparent background would otherwise pile up.
    DrawBitmapResource(Rect{c.left, c.bottom - kTextureSide, c.left + kTextureSide, c.bottom}, kTextureBitmap, SRCCOPY);

    static const char* const kLabels[] = {"100%", "50%", "25%", "10%"};
    const double scale = StageScale();
    for (int row = 0; row < 4; ++row) {
        // Circles are 9 pixels high at a pitch of 10. With a bottom edge of 480 the first spans
        // 398 to 407 and the last 428 to 437. ZoomButtonScale must agree with these places, or
        // clicks miss the circles.
        const Rect circle{c.left + 10, c.bottom - 82 + 10 * row, c.left + 19, c.bottom - 73 + 10 * row};
        RadioCircle(kBlack, circle, ZoomRowSelected(row, scale));
        DrawText(kBlack, kLabels[row], circle.left + 13, circle.top - 1, 0);
    }

    char pos[64], wid[64], rot[64];
    FormatCameraReadouts(key, pos, wid, rot);
    DrawText(kBlack, pos, c.left + 10, c.bottom - 39, 0);
    DrawText(kBlack, wid, c.left + 10, c.bottom - 29, 0);
    DrawText(kBlack, rot, c.left + 10, c.bottom - 19, 0);

    // The place is set anew with each drawing, so the button follows the bottom edge after a
    // resize.
    ok_.SetRect(Rect{c.left + 57, c.bottom - 70, c.left + 75, c.bottom - 52});

    char line[400];
    FormatStatusLine(show_, line, sizeof line);
    DrawText(kBlack, line, c.right / 2, c.bottom - 13, 6);

    // Undoes the font and transparent mode chosen above before the surface is given back.
    SelectFont(kNoFont, -1, kOpaque);
}

void MainWindow::SetTitle() { SetTitle(show_.showFile.path); }

// A null path counts as empty, and a longer one is cut to 256 characters before the title is
// formatted.
void MainWindow::SetTitle(const char* showPath) {
    char path[257] = {};
    if (showPath) std::snprintf(path, sizeof path, "%.256s", showPath);
    char title[300];
    FormatTitle(path, title, sizeof title);
    WindowObject::SetTitle(title);
}

void MainWindow::UpdateEditMenu() { ::UpdateEditMenu(show_, *this); }

// The leading :: picks the free function of the same name. Without it the method would call itself
// without end; the same holds for the similar forwarders below.
bool MainWindow::AskYesNo(const char* text, const char* title) { return ::AskYesNo(text, title); }

int MainWindow::AskYesNoCancel(const char* text, const char* title) { return ::AskYesNoCancel(text, title); }

bool MainWindow::AskOpenFile(FileRef* result, char* filter, const char* defaultExtension, const FileRef* initial) {
    return ::AskOpenFile(window_, result, filter, defaultExtension, initial);
}

bool MainWindow::AskSaveFile(FileRef* result, char* filter, const char* defaultExtension, const FileRef* initial) {
    return ::AskSaveFile(window_, result, filter, defaultExtension, initial);
}

void MainWindow::CheckItem(int command, bool checked) { ::CheckItem(command, checked); }

void MainWindow::SetItemState(int command, int flags) { ::SetItemState(command, flags); }

void MainWindow::RepaintMain() {
    // The check matters because Windows takes a null handle to mean all windows. No erase is asked
    // for, as Paint covers the whole client area with texture.
    if (window_) InvalidateRect(window_, nullptr, FALSE);
}

void MainWindow::EndEditor(int result) {
    // The loop ends on the quit message; its wparam is the editor's result. It goes to the
    // thread's queue in order with what is already there: the close box destroys the window
    // right after this, and messages of a destroyed window are dropped.
    PostThreadMessageA(GetCurrentThreadId(), WM_QUIT, static_cast<WPARAM>(result), 0);
    ending_ = true;
}

void MainWindow::OpenHelp(const char* helpFile) { ::OpenHelp(this, helpFile); }

// Other commands are ignored. AdvancedOptions may post kCmdViewerAspect to this window, which then
// arrives as an ordinary WM_COMMAND after the first form has closed.
void MainWindow::OpenOptionDialog(int command) {
    switch (command) {
        case kCmdPrepPicture: PrepPictures(show_, *this); break;
        case kCmdAdvancedOptions: AdvancedOptions(show_, *this); break;
        case kCmdViewerAspect: ViewerAspect(show_, *this); break;
        default: break;
    }
}

MainWindow* OpenMainWindow(CDoc& show) {
    if (gMainWindow) return nullptr;  // one editor at a time
    MainWindow* window = new (std::nothrow) MainWindow(show);
    if (!window) return nullptr;
    // Both slots are filled before Create, because creation already sends messages and paints
    // once, and the window procedure finds the object only through gMainWindow. If Create fails,
    // the destructor empties them again.
    gMainWindow = window;
    gMainWindowSlot = window;
    if (!window->Create()) {
        delete window;
        return nullptr;
    }
    return window;
}

int RunMainWindow() { return RunEditorLoop(true); }

// Does nothing without an open window. Destroy must come before the delete, since the destructor
// only clears the slots and neither saves settings nor closes the other editor windows.
void CloseMainWindow() {
    if (!gMainWindow) return;
    gMainWindow->Destroy();
    delete gMainWindow;  // clears the slots
}

// It also returns -1 when an editor is already open, and leaves that one running because
// CloseMainWindow is not reached.
int RunShowEditor(CDoc& show) {
    if (!OpenMainWindow(show)) return -1;
    const int result = RunMainWindow();
    CloseMainWindow();
    return result;
}
