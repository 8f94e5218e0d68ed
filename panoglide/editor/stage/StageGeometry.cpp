/*
 * Maps a key to a camera frame in window pixels, tests the pointer against that frame, and turns
 * drags and key presses back into key values. A drag goes through HitTestFrame, then BeginDrag for
 * its anchors, then one Drag call per pointer move; DragResize takes the current frame instead of
 * anchors. Nothing is remembered between calls, so the caller holds the key, the view and the
 * anchors and must pass the same anchors until the drag ends.
 */
#include "StageGeometry.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr double kRadiansPerDegree = 0.0174532;
constexpr int kKeyNearReach = 7;

constexpr int kVkShift = 16, kVkPageUp = 33, kVkPageDown = 34, kVkHome = 36, kVkLeft = 37, kVkUp = 38, kVkRight = 39,
              kVkDown = 40;

int Max(int a, int b) { return a > b ? a : b; }

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

int Truncate(double v) {
    // NaN has to be caught first: it fails both range tests below and would reach the cast, which
    // is undefined for it.
    if (v != v) return 0;
    if (v <= -2147483648.0) return -0x7fffffff - 1;
    if (v >= 2147483647.0) return 0x7fffffff;
    return static_cast<int>(v);
}

Point RotatePoint(Point p, Point centre, double degrees) {
    const double a = degrees * kRadiansPerDegree;
    const double c = std::cos(a), s = std::sin(a);
    const double dx = static_cast<double>(p.x) - centre.x, dy = static_cast<double>(p.y) - centre.y;
    return {Truncate(centre.x + static_cast<double>(Truncate(c * dx - s * dy + 0.5))),
            Truncate(centre.y + static_cast<double>(Truncate(s * dx + c * dy + 0.5)))};
}

CameraFrame FrameOnWindow(const KeyFrame& key, const StageView& view) {
    CameraFrame f;
    const double scale = view.scale;
    // The scaled centre is truncated before scroll and origin are applied, so scrolling shifts the
    // frame by whole pixels. With x 101, scale 0.5, scroll 20 and origin 10 the centre is 50 - 20
    // + 10 = 40.
    f.centre = {Truncate(static_cast<double>(Truncate(key.x * scale)) - view.scrollX + view.originX),
                Truncate(static_cast<double>(Truncate(key.y * scale)) - view.scrollY + view.originY)};
    f.hw = Truncate(key.width * scale * 0.5);
    // The height comes from the truncated half width, not from the key: width 321 at scale 0.5
    // gives hw 80, and aspect 0.75 then gives hh 60.
    f.hh = Truncate(f.hw * static_cast<double>(view.aspect));
    const int dx = Truncate(key.rotY / 180.0 * f.hw);
    const int dy = Truncate(key.rotX / 180.0 * f.hh);
    const int cx = f.centre.x, cy = f.centre.y, hw = f.hw, hh = f.hh;
    f.topLeft = {cx - hw + dx, cy - hh + dy};
    // Diagonal corners shift the same way and neighbours the opposite way, which makes a
    // trapezium. With hw 80 and rotY 45, dx is 20: the top edge shrinks to 60 either side of the
    // centre and the bottom edge grows to 100.
    const Point unrotated[4] = {
        f.topLeft, {cx + hw - dx, cy - hh - dy}, {cx + hw + dx, cy + hh + dy}, {cx - hw - dx, cy + hh - dy}};
    f.rotZ = key.rotZ;
    for (int i = 0; i < 4; ++i) f.corners[i] = RotatePoint(unrotated[i], f.centre, f.rotZ);
    return f;
}

Point RotateHandleCentre(const CameraFrame& frame) {
    // The inset is applied before the turn, about the same centre as the corners, so the handle
    // stays by its corner at every angle.
    return RotatePoint({frame.topLeft.x + 7, frame.topLeft.y + 7}, frame.centre, frame.rotZ);
}

int CrossReach(const CameraFrame& frame) { return Max(frame.hw / 8, 4); }

int HandleReach(const CameraFrame& frame) { return Max(frame.hw / 6, 4); }

