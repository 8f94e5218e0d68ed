// The timeline window: creation and layout, its messages, the scroll position and the calls
// the other windows make through the timeline slot.
#include "TimeLine.h"

#include <new>

#include "Doc.h"
#include "TimeLineGeometry.h"

namespace {

TimelineWindow* gTimelineWindow = nullptr;

// A line of the scroll bar moves the timeline by one ruler band.
constexpr int kScrollLine = 60;

// Without an owner the strip takes this rectangle.
constexpr Rect kDefaultPlace = {0, 0, 640, 480};

}  // namespace

LRESULT CALLBACK TimelineWindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // No exception may leave a window procedure.
    try {
        if (gTimelineWindow && gTimelineWindow->Handle() == window) {
            if (message == WM_NCDESTROY) {
                // The close box destroys the window behind the editor's back; the object then
                // forgets its handle, so nothing draws on or destroys a handle that is gone.
                RemoveFromWindowList(window);
                gTimelineWindow->ForgetWindow();
            } else {
                gTimelineWindow->HandleMessage(message, wparam, lparam);
            }
        }
    } catch (...) {
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

bool OpenTimelineWindow(WindowObject& mainWindow, CDoc& show) {
    if (gTimelineWindow) return false;  // one timeline per editor
    TimelineWindow* window = new (std::nothrow) TimelineWindow(show);
    if (!window) return false;
    if (!window->Create(mainWindow)) {
        delete window;
        return false;
    }
    gTimelineWindow = window;
    gTimelineSlot = window;
    return true;
}

void CloseTimelineWindow() {
    TimelineWindow* window = gTimelineWindow;
    if (!window) return;
    gTimelineWindow = nullptr;
    window->Destroy();
    delete window;  // clears the slot
}

TimelineWindow::~TimelineWindow() {
    if (gTimelineSlot == this) gTimelineSlot = nullptr;
    if (gTimelineWindow == this) gTimelineWindow = nullptr;
}

bool TimelineWindow::Create(WindowObject& mainWindow) {
    dragKey = -1;
    downX = -1;
    dragMarkX_ = -1;
    scrubbing = false;
    if (!WindowObject::Create(&mainWindow, kThinBorder | kPopup | kHorizontalScroll, TimelineWindowProcedure))
        return false;
    ShowScrollBars(true, false);
    Fit(show_.length);
    Show(1);
    return true;
}

void TimelineWindow::Fit(int length) {
    scale = FitScale(length, show_.OneSecondFrames());
    contentWidth = ContentWidth(length, scale);
    Layout();
}

void TimelineWindow::SetFramesPer60Pixels(int framesPer60Pixels) {
    // Every conversion divides by the scale.
    scale = framesPer60Pixels > 0 ? framesPer60Pixels : 1;
    contentWidth = ContentWidth(show_.length, scale);
    Layout();
}

void TimelineWindow::Layout() {
    if (!window_) return;
    Rect place = kDefaultPlace;
    int visible = 0;
    if (owner_) {
        Rect o;
        if (!owner_->GetWindowRect(&o)) return;
        const TimelinePlace p = TimelineLayout(o.left, o.top, o.right, o.bottom, ScrollArrowWidth(), contentWidth);
        place = {p.left, p.top, p.right, p.bottom};
        visible = p.visibleWidth;
    } else {
        const int w = place.right - place.left;
        visible = w - w / 8 < contentWidth - 1 ? w - w / 8 : contentWidth - 1;
        place.left = place.right - visible;
    }
    movingSelf_ = true;
    Move(place, true);
    SetScrollRanges(contentWidth, 0, visible, 0, true);
    movingSelf_ = false;
}

void TimelineWindow::KeepCurrentTimeVisible() {
    Rect client;
    const int width = GetClientRect(&client) ? client.right - client.left : 0;
    const int scroll = GetHorizontalScrollPosition();
    const int wanted = ScrollToShow(TimeToContentX(show_.currentTime, scale), scroll, width);
    if (wanted != scroll) SetHorizontalScrollPosition(wanted, false);
    Repaint();
}

void TimelineWindow::Repaint() {
    if (!window_) return;
    InvalidateRect(window_, nullptr, FALSE);
    UpdateWindow(window_);
}

int TimelineWindow::TimeAtContentX(int x) const { return ContentXToTime(x, scale); }

int TimelineWindow::TimeAtWindowX(int x) const { return ContentXToTime(x, scale); }

void TimelineWindow::HandleOwnerMessage(unsigned message, uintptr_t wparam, intptr_t lparam) {
    HandleMessage(message, static_cast<WPARAM>(wparam), static_cast<LPARAM>(lparam));
}

void TimelineWindow::PostOwnerMessage(unsigned message, uintptr_t wparam, intptr_t lparam) {
    if (window_) PostToWindow(window_, message, static_cast<WPARAM>(wparam), static_cast<LPARAM>(lparam));
}

int TimelineWindow::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
    const int x = static_cast<short>(LOWORD(lparam)), y = static_cast<short>(HIWORD(lparam));
    switch (message) {
        case WM_PAINT: Paint(); return 1;
        case WM_MOVE:
        case WM_SIZE:
            // The main window posts its own moves and sizes on; the strip follows it.
            if (!movingSelf_) Layout();
            return 0;
        case WM_HSCROLL:
            HandleScroll(message, wparam, kScrollLine);
            Repaint();
            return 1;
        case WM_MOUSEMOVE: MouseMove(x, y); return 1;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:  // the second press of a quick pair
            LeftButtonDown(x, y);
            return 1;
        case WM_LBUTTONUP: LeftButtonUp(x, wparam, lparam); return 1;
        case WM_RBUTTONUP: RightButtonUp(x, y); return 1;
        case WM_KEYDOWN:
        case WM_CHAR:
            // The main window reads the keys of every editor window; Shift alone means nothing.
            if (message == WM_KEYDOWN && wparam == VK_SHIFT) return 1;
            if (owner_) owner_->HandleMessage(message, wparam, lparam);
            return 1;
        case WM_CLOSE:
            // As the main window's close box: the editor ends and applies the changes. Posted to
            // the thread's queue in order with what is already there.
            PostThreadMessageA(GetCurrentThreadId(), WM_QUIT, static_cast<WPARAM>(kEditorApply), 0);
            return 1;
        default:
            if (message == kEndDragMessage) EndDrag();
            return 1;
    }
}

void TimelineWindow::EndDrag() {
    dragKey = -1;
    downX = -1;
    dragMarkX_ = -1;
    scrubbing = false;
}
