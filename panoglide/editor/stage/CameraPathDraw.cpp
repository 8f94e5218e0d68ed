/*
 * Strokes the path between neighbouring keys one interval at a time, then rings the keys, all on
 * the current drawing surface.
 */
#include "CameraPathDraw.h"

#include "CameraPath.h"
#include "CrossPlatform.h"

void DrawCameraPath(int count, const KeyFrame* keys, int flags, unsigned colour, int penWidth, double scale,
                    int originX, int originY) {
    if (!DrawingSurface() || !keys || count < 1) return;
    // A single key has no interval, so it gets only its mark.
    for (int i = 0; i + 1 < count; ++i) {
        PathPoint p[kPiecesPerInterval + 1];
        CameraPathInterval(count, keys, i, flags, scale, originX, originY, p);
        Point points[kPiecesPerInterval + 1];
        for (int j = 0; j <= kPiecesPerInterval; ++j) points[j] = {p[j].x, p[j].y};
        Polyline(colour, penWidth, kPiecesPerInterval + 1, points, 0);
    }
    const int half = kKeyMarkSize / 2;
    // Marks wait for a second pass so that no later interval is drawn over them.
    for (int i = 0; i < count; ++i) {
        const PathPoint c = StagePoint(keys[i].x, keys[i].y, scale, originX, originY);
        FrameEllipse(kKeyMarkColour, Rect{c.x - half, c.y - half, c.x + half, c.y + half}, 1, 0);
    }
}