StageDragMode HitTestFrame(const CameraFrame& frame, int px, int py, bool tiltHeld) {
    const long long dx = static_cast<long long>(px) - frame.centre.x;
    const long long dy = static_cast<long long>(py) - frame.centre.y;
    // The move square is as wide as the frame is tall, so a wide frame's ends do not move it.
    if (std::llabs(dx) <= frame.hh && std::llabs(dy) <= frame.hh) return kDragMove;
    const int s = HandleReach(frame);
    // Corner 0 is tested first, so it wins where the handle squares of a small frame overlap.
    for (int i = 0; i < 4; ++i) {
        const long long hx = static_cast<long long>(px) - frame.corners[i].x;
        const long long hy = static_cast<long long>(py) - frame.corners[i].y;
        if (std::llabs(hx) <= s && std::llabs(hy) <= s) {
            if (i == 0) return tiltHeld ? kDragTilt : kDragRotate;
            return kDragResize;
        }
    }
    return kDragNone;
}

bool NearKeyCentre(const KeyFrame& key, int px, int py, const StageView& view) {
    const long long kx = static_cast<long long>(Truncate(key.x * static_cast<double>(view.scale))) + view.originX;
    const long long ky = static_cast<long long>(Truncate(key.y * static_cast<double>(view.scale))) + view.originY;
    return std::llabs(px - kx) <= kKeyNearReach && std::llabs(py - ky) <= kKeyNearReach;
}

int KeyNear(const KeyFrame* keys, int count, int px, int py, const StageView& view) {
    // Where keys overlap the lowest index wins; a count of zero reads no key.
    for (int k = 0; k < count; ++k)
        if (NearKeyCentre(keys[k], px, py, view)) return k;
    return -1;
}

DragStart BeginDrag(StageDragMode mode, const KeyFrame& key, float scale, int px, int py, bool shift) {
    DragStart d;
    d.startX = Truncate(key.x * static_cast<double>(scale));
    d.startY = Truncate(key.y * static_cast<double>(scale));
    // An anchor is the pointer minus the value being dragged, in pixels. With y 100 at scale 0.5
    // and a press at 60, startY is 50 and the anchor 10; a move to 80 gives (80 - 10) / 0.5 = 140.
    d.anchorY = py - d.startY;
    switch (mode) {
        // Angles run at two pixels per degree, matching the factor 0.5 in DragRotate and DragTilt:
        // 30 degrees pressed at 200 anchors at 140, and 210 then gives 35.
        case kDragRotate: d.anchorX = px - Truncate(key.rotZ * 2.0); break;
        case kDragTilt: d.anchorX = px - Truncate((shift ? key.rotX : key.rotY) * 2.0); break;
        default: d.anchorX = px - d.startX; break;
    }
    return d;
}

void DragMove(KeyFrame& key, const DragStart& drag, const StageView& view, int px, int py, bool shift) {
    if (!(view.scale > 0)) return;
    const float scale = view.scale;
    float x = static_cast<float>(px - drag.anchorX) / scale;
    float y = static_cast<float>(py - drag.anchorY) / scale;
    if (shift) {
        // One axis only: whichever the pointer has travelled further along from the start.
        const long long ax = std::llabs(static_cast<long long>(px) - view.originX - drag.startX);
        const long long ay = std::llabs(static_cast<long long>(py) - view.originY - drag.startY);
        // A tie holds x and lets y move.
        if (ax > ay)
            y = static_cast<float>(drag.startY) / scale;
        else
            x = static_cast<float>(drag.startX) / scale;
    }
    key.x = x;
    key.y = y;
}

void DragResize(KeyFrame& key, const CameraFrame& frame, int px, int py, float scale) {
    if (!(scale > 0)) return;
    // Turning the pointer back by the frame's angle lets its horizontal distance count along the
    // frame's own width. The centre stays put, so that distance is doubled: 60 pixels at scale 0.5
    // make a width of 240.
    const Point turned = RotatePoint({px, py}, frame.centre, 360.0 - frame.rotZ);
    const float width = static_cast<float>(std::llabs(static_cast<long long>(turned.x) - frame.centre.x) * 2) / scale;
    // The renderer needs a positive width; the drag stops where the keyboard does.
    key.width = width > kMinFrameWidth ? width : kMinFrameWidth;
}

