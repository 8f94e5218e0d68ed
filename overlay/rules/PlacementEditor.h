// The placement preview's geometry and its editor: where a newly chosen overlay first goes,
// which of the eight handles a point is on, which cursor shows, and how press, move and
// release of the mouse move the overlay or resize it, optionally keeping its aspect ratio.
//
// Nothing here knows windows: points are preview pixels (client point - 10, since the
// preview bitmap with its one-pixel border sits at client (9, 9)).
#pragma once

#include "OverlayRecord.h"

namespace overlay {

// The preview bitmap is drawn at this client point; its border is one pixel wide.
constexpr int kPreviewOrigin = 9;
constexpr int kPreviewInset = kPreviewOrigin + 1;

// Preview of (360 s) x (240 s) pixels, truncated.
struct PreviewSize {
    int width = 360;
    int height = 240;
};
PreviewSize PreviewSizeAt(float scale);
// The settings window's scale: a 253-unit dialog is about 380 pixels wide at normal font size.
float PreviewScaleFor(int clientWidth);

// An overlay of iw x ih pixels goes in at the top left, at half its pixel size (a 360-pixel
// preview shows a 720-pixel frame), or shrunk to the preview's width or height when that
// half would not fit.
Placement InitialPlacement(int imageWidth, int imageHeight, PreviewSize preview);

// Handles, numbered as the editor knows them; 0 is the body (or nothing).
enum HandleId : int {
    kNoHandle = 0,
    kTopLeft = 1,
    kTopSide = 2,
    kTopRight = 3,
    kBottomLeft = 4,
    kBottomSide = 5,
    kBottomRight = 6,
    kLeftSide = 7,
    kRightSide = 8,
};
// The handle under (x, y), first match in handle order; 0 when none.
int HitTest(const Placement& r, int x, int y);
bool Inside(const Placement& r, int x, int y);

// What the window's mode makes of the mouse: the placement editor, Keyloom's colour pick,
// or neither.
enum class PreviewMode { Other, Editing, Pick };

enum class PreviewCursor { Arrow, SizeNwse, SizeNesw, SizeNs, SizeWe, ClosedHand, OpenHand, Cross };
PreviewCursor ChooseCursor(PreviewMode mode, int handle, bool moving, bool inside, bool pressed);

// Mouse events on the preview become drags of the body or of one handle. A drag starts with
// a press and keeps its target until the release, so a move that did not begin with a press
// on the overlay leaves it where it is.
class PlacementEditor {
public:
    enum class Event { Press, Move, Release };

    // Feeds one event at preview point (x, y) and edits `r`, keeping it in `preview`.
    void Handle(Event event, int x, int y, Placement& r, PreviewSize preview);
    // The handle the cursor shows at (x, y): the one being dragged, else the one under it.
    int CursorHandle(const Placement& r, int x, int y) const;
    // Drops any drag in progress (a window closing mid-drag, the mouse captured away).
    void Cancel();

    bool lockAspect = true;
    bool moving() const { return moving_; }
    bool handleDrag() const { return handleDrag_; }
    int handle() const { return handle_; }

private:
    enum class Edge { Accepted, Clamped, Unchanged };
    void Remember(int x, int y, const Placement& r);
    void MoveBody(int dx, int dy, Placement& r, PreviewSize p) const;
    void MoveCorner(int dx, int dy, Placement& r, PreviewSize p) const;
    void MoveSide(int dx, int dy, Placement& r, PreviewSize p) const;
    Edge MoveLeft(int dx, Placement& r) const;
    Edge MoveRight(int dx, Placement& r, int w) const;
    Edge MoveTop(int dy, Placement& r) const;
    Edge MoveBottom(int dy, Placement& r, int h) const;
    void FitHorizontal(Placement& r, PreviewSize p) const;
    void FitVertical(Placement& r, PreviewSize p) const;
    void Pin(Placement& r, PreviewSize p) const;

    bool moving_ = false;
    bool handleDrag_ = false;
    int handle_ = kNoHandle;
    int ax_ = 0, ay_ = 0;  // press point
    Placement s_;          // rectangle at the press
    float aspect_ = 1.0f;  // its width / height, single precision
};

}  // namespace overlay
