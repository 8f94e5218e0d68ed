// WindowObject and the process-wide window helpers of the platform layer.
#include <cstdio>
#include <cstdlib>

#include "UserFeedback.h"
#include "Win32Layer.h"

namespace {

// Each window has a class of its own; the class's atom finds the editor's procedure for it.
struct ClassProcedure {
    // Zero marks a free slot; a registered class has a non-zero atom.
    ATOM atom;
    WindowProcedure procedure;
};
ClassProcedure gProcedures[kWindowListSize] = {};

WindowProcedure ProcedureOf(HWND window) {
    // A failed query gives 0, which would match the free slots, hence the extra test of the atom
    // below.
    const ATOM atom = static_cast<ATOM>(GetClassWord(window, GCW_ATOM));
    for (const ClassProcedure& p : gProcedures)
        if (p.atom == atom && atom) return p.procedure;
    return nullptr;
}

// Takes the first free slot. When none is left nothing is kept, and windows of that class get only
// the default handling.
void KeepProcedure(ATOM atom, WindowProcedure procedure) {
    for (ClassProcedure& p : gProcedures)
        if (!p.atom) {
            p = {atom, procedure};
            return;
        }
}

// Atom 0, which ClassAtom gives for an unknown class, touches only slots that are already empty.
void ForgetProcedure(ATOM atom) {
    for (ClassProcedure& p : gProcedures)
        if (p.atom == atom) p = {};
}

// The atom of a class this module registered, 0 when there is none.
ATOM ClassAtom(HINSTANCE instance, const char* className) {
    WNDCLASSEXA wc = {};
    // Windows requires the structure's size to be filled in before the query.
    wc.cbSize = sizeof wc;
    return static_cast<ATOM>(GetClassInfoExA(instance, className, &wc));
}

// The procedure of every editor class: the window's own, then the default handling,
// whatever the window's own did (a close request also destroys the window).
LRESULT CALLBACK LayerProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (WindowProcedure own = ProcedureOf(window)) own(FromHwnd(window), message, wparam, lparam);
    return DefWindowProcA(window, message, wparam, lparam);
}

}  // namespace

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
    // Bits are only ever added, so this leaves out the minimise box only if kOverlapped is not set
    // as well.
    if (flags & kOverlappedNoMinimise) style |= WS_OVERLAPPEDWINDOW & ~WS_MINIMIZEBOX;
    return style;
}

int WindowObject::HandleMessage(MessageId, MessageWord, MessageLong) { return 1; }

void WindowObject::Paint() {}

WindowObject::~WindowObject() {
    // A failed Create has already removed its own class, so without a window there is nothing to
    // undo.
    if (window_) Destroy();
}

bool WindowObject::Create(WindowObject* owner, int styleFlags, WindowProcedure windowProcedure) {
    owner_ = owner;
    HINSTANCE instance = ToInstance(ResourceInstance());
    WNDCLASSA wc = {};
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    // Without a procedure the class goes straight to the default handling and takes no slot in
    // gProcedures.
    wc.lpfnWndProc = windowProcedure ? LayerProcedure : DefWindowProcA;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(PlatformResourceNumber() ? PlatformResourceNumber() : 101));
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    // One class per window: a name already taken (by another instance of the module, say)
    // just draws another number.
    ATOM atom = 0;
    for (int attempt = 0; attempt < 32 && !atom; ++attempt) {
        // Two random numbers make one wider number: 2 and 5 give 2 * 32768 + 5 = 65541, so the
        // name is "Win65541". RegisterClassA returns 0 for a name already taken, which leads to
        // the next attempt.
        std::snprintf(className_, sizeof className_, "Win%ld", static_cast<long>(std::rand()) * 32768L + std::rand());
        wc.lpszClassName = className_;
        atom = RegisterClassA(&wc);
    }
    const bool registered = atom != 0;
    // Must come before CreateWindowExA, which sends the first messages before it returns;
    // LayerProcedure already looks the procedure up for those. At that time window_ is not set
    // yet.
    if (registered && windowProcedure) KeepProcedure(atom, windowProcedure);
    if (!registered) {
        className_[0] = '\0';
        return false;
    }
    // The window starts with no size; Move gives it its place.
    window_ = FromHwnd(CreateWindowExA(0, className_, "", WindowStyleFor(styleFlags), 0, 0, 0, 0,
                                       owner ? ToHwnd(owner->Handle()) : nullptr, nullptr, instance, nullptr));
    if (!window_) {
        UnregisterClassA(className_, instance);
        ForgetProcedure(atom);
        // An empty name tells Destroy that no class is left to unregister.
        className_[0] = '\0';
        return false;
    }
    AddToWindowList(window_);
    return true;
}

