// WindowObject and the process-wide window helpers of the platform layer.
#include <cstdio>
#include <cstdlib>

#include "CrossPlatform.h"
#include "UserFeedback.h"

DWORD WindowStyleFor(int flags) {
    DWORD style = 0;
    if (flags & kThinBorder) style |= WS_BORDER;
    if (flags & kPopup) style |= WS_POPUP;
    if (flags & kSizingBorder) style |= WS_THICKFRAME;
    if (flags & kCaption) style |= WS_CAPTION;
    if (flags & kSystemMenu) style |= WS_SYSMENU;
    if (flags & kHorizontalScroll) style |= WS_HSCROLL;
    if (flags & kVerticalScroll) style |= WS_VSCROLL;
    if (flags & kOverlapped) style |= WS_OVERLAPPEDWINDOW;
    // WS_OVERLAPPEDWINDOW contains the minimise box, which is masked out here. The flags are only
    // ever added together, so giving kOverlapped as well brings the box back.
    if (flags & kOverlappedNoMinimise) style |= WS_OVERLAPPEDWINDOW & ~WS_MINIMIZEBOX;
    return style;
}

int WindowObject::HandleMessage(UINT, WPARAM, LPARAM) { return 1; }

void WindowObject::Paint() {}

WindowObject::~WindowObject() {
    if (window_) Destroy();
}

// Registers a window class of its own, then creates the window with zero size and without
// WS_VISIBLE, so Move and Show must follow before anything can be seen. On failure no class stays
// registered and className_ is empty.
bool WindowObject::Create(WindowObject* owner, int styleFlags, WNDPROC windowProcedure) {
    owner_ = owner;
    HINSTANCE instance = ResourceInstance();
    WNDCLASSA wc = {};
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = windowProcedure ? windowProcedure : DefWindowProcA;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(PlatformResourceNumber() ? PlatformResourceNumber() : 101));
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    // One class per window: a name already taken (by another instance of the module, say)
    // just draws another number.
    bool registered = false;
    for (int attempt = 0; attempt < 32 && !registered; ++attempt) {
        // Two draws make one number, the first shifted above the 15 bits of the second: 2 and 5
        // give 2 * 32768 + 5 = "Win65541". With rand() at most 32767 the result stays within a
        // 32-bit long.
        std::snprintf(className_, sizeof className_, "Win%ld", static_cast<long>(std::rand()) * 32768L + std::rand());
        wc.lpszClassName = className_;
        registered = RegisterClassA(&wc) != 0;
    }
    if (!registered) {
        // An empty name means that no class is registered; Destroy relies on this.
        className_[0] = '\0';
        return false;
    }
    // Messages sent during creation, such as WM_CREATE, arrive before window_ holds the new handle
    // and before the window is in the list.
    window_ = CreateWindowExA(0, className_, "", WindowStyleFor(styleFlags), 0, 0, 0, 0,
                              owner ? owner->Handle() : nullptr, nullptr, instance, nullptr);
    if (!window_) {
        UnregisterClassA(className_, instance);
        className_[0] = '\0';
        return false;
    }
    AddToWindowList(window_);
    return true;
}

// Can be called repeatedly, since each part is skipped once its member is cleared. The window has
// to go before its class, because a class with a living window cannot be unregistered.
void WindowObject::Destroy() {
    if (window_) {
        RemoveFromWindowList(window_);
        HWND window = window_;
        // Cleared before DestroyWindow so that messages sent during destruction find the object
        // already without a window.
        window_ = nullptr;
        DestroyWindow(window);
    }
    if (className_[0]) {
        UnregisterClassA(className_, ResourceInstance());
        className_[0] = '\0';
    }
}

// Takes edges, while MoveWindow wants a size: 10, 10, 110, 60 becomes a window of 100 by 50 at 10,
// 10.
void WindowObject::Move(int left, int top, int right, int bottom, bool redraw) {
    if (window_) MoveWindow(window_, left, top, right - left, bottom - top, redraw);
}

void WindowObject::Move(const Rect& r, bool redraw) { Move(r.left, r.top, r.right, r.bottom, redraw); }

void WindowObject::PlaceAbove(WindowObject* other, bool show) {
    if (!window_) return;
    // SetWindowPos places the window directly behind the one given here, so `other` ends up just
    // in front of it. Without `other` the window becomes topmost.
    HWND after = other ? other->Handle() : HWND_TOPMOST;
    // Position, size and activation stay as they are; with `show` false the visibility does too.
    SetWindowPos(window_, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | (show ? SWP_SHOWWINDOW : 0));
}

