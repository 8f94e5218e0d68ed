// The stage's rules without its window: where the camera frame lies on the window, what a
// point hits, how drags and keys change the working key, the zoom steps and the picture's
// origin. Every float-to-integer step truncates toward zero, as the drawing does.
#pragma once

#include "EditorGeometry.h"
#include "KeyFrame.h"

enum StageDragMode { kDragNone, kDragMove, kDragRotate, kDragResize, kDragTilt };

// Truncation toward zero that saturates instead of overflowing (NaN gives 0).
int Truncate(double v);

// `p` turned about `centre` by `degrees`, clockwise on the screen for positive angles.
Point RotatePoint(Point p, Point centre, double degrees);

// How the stage maps picture pixels to window pixels.
struct StageView {
    float scale = 0.5f;    // stage pixels per picture pixel
    float aspect = 0.75f;  // frame height / frame width
    int scrollX = 0, scrollY = 0;
    int originX = 0, originY = 0;
};

// The camera frame on the window.
struct CameraFrame {
    Point centre;
    int hw = 0, hh = 0;  // half width and half height
    Point topLeft;       // top-left corner with its tilt, before rotation
    Point corners[4];    // top-left, top-right, bottom-right, bottom-left, rotated
    double rotZ = 0;
};
CameraFrame FrameOnWindow(const KeyFrame& key, const StageView& view);
// Centre of the 9 × 9 rotate handle.
Point RotateHandleCentre(const CameraFrame& frame);
// How far the centre cross reaches from the centre.
int CrossReach(const CameraFrame& frame);
// Half the side of a corner's handle square.
int HandleReach(const CameraFrame& frame);

// What a press at (px, py) starts; `tiltHeld` is Ctrl or the second extra button.
StageDragMode HitTestFrame(const CameraFrame& frame, int px, int py, bool tiltHeld);

// Whether (px, py) lies within 7 pixels of a key's centre; the scroll position is left out.
bool NearKeyCentre(const KeyFrame& key, int px, int py, const StageView& view);
// The first key near (px, py), or -1.
int KeyNear(const KeyFrame* keys, int count, int px, int py, const StageView& view);

// Anchors of a drag started at pointer (px, py).
struct DragStart {
    int startX = 0, startY = 0;  // frame centre in stage pixels
    int anchorX = 0, anchorY = 0;
};
DragStart BeginDrag(StageDragMode mode, const KeyFrame& key, float scale, int px, int py, bool shift);

// One pointer move of each drag.
void DragMove(KeyFrame& key, const DragStart& drag, const StageView& view, int px, int py, bool shift);
void DragResize(KeyFrame& key, const CameraFrame& frame, int px, int py, float scale);
void DragRotate(KeyFrame& key, const DragStart& drag, int px, bool shift);
void DragTilt(KeyFrame& key, const DragStart& drag, int px, bool shift);

// The smallest width the keyboard and the resize drag leave.
constexpr float kMinFrameWidth = 4.0f;

// What a key-down does to the working key on a picture of W × H.
enum StageKeyResult { kStageKeyApplied, kStageKeyIgnored, kStageKeyPassedOn };
StageKeyResult ApplyStageKey(KeyFrame& key, int virtualKey, bool ctrl, int pictureWidth, int pictureHeight,
                             float aspect);

// The scale for a stored "StageScale" percent (the zoom steps and the percent stored are
// the main window's); one that gives no usable scale falls back to 50.
float StageScaleFromPercent(int percent);

// The picture's origin on one axis when it is centred: never negative.
int CentredOrigin(int clientSize, int pictureSize, float scale);

// The stage's window rectangle inside the main window's screen rectangle: in by the scroll
// arrow's width, below the caption and menu, above the timeline's 84-pixel band.
Rect StageLayoutRect(const Rect& owner, int arrowWidth, int captionHeight, int menuHeight);

// Where the stage's right click opens the key options form, before the form's own
// placement: right of and below the pointer, kept 160 pixels above the client bottom.
Point StageKeyOptionsAt(int px, int py, int clientBottom);
