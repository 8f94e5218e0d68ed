// The stage's drawing of the camera path: the path of the view centre and a red circle on
// every key (CameraPath.h gives the points).
#pragma once

#include "KeyFrame.h"

// Draws the whole path and the key marks on the current surface. flags is the show's
// EaseType; colour is 0x00BBGGRR.
void DrawCameraPath(int count, const KeyFrame* keys, int flags, unsigned colour, int penWidth, double scale,
                    int originX, int originY);
