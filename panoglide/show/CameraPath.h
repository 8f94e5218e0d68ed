// The path of the view centre as the stage draws it: 16 straight pieces per key interval
// and a small red circle on every key.
#pragma once

#include "KeyFrame.h"

struct PathPoint {
    int x;
    int y;
};

constexpr int kPiecesPerInterval = 16;
constexpr unsigned kKeyMarkColour = 255;  // red, 0x00BBGGRR
constexpr int kKeyMarkSize = 6;

// Stage position of a picture point: origin + trunc(scale × coordinate).
PathPoint StagePoint(double x, double y, double scale, int originX, int originY);

// The 17 points of interval i (key i to key i + 1): key i's own position, then the path at
// 16 evenly spaced times of the interval. flags is the show's EaseType.
void CameraPathInterval(int count, const KeyFrame* keys, int interval, int flags, double scale, int originX,
                        int originY, PathPoint out[kPiecesPerInterval + 1]);
