/*
 * Sets the startup values: 29.97 frames per second, frame 0, one render thread and no field
 * offset.
 */
#include "ShowGlobals.h"

int gFrameRate = 2997;
int gCurrentTime = 0;
bool gMultiProcess = false;
bool gMultiProcOffset = false;
