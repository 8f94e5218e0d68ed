// The viewer window: creation and placement, layout, activation, the mouse and the keys,
// and its opening and closing with the editor.
#include "View.h"

#include <new>
#include <optional>
#include <string>

#include "Doc.h"
#include "Settings.h"
#include "TimeCode.h"

namespace {

ViewerWindow* gViewer = nullptr;

constexpr int kViewerStyle = kPopup | kSizingBorder | kCaption;
constexpr int kShiftKey = 16;

// A saved value, or nothing when the settings do not have the key.
std::optional<int> SavedInt(const char* key) {
    char text[64] = {};
    GetSettingText(key, "", text, 63);
    if (!text[0]) return std::nullopt;
    return GetSettingInt(key, 0);
}

int ClientX(LPARAM lparam) { return static_cast<short>(LOWORD(lparam)); }
int ClientY(LPARAM lparam) { return static_cast<short>(HIWORD(lparam)); }

}  // namespace

ViewerWindow* TheViewerWindow() { return gViewer; }

LRESULT CALLBACK ViewerWindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // No exception may leave a window procedure.
    try {
        if (gViewer) gViewer->HandleMessage(message, wparam, lparam);
    } catch (...) {
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

ViewerWindow::ViewerWindow(CDoc& show) : show_(show) {
    ObserveShow(show);
    buttons_[kPlayBackwardsButton].SetBitmaps(kPlayBackwardsBitmaps[0], kPlayBackwardsBitmaps[1],
                                              kPlayBackwardsBitmaps[2], 0);
    buttons_[kStopButton].SetBitmaps(kStopBitmaps[0], kStopBitmaps[1], kStopBitmaps[2], 0);
    buttons_[kPlayButton].SetBitmaps(kPlayBitmaps[0], kPlayBitmaps[1], kPlayBitmaps[2], 0);
    buttons_[kAddKeyButton].SetBitmaps(kAddKeyBitmaps[0], kAddKeyBitmaps[1], kAddKeyBitmaps[2], 0);
}

ViewerWindow::~ViewerWindow() {
    if (window_ && TopmostEditorWindow() == window_) SetTopmostEditorWindow(nullptr);
    if (gViewerSlot == this) gViewerSlot = nullptr;
    if (gViewer == this) gViewer = nullptr;
    Destroy();
}

bool ViewerWindow::Create(WindowObject& mainWindow) {
    showTvSafe_ = GetSettingInt("ShowTVSafe", 0) != 0;
    dualScreen_ = GetSettingInt("DualScreenViewer", 0) != 0;
    ticksPerFrame_ = TicksPerFrame(CounterFrequency(), show_.frameRate);
    ViewerSettings saved;
    saved.top = SavedInt("ViewerTop");
    saved.left = SavedInt("ViewerLeft");
    saved.width = SavedInt("ViewerWidth");
    saved.dualScreen = dualScreen_;
    if (!WindowObject::Create(&mainWindow, kViewerStyle, ViewerWindowProcedure)) return false;

    Rect main;
    mainWindow.GetWindowRect(&main);
    Move(PlaceViewer(main, saved), false);
    // From here on every move lays the window out and saves its place.
    placed_ = true;
    PlaceAbove(nullptr, false);
    SetTopmostEditorWindow(window_);
    SetTitle("Viewer");
    gViewerSlot = this;

    // Laid out at another aspect first, so that the real one always changes the height and
    // the window is drawn afresh at it.
    WindowObject::Show(0);
    const float aspect = show_.aspect;
    show_.aspect = 0.5f;
    Layout();
    show_.aspect = aspect;
    Layout();
    WindowObject::Show(1);
    return true;
}

void ViewerWindow::Layout() {
    Rect r;
    if (!placed_ || layingOut_ || !GetWindowRect(&r)) return;
    // Moving the window sends the move and size messages that lay it out again.
    layingOut_ = true;
    const int width = r.right - r.left;
    Move(r.left, r.top, r.right, r.top + ViewerHeight(width, show_.aspect, CaptionHeight()), true);
    layingOut_ = false;
    if (!GetWindowRect(&r)) return;
    SetSettingInt("ViewerTop", r.top);
    SetSettingInt("ViewerLeft", r.left);
    SetSettingInt("ViewerWidth", r.right - r.left);
}

void ViewerWindow::Show(bool show) { WindowObject::Show(show ? 1 : 0); }

bool ViewerWindow::ClientSize(int* width, int* height) const {
    Rect c;
    if (!GetClientRect(&c)) return false;
    *width = c.right - c.left;
    *height = c.bottom - c.top;
    return true;
}

int ViewerWindow::ClientBottom() const {
    Rect c;
    return GetClientRect(&c) ? c.bottom : 0;
}

int ViewerWindow::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_PAINT: Paint(); return 1;
        case WM_MOVE:
        case WM_SIZE:
            // Laid out again once the change is over, not inside it: a window manager that sizes
            // the frame keeps its own size against a request made while it reports the change,
            // and the frame and the layout would then disagree (the button bar cut off).
            if (!layingOut_ && window_) PostMessageA(window_, kRelayoutMessage, 0, 0);
            return 0;
        case kRelayoutMessage: Layout(); return 1;
        case WM_SIZING: {
            // A drag of the sizing border keeps the height that belongs to the width.
            auto* r = reinterpret_cast<RECT*>(lparam);
            if (r && placed_) {
                const Rect kept = ViewerSizingRect({r->left, r->top, r->right, r->bottom}, static_cast<int>(wparam),
                                                   show_.aspect, CaptionHeight());
                *r = RECT{kept.left, kept.top, kept.right, kept.bottom};
            }
            return 1;
        }
        case WM_GETMINMAXINFO: {
            // The narrowest viewer is 80 pixels wide, below the system's own limit for windows
            // with a caption.
            auto* limits = reinterpret_cast<MINMAXINFO*>(lparam);
            if (limits) limits->ptMinTrackSize.x = kViewerMinWidth;
            return 1;
        }
        case WM_ACTIVATEAPP: WindowObject::Show(wparam ? 1 : 0); return 1;
        case WM_MOUSEMOVE: SetCursorShape(1); return 1;
        case WM_LBUTTONDOWN: LeftButtonDown(ClientX(lparam), ClientY(lparam)); return 1;
        case WM_LBUTTONUP: LeftButtonUp(wparam, lparam); return 1;
        case WM_LBUTTONDBLCLK: DoubleClick(ClientX(lparam), ClientY(lparam)); return 1;
        case WM_KEYDOWN:
        case WM_CHAR:
            // The main window reads the keys of all the editor's windows.
            if (!(message == WM_KEYDOWN && wparam == kShiftKey) && owner_)
                owner_->HandleMessage(message, wparam, lparam);
            return 1;
        case WM_CLOSE:
            // As the main window's close request: the editor ends and applies the changes.
            if (owner_)
                owner_->HandleMessage(WM_CLOSE, 0, 0);
            else
                PostQuitMessage(0);
            return 1;
        case WM_DESTROY:
            // Destroyed by the close request rather than by Destroy: forget the handle.
            if (window_) {
                if (TopmostEditorWindow() == window_) SetTopmostEditorWindow(nullptr);
                RemoveFromWindowList(window_);
                window_ = nullptr;
            }
            return 1;
        default: return 1;
    }
}