void DragRotate(KeyFrame& key, const DragStart& drag, int px, bool shift) {
    key.rotZ = shift ? 0.0f : static_cast<float>(px - drag.anchorX) * 0.5f;
}

void DragTilt(KeyFrame& key, const DragStart& drag, int px, bool shift) {
    const float angle = static_cast<float>(px - drag.anchorX) * 0.5f;
    if (shift)
        key.rotX = angle;
    else
        key.rotY = angle;
    // At 90 degrees a corner shifts by half of hw or hh, so the tilted edges cannot cross.
    key.rotX = Clamp(key.rotX, -90.0f, 90.0f);
    key.rotY = Clamp(key.rotY, -90.0f, 90.0f);
}

StageKeyResult ApplyStageKey(KeyFrame& key, int virtualKey, bool ctrl, int pictureWidth, int pictureHeight,
                             float aspect) {
    const float w = static_cast<float>(pictureWidth), h = static_cast<float>(pictureHeight);
    switch (virtualKey) {
        case kVkShift: return kStageKeyIgnored;
        // With Ctrl the arrows put the frame's edge on the picture's edge: a width of 320 puts the
        // centre at 160.
        case kVkLeft: key.x = ctrl ? key.width * 0.5f : key.x - 1; break;
        case kVkRight: key.x = ctrl ? w - key.width * 0.5f : key.x + 1; break;
        case kVkUp: key.y = ctrl ? key.width * 0.5f * aspect : key.y - 1; break;
        case kVkDown: key.y = ctrl ? h - key.width * 0.5f * aspect : key.y + 1; break;
        case kVkPageUp:
            if (!ctrl)
                key.width += 1;
            else if (aspect > 0)  // a frame as tall as the picture; no aspect, no such frame
                key.width = h / aspect;
            break;
        case kVkPageDown:
            if (ctrl) {
                key.width = w;
            } else if (key.width - 1 >= kMinFrameWidth) {
                // The step is taken only if it stays at or above the minimum: 5 becomes 4, while
                // 4.5 falls to the next branch and is set to 4.
                key.width -= 1;
            } else if (key.width > kMinFrameWidth) {
                key.width = kMinFrameWidth;  // a narrower frame than 4 is left as it is
            }
            break;
        case kVkHome:
            if (!ctrl) return kStageKeyPassedOn;
            key.x = w * 0.5f;
            key.y = h * 0.5f;
            break;
        default: return kStageKeyPassedOn;
    }
    return kStageKeyApplied;
}

float StageScaleFromPercent(int percent) {
    // A zero or negative scale would divide every drag by zero.
    return percent > 0 ? static_cast<float>(percent * 0.01) : 0.5f;
}

int CentredOrigin(int clientSize, int pictureSize, float scale) {
    const long long drawn = Truncate(pictureSize * static_cast<double>(scale));
    const long long origin = (static_cast<long long>(clientSize) - drawn) / 2;
    // A picture larger than the client starts at 0. A client of 1000 and a picture of 1200 at
    // scale 0.5 give (1000 - 600) / 2 = 200.
    return origin > 0 ? static_cast<int>(origin) : 0;
}

Rect StageLayoutRect(const Rect& owner, int arrowWidth, int captionHeight, int menuHeight) {
    return {owner.left + arrowWidth, owner.top + arrowWidth + captionHeight + menuHeight, owner.right - arrowWidth,
            owner.bottom - arrowWidth - 84};
}

Point StageKeyOptionsAt(int px, int py, int clientBottom) {
    // With a client bottom of 600 the limit is 440: a click at 300 gives 330, one at 500 gives
    // 440.
    const int y = py + 30;
    return {px + 100, y < clientBottom - 160 ? y : clientBottom - 160};
}
