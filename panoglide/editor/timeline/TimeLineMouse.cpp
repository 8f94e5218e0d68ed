// The timeline's mouse: the cursor over keys, scrubbing the current time, dragging keys in
// time (and off the picture's start to delete them), and the key options form.
#include <cstring>

#include "Doc.h"
#include "KeyOptionsForm.h"
#include "TimeLine.h"
#include "TimeLineGeometry.h"

namespace {

constexpr int kArrowCursor = 1;
constexpr int kLeftRightCursor = 9;

// The form opens this far above the timeline, over the stage.
constexpr int kKeyOptionsAbove = 330;

// The drag mark: a 12 × 12 circle on the marker row, centred on the pointer.
Rect DragMark(int x) { return {x - 6, 16, x + 6, 28}; }

// A window's rectangle on the screen; all zero without a window.
Rect ScreenRect(HWND window) {
    RECT r = {};
    if (!window || !::GetWindowRect(window, &r)) return {0, 0, 0, 0};
    return {r.left, r.top, r.right, r.bottom};
}

// A key's time for show time t: frames from the picture's start, which a show file can put
// anywhere, so the difference saturates.
int KeyTimeFor(int t, int pictureStart) {
    const long long d = static_cast<long long>(t) - pictureStart;
    if (d > 0x7fffffffLL) return 0x7fffffff;
    if (d < -0x7fffffffLL - 1) return -0x7fffffff - 1;
    return static_cast<int>(d);
}

}  // namespace

int TimelineWindow::KeyAt(int windowX, int windowY) const {
    return HitKey(show_.keys, show_.keyCount, windowX, windowY, GetHorizontalScrollPosition(), scale,
                  show_.PictureStart(0));
}

void TimelineWindow::InvertDragMark(int x) {
    TakeWindowSurface(window_);
    InvertEllipse(DragMark(x), 1, 0);
    ReleaseWindowSurface(window_);
}

void TimelineWindow::MouseMove(int x, int y) {
    if (scrubbing) {
        show_.GoToTime(TimeAtContentX(ContentX(x)), false);
        if (gViewerSlot) {
            gViewerSlot->ShowTimecode(show_.currentTime);
            gViewerSlot->RenderQuick();
        }
        return;
    }
    if (dragKey >= 0) {
        if (dragMarkX_ >= 0) InvertDragMark(dragMarkX_);  // the first move only draws
        InvertDragMark(x);
        dragMarkX_ = x;
        if (gViewerSlot) gViewerSlot->ShowTimecode(TimeAtContentX(ContentX(x)));
        return;
    }
    SetCursorShape(KeyAt(x, y) > 0 ? kLeftRightCursor : kArrowCursor);
}

void TimelineWindow::LeftButtonDown(int x, int y) {
    downX = ContentX(x);
    const int k = KeyAt(x, y);
    // Key 0 holds the picture's start and stays where it is.
    if (k > 0) {
        dragKey = k;
        dragMarkX_ = -1;
    } else if (k < 0) {
        scrubbing = true;
    }
}

void TimelineWindow::LeftButtonUp(int x, WPARAM wparam, LPARAM lparam) {
    if (gStageSlot) gStageSlot->HandleOwnerMessage(kEndDragMessage, wparam, lparam);
    scrubbing = false;
    const int t0 = TimeAtContentX(downX);
    const int t1 = TimeAtContentX(ContentX(x));
    if (dragKey > 0 && dragKey < show_.keyCount && t0 != t1) DropKey(t0, t1, (wparam & MK_SHIFT) != 0);
    show_.GoToTime(t1, true);
    if (gMainWindowSlot) gMainWindowSlot->DrawStatus(show_.workingKey);
    dragKey = -1;
    downX = -1;
    dragMarkX_ = -1;
}

void TimelineWindow::DropKey(int t0, int t1, bool shift) {
    // Every key after the press moves along, each one remembered for undo first.
    if (shift) show_.ShiftKeys(t0, t1 - t0);
    show_.Snapshot(show_.keys[dragKey], dragKey, 0);
    KeyFrame key = show_.keys[dragKey];
    key.time = KeyTimeFor(t1, show_.PictureStart(0));
    show_.SetKey(dragKey, 0, key);
    show_.SortKeys(0);
    if (!DropDeletesKey(key.time, scale)) return;
    // Dropped on the picture's start: the key goes, wherever sorting put it. A key alike in
    // every byte is the same key for the show.
    for (int i = 0; i < show_.keyCount; ++i) {
        if (std::memcmp(&show_.keys[i], &key, sizeof key) == 0) {
            show_.DeleteKey(i, 0);
            return;
        }
    }
}

void TimelineWindow::RightButtonUp(int x, int y) {
    const int k = KeyAt(x, y);
    if (k < 0) return;
    show_.Snapshot(show_.keys[k], k, 0);
    KeyFrame copy = show_.keys[k];
    // The form is drawn on the stage: the pointer's place in the stage's coordinates, and
    // high enough above the timeline for all eleven lines.
    const Rect timeline = ScreenRect(window_);
    const Rect stage = ScreenRect(gStageSlot ? static_cast<HWND>(gStageSlot->WindowHandle()) : nullptr);
    if (KeyOptions(timeline.left - stage.left + x, timeline.top - stage.top - kKeyOptionsAbove, &copy, false))
        show_.SetKey(k, 0, copy);
    show_.GoToTime(TimeAtContentX(ContentX(x)), true);
}