void WindowObject::Show(int mode) {
    if (!window_) return;
    switch (mode) {
        case 0: ShowWindow(window_, SW_HIDE); break;
        case 1: ShowWindow(window_, SW_SHOW); break;
        case 2: ShowWindow(window_, SW_MAXIMIZE); break;
        default: break;
    }
}

void WindowObject::SetTitle(const char* text) {
    if (window_) SetWindowTextA(window_, text ? text : "");
}

// Also returns false for an empty client area, as a minimised window has, so on success width and
// height are at least 1. On failure *rect is left unchanged.
bool WindowObject::GetClientRect(Rect* rect) const {
    RECT r;
    if (!window_ || !::GetClientRect(window_, &r) || r.right <= r.left || r.bottom <= r.top) return false;
    *rect = {r.left, r.top, r.right, r.bottom};
    return true;
}

// Screen coordinates of the whole window including its frame; unlike GetClientRect, an empty
// rectangle is not refused.
bool WindowObject::GetWindowRect(Rect* rect) const {
    RECT r;
    if (!window_ || !::GetWindowRect(window_, &r)) return false;
    *rect = {r.left, r.top, r.right, r.bottom};
    return true;
}

void WindowObject::SetScrollRanges(int horizontalMax, int verticalMax, int horizontalPage, int verticalPage,
                                   bool redraw) {
    if (!window_) return;
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    // SIF_POS with nPos left at 0 sends both bars back to the start. The maximum is inclusive and
    // the page takes up part of the range: 0 to 99 with a page of 20 lets the position reach 80.
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMax = horizontalMax;
    si.nPage = static_cast<UINT>(horizontalPage);
    SetScrollInfo(window_, SB_HORZ, &si, redraw);
    si.nMax = verticalMax;
    si.nPage = static_cast<UINT>(verticalPage);
    SetScrollInfo(window_, SB_VERT, &si, redraw);
}

void WindowObject::ShowScrollBars(bool horizontal, bool vertical) {
    if (!window_) return;
    ShowScrollBar(window_, SB_HORZ, horizontal);
    ShowScrollBar(window_, SB_VERT, vertical);
}

void WindowObject::SetHorizontalScrollPosition(int position, bool redraw) {
    if (window_) SetScrollPos(window_, SB_HORZ, position, redraw);
}

int WindowObject::GetHorizontalScrollPosition() const { return window_ ? GetScrollPos(window_, SB_HORZ) : 0; }

int WindowObject::GetVerticalScrollPosition() const { return window_ ? GetScrollPos(window_, SB_VERT) : 0; }

// Moves only the scroll box; the contents are not shifted or repainted here, so the caller reads
// the new position and redraws. `step` applies to the arrow buttons.
void WindowObject::HandleScroll(UINT message, WPARAM wparam, int step) {
    if (!window_ || (message != WM_HSCROLL && message != WM_VSCROLL)) return;
    const int bar = message == WM_HSCROLL ? SB_HORZ : SB_VERT;
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    if (!GetScrollInfo(window_, bar, &si)) return;
    RECT client = {};
    ::GetClientRect(window_, &client);
    // A page is the visible client width or height, not the page size given to SetScrollRanges.
    const int page = bar == SB_HORZ ? client.right - client.left : client.bottom - client.top;
    int position = si.nPos;
    // The left and right codes of a horizontal bar have the same values as the up and down ones,
    // so one switch serves both bars.
    switch (LOWORD(wparam)) {
        case SB_LINEUP: position -= step; break;
        case SB_LINEDOWN: position += step; break;
        case SB_PAGEUP: position -= page; break;
        case SB_PAGEDOWN: position += page; break;
        // The 32-bit tracking position: the message's own is cut to 16 bits.
        case SB_THUMBTRACK: position = si.nTrackPos; break;
        default: return;
    }
    // The position may have left the range, and SetScrollPos limits it: 5 minus a page of 20 gives
    // -15, which becomes 0.
    SetScrollPos(window_, bar, position, TRUE);
}

int MenuBarHeight() { return GetSystemMetrics(SM_CYMENU); }
int CaptionHeight() { return GetSystemMetrics(SM_CYCAPTION); }
int ScrollArrowWidth() { return GetSystemMetrics(SM_CXHSCROLL); }

// Queues the message and returns without waiting for it to be handled; false means it was not
// queued.
bool PostToWindow(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    return PostMessageA(window, message, wparam, lparam) != 0;
}

// The top bit says the key is down; the lowest bit, the toggle state of keys such as Caps Lock, is
// masked out.
bool IsKeyDown(int virtualKey) { return (GetKeyState(virtualKey) & 0x8000) != 0; }

void Beep() { SoundMessageBeep(); }
