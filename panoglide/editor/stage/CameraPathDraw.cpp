/*
 * Draws straight pieces between neighbouring keys first and the key circles after them, so that
 * the marks lie on top of the path; a single key gives a circle and no line.
 */
#include "CameraPathDraw.h"

#include "CameraPath.h"
#include "PaintSurfaces.h"

void DrawCameraPath(void* dc, int count, const KeyFrame* keys, int flags, unsigned colour, int penWidth, double scale,
                    int originX, int originY) {
    HDC hdc = static_cast<HDC>(dc);
    if (!hdc || !keys || count < 1) return;
    GdiObject linePen(CreatePen(PS_SOLID, penWidth, colour));
    GdiObject markPen(CreatePen(PS_SOLID, 1, kKeyMarkColour));
    if (!linePen.get() || !markPen.get()) return;
    {
        Selected pen(hdc, linePen.get());
        for (int i = 0; i + 1 < count; ++i) {
            PathPoint p[kPiecesPerInterval + 1];
            CameraPathInterval(count, keys, i, flags, scale, originX, originY, p);
            MoveToEx(hdc, p[0].x, p[0].y, nullptr);
            for (int j = 1; j <= kPiecesPerInterval; ++j) LineTo(hdc, p[j].x, p[j].y);
        }
    }
    Selected pen(hdc, markPen.get());
    // Without the empty brush each circle would be filled and would hide the path under it.
    Selected brush(hdc, GetStockObject(NULL_BRUSH));
    // An odd size loses a pixel: 7 would give 3 and a box 6 wide.
    const int half = kKeyMarkSize / 2;
    for (int i = 0; i < count; ++i) {
        const PathPoint c = StagePoint(keys[i].x, keys[i].y, scale, originX, originY);
        Ellipse(hdc, c.x - half, c.y - half, c.x + half, c.y + half);
    }
}