void WindowObject::Destroy() {
    if (window_) {
        RemoveFromWindowList(window_);
        HWND window = ToHwnd(window_);
        // Cleared before DestroyWindow, which calls the window's procedure while it runs: a nested
        // Destroy then finds no window to destroy a second time.
        window_ = nullptr;
        DestroyWindow(window);
    }
    if (className_[0]) {
        HINSTANCE instance = ToInstance(ResourceInstance());
        // The atom is found by the class name, so this must happen while the class is still
        // registered. The window has to be gone by then too, because Windows does not unregister a
        // class with a living window. The emptied name makes a second Destroy do nothing.
        ForgetProcedure(ClassAtom(instance, className_));
        UnregisterClassA(className_, instance);
        className_[0] = '\0';
    }
}

void WindowObject::Move(int left, int top, int right, int bottom, bool redraw) {
    // Takes edges, while MoveWindow wants a size: 10, 20, 110, 70 gives a window of 100 by 50 at
    // (10, 20).
    if (window_) MoveWindow(ToHwnd(window_), left, top, right - left, bottom - top, redraw);
}

void WindowObject::Move(const Rect& r, bool redraw) { Move(r.left, r.top, r.right, r.bottom, redraw); }

void WindowObject::PlaceAbove(WindowObject* other, bool show) {
    if (!window_) return;
    // Without another window, this one joins the topmost group, which stays above ordinary windows
    // even when it is not active.
    HWND after = other ? ToHwnd(other->Handle()) : HWND_TOPMOST;
    SetWindowPos(ToHwnd(window_), after, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | (show ? SWP_SHOWWINDOW : 0));
}

void WindowObject::Show(int mode) {
    if (!window_) return;
    switch (mode) {
        case 0: ShowWindow(ToHwnd(window_), SW_HIDE); break;
        case 1: ShowWindow(ToHwnd(window_), SW_SHOW); break;
        case 2: ShowWindow(ToHwnd(window_), SW_MAXIMIZE); break;
        default: break;
    }
}

void WindowObject::SetTitle(const char* text) {
    if (window_) SetWindowTextA(ToHwnd(window_), text ? text : "");
}

bool WindowObject::GetClientRect(Rect* rect) const {
    RECT r;
    // An empty client area, as in a minimised window, also counts as failure, so after true both
    // sides are at least 1. On false the caller's rectangle is left unchanged.
    if (!window_ || !::GetClientRect(ToHwnd(window_), &r) || r.right <= r.left || r.bottom <= r.top) return false;
    *rect = {r.left, r.top, r.right, r.bottom};
    return true;
}

bool WindowObject::GetWindowRect(Rect* rect) const {
    // In screen coordinates, unlike the client rectangle, which starts at 0, 0.
    RECT r;
    if (!window_ || !::GetWindowRect(ToHwnd(window_), &r)) return false;
    *rect = {r.left, r.top, r.right, r.bottom};
    return true;
}

void WindowObject::SetScrollRanges(int horizontalMax, int verticalMax, int horizontalPage, int verticalPage,
                                   bool redraw) {
    if (!window_) return;
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    // SIF_POS with the zeroed nPos sends both bars back to the start on each call. The page
    // shortens the travel: a maximum of 999 with a page of 200 lets the position reach 999 - 200 +
    // 1 = 800.
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMax = horizontalMax;
    si.nPage = static_cast<UINT>(horizontalPage);
    SetScrollInfo(ToHwnd(window_), SB_HORZ, &si, redraw);
    si.nMax = verticalMax;
    si.nPage = static_cast<UINT>(verticalPage);
    SetScrollInfo(ToHwnd(window_), SB_VERT, &si, redraw);
}

void WindowObject::ShowScrollBars(bool horizontal, bool vertical) {
    if (!window_) return;
    ShowScrollBar(ToHwnd(window_), SB_HORZ, horizontal);
    ShowScrollBar(ToHwnd(window_), SB_VERT, vertical);
}

