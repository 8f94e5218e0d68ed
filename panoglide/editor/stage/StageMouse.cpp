// The stage's mouse: cursors over the camera frame, the four drags with their rubber band,
// the end of a drag (a key when auto-add is on), a click on a key of the camera path, and
// the key options form on a right click.
#include "Doc.h"
#include "KeyOptionsForm.h"
#include "Stage.h"

namespace {

enum CursorNumber {
    kArrowCursor = 1,
    kCrossCursor = 2,
    kDiagonalCursor = 8,  // north-west to south-east
    kHandCursor = 12,
    kRotateCursor = 13,
    kTiltCursor = 14,
};

int CursorOfMode(StageDragMode mode) {
    switch (mode) {
        case kDragMove: return kHandCursor;
        case kDragResize: return kDiagonalCursor;
        case kDragRotate: return kRotateCursor;
        case kDragTilt: return kTiltCursor;
        default: return kArrowCursor;
    }
}

// Ctrl or the second extra button turns the rotate handle into the tilt handle.
bool TiltHeld(WPARAM flags) { return (flags & (MK_CONTROL | MK_XBUTTON2)) != 0; }

bool ShiftHeld(WPARAM flags) { return (flags & MK_SHIFT) != 0; }

}  // namespace

int StageWindow::HoverCursor(int x, int y, WPARAM flags) const {
    const StageView view = View();
    const StageDragMode hit = HitTestFrame(FrameOnWindow(show_.workingKey, view), x, y, TiltHeld(flags));
    if (hit != kDragNone) return CursorOfMode(hit);
    if (showCameraPath_ && KeyNear(show_.keys, show_.keyCount, x, y, view) >= 0) return kCrossCursor;
    return kArrowCursor;
}

void StageWindow::MouseMove(int x, int y, WPARAM flags) {
    if (dragMode_ == kDragNone) {
        SetCursorShape(HoverCursor(x, y, flags));
        return;
    }
    SetCursorShape(CursorOfMode(dragMode_));
    const StageView view = View();
    const bool shift = ShiftHeld(flags);
    DrawRubberBand();
    switch (dragMode_) {
        case kDragMove: DragMove(show_.workingKey, drag_, view, x, y, shift); break;
        case kDragResize: DragResize(show_.workingKey, FrameOnWindow(show_.workingKey, view), x, y, view.scale); break;
        case kDragRotate:
            // Only the rotating renderer turns the window.
            show_.workingPicture.useGeneralTransform = 1;
            DragRotate(show_.workingKey, drag_, x, shift);
            break;
        case kDragTilt:
            show_.workingPicture.useGeneralTransform = 1;
            DragTilt(show_.workingKey, drag_, x, shift);
            break;
        default: break;
    }
    DrawRubberBand();
    if (gMainWindowSlot) gMainWindowSlot->DrawStatus(show_.workingKey);
    if (gViewerSlot) gViewerSlot->RenderQuick();
}

void StageWindow::LeftButtonDown(int x, int y, WPARAM flags) {
    const StageView view = View();
    dragMode_ = HitTestFrame(FrameOnWindow(show_.workingKey, view), x, y, TiltHeld(flags));
    if (dragMode_ == kDragNone) return;
    DrawRubberBand();
    drag_ = BeginDrag(dragMode_, show_.workingKey, view.scale, x, y, ShiftHeld(flags));
}

void StageWindow::LeftButtonUp(int x, int y, WPARAM wparam, LPARAM lparam) {
    if (gTimelineSlot) gTimelineSlot->HandleOwnerMessage(kEndDragMessage, wparam, lparam);
    if (dragMode_ != kDragNone) {
        Paint();
        if (show_.AutoAddKey) AddKeyAtCurrentTime(show_);
    }
    dragMode_ = kDragNone;
    if (!showCameraPath_) return;
    const int k = KeyNear(show_.keys, show_.keyCount, x, y, View());
    if (k < 0) return;
    const long long time =
        static_cast<long long>(show_.PictureStart(show_.PictureAt(show_.currentTime))) + show_.keys[k].time;
    // GoToTime keeps the time within the show.
    show_.GoToTime(time < 0 ? 0 : (time > 0x7fffffff ? 0x7fffffff : static_cast<int>(time)), true);
}

void StageWindow::RightButtonUp(int x, int y, WPARAM flags) {
    if (HitTestFrame(FrameOnWindow(show_.workingKey, View()), x, y, TiltHeld(flags)) == kDragNone) return;
    Rect client;
    if (!GetClientRect(&client)) return;
    const Point at = StageKeyOptionsAt(x, y, client.bottom);
    KeyFrame key = show_.workingKey;
    if (KeyOptions(at.x, at.y, &key, true)) show_.workingKey = key;
    Paint();
}
