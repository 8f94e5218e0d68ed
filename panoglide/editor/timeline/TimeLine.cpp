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

void TimelineWindowProcedure(WindowHandle window, MessageId message, MessageWord wparam, MessageLong lparam) {
    // No exception may leave a window procedure.
    try {
        if (gTimelineWindow && gTimelineWindow->Handle() == window) {
            if (message == kMsgNcDestroy) {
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
    InvalidateWindow(window_);
    UpdateWindowNow(window_);
}

int TimelineWindow::TimeAtContentX(int x) const { return ContentXToTime(x, scale); }

int TimelineWindow::TimeAtWindowX(int x) const { return ContentXToTime(x, scale); }

void TimelineWindow::HandleOwnerMessage(unsigned message, uintptr_t wparam, intptr_t lparam) {
    HandleMessage(message, static_cast<MessageWord>(wparam), static_cast<MessageLong>(lparam));
}

void TimelineWindow::PostOwnerMessage(unsigned message, uintptr_t wparam, intptr_t lparam) {
    if (window_) PostToWindow(window_, message, static_cast<MessageWord>(wparam), static_cast<MessageLong>(lparam));
}

int TimelineWindow::HandleMessage(MessageId message, MessageWord wparam, MessageLong lparam) {
    const int x = static_cast<short>(LowWord(lparam)), y = static_cast<short>(HighWord(lparam));
    switch (message) {
        case kMsgPaint: Paint(); return 1;
        case kMsgMove:
        case kMsgSize:
            // The main window posts its own moves and sizes on; the strip follows it.
            if (!movingSelf_) Layout();
            return 0;
        case kMsgHScroll:
            HandleScroll(message, wparam, kScrollLine);
            Repaint();
            return 1;
        case kMsgMouseMove: MouseMove(x, y); return 1;
        case kMsgLeftButtonDown:
        case kMsgLeftButtonDoubleClick:  // the second press of a quick pair
            LeftButtonDown(x, y);
            return 1;
        case kMsgLeftButtonUp: LeftButtonUp(x, wparam, lparam); return 1;
        case kMsgRightButtonUp: RightButtonUp(x, y); return 1;
        case kMsgKeyDown:
        case kMsgChar:
            // The main window reads the keys of every editor window; Shift alone means nothing.
            if (message == kMsgKeyDown && wparam == kKeyShift) return 1;
            if (owner_) owner_->HandleMessage(message, wparam, lparam);
            return 1;
        case kMsgClose:
            // As the main window's close box: the editor ends and applies the changes. Posted to
            // the thread's queue in order with what is already there.
            PostQuit(kEditorApply);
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