void ViewerWindow::LeftButtonDown(int x, int y) {
    TakeWindowSurface(window_);
    for (ImageButton& button : buttons_) button.Press(x, y, ImageButton::kPressed);
    ReleaseWindowSurface(window_);
}

void ViewerWindow::LeftButtonUp(WPARAM wparam, LPARAM lparam) {
    // A drag that started in the timeline or the stage ends wherever the button comes up.
    if (gTimelineSlot) gTimelineSlot->HandleOwnerMessage(kEndDragMessage, wparam, lparam);
    if (gStageSlot) gStageSlot->HandleOwnerMessage(kEndDragMessage, wparam, lparam);
    const int x = ClientX(lparam), y = ClientY(lparam);
    for (int b = kPlayBackwardsButton; b <= kAddKeyButton; ++b) {
        TakeWindowSurface(window_);
        const bool hit = buttons_[b].Press(x, y, ImageButton::kNormal);
        ReleaseWindowSurface(window_);
        if (!hit) continue;
        switch (b) {
            case kPlayBackwardsButton: Play(-1); break;
            case kStopButton: Play(0); break;
            case kPlayButton: Play(1); break;
            case kAddKeyButton: AddKeyAtCurrentTime(show_); break;
            default: break;
        }
    }
}

void ViewerWindow::DoubleClick(int x, int y) {
    const Rect r = TimecodeRect(ClientBottom());
    if (x < r.left || x >= r.right || y < r.top || y >= r.bottom) return;
    char text[kAskTextSize] = {};
    const std::string now = Format(show_.currentTime, false, show_.frameRate);
    now.copy(text, kAskTextSize - 1);
    AskText(text, "Timecode", "Type Timecode", "");
    show_.currentTime = Parse(text, show_.currentTime, show_.frameRate);
    show_.GoToTime(show_.currentTime, true);
}

bool OpenViewerWindow(WindowObject& mainWindow, CDoc& show) {
    if (gViewer) return false;  // one viewer at a time
    ViewerWindow* viewer = new (std::nothrow) ViewerWindow(show);
    if (!viewer) return false;
    gViewer = viewer;
    if (!viewer->Create(mainWindow)) {
        delete viewer;
        return false;
    }
    return true;
}

void CloseViewerWindow() {
    delete gViewer;  // clears the slot and destroys the window
}