void WindowObject::SetHorizontalScrollPosition(int position, bool redraw) {
    if (window_) SetScrollPos(ToHwnd(window_), SB_HORZ, position, redraw);
}

int WindowObject::GetHorizontalScrollPosition() const { return window_ ? GetScrollPos(ToHwnd(window_), SB_HORZ) : 0; }

int WindowObject::GetVerticalScrollPosition() const { return window_ ? GetScrollPos(ToHwnd(window_), SB_VERT) : 0; }

// Moves only the scroll bar. The caller reads the new position back and redraws the contents
// itself.
void WindowObject::HandleScroll(MessageId message, MessageWord wparam, int step) {
    if (!window_ || (message != WM_HSCROLL && message != WM_VSCROLL)) return;
    const int bar = message == WM_HSCROLL ? SB_HORZ : SB_VERT;
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    if (!GetScrollInfo(ToHwnd(window_), bar, &si)) return;
    RECT client = {};
    ::GetClientRect(ToHwnd(window_), &client);
    // A page step is the visible client size, not the nPage stored in the bar.
    const int page = bar == SB_HORZ ? client.right - client.left : client.bottom - client.top;
    int position = si.nPos;
    switch (LOWORD(wparam)) {
        case SB_LINEUP: position -= step; break;
        case SB_LINEDOWN: position += step; break;
        case SB_PAGEUP: position -= page; break;
        case SB_PAGEDOWN: position += page; break;
        // The 32-bit tracking position: the message's own is cut to 16 bits.
        case SB_THUMBTRACK: position = si.nTrackPos; break;
        // Other codes, such as the end of scrolling, leave the position as it is.
        default: return;
    }
    // Windows keeps the position within the bar's range: at 30, a line up with step 50 asks for
    // -20 and ends at 0.
    SetScrollPos(ToHwnd(window_), bar, position, TRUE);
}

int MenuBarHeight() { return GetSystemMetrics(SM_CYMENU); }
int CaptionHeight() { return GetSystemMetrics(SM_CYCAPTION); }
int ScrollArrowWidth() { return GetSystemMetrics(SM_CXHSCROLL); }

bool PostToWindow(WindowHandle window, MessageId message, MessageWord wparam, MessageLong lparam) {
    // Only queues the message and returns at once; SendToWindow waits until the window has handled
    // it.
    return PostMessageA(ToHwnd(window), message, wparam, lparam) != 0;
}

void SendToWindow(WindowHandle window, MessageId message, MessageWord wparam, MessageLong lparam) {
    SendMessageA(ToHwnd(window), message, wparam, lparam);
}

// Windows hands out this quit message only when no other posted message is waiting, so those are
// handled first. The result becomes RunEditorLoop's return value.
void PostQuitWhenIdle(int result) { PostQuitMessage(result); }

void PostQuit(int result) {
    // To the thread's queue in order with what is already there, unlike PostQuitMessage.
    PostThreadMessageA(GetCurrentThreadId(), WM_QUIT, static_cast<WPARAM>(result), 0);
}

bool WindowClientRect(WindowHandle window, Rect* rect) {
    RECT r = {};
    // Unlike WindowObject::GetClientRect, this also succeeds for an empty area, so callers must
    // allow for a width or height of 0.
    if (!window || !::GetClientRect(ToHwnd(window), &r)) return false;
    *rect = {r.left, r.top, r.right, r.bottom};
    return true;
}

bool WindowScreenRect(WindowHandle window, Rect* rect) {
    RECT r = {};
    if (!window || !::GetWindowRect(ToHwnd(window), &r)) return false;
    *rect = {r.left, r.top, r.right, r.bottom};
    return true;
}

void InvalidateWindow(WindowHandle window) {
    // FALSE keeps the background from being erased before the paint. The paint itself comes later,
    // or at once through UpdateWindowNow.
    if (window) InvalidateRect(ToHwnd(window), nullptr, FALSE);
}

void UpdateWindowNow(WindowHandle window) { UpdateWindow(ToHwnd(window)); }

// The high bit means held down; the low bit is the toggle state, so Caps Lock switched on but not
// pressed gives false.
bool IsKeyDown(int virtualKey) { return (GetKeyState(virtualKey) & 0x8000) != 0; }

void Beep() { SoundMessageBeep(); }
