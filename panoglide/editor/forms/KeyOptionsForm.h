// The key options form, opened by a right click on a key in the timeline and on the camera
// frame in the stage. It is drawn on the stage window.
#pragma once

#include "KeyFrame.h"

// Runs "Set KeyFrame Options" for `key` with its left edge at max(x - 250, 8) and its top
// at y of the stage's client area, lifted as far as it needs to end inside that area (never
// above its top); the short variant shows only the position lines. The
// viewer hides while the form is open. True when the user accepted; `key` then holds the
// values read back.
bool KeyOptions(int x, int y, KeyFrame* key, bool shortForm);
