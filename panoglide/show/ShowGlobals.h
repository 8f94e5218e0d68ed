// Values the whole module shares with the show: the time base and the renderer's threads.
#pragma once

#include "Renderers.h"

// Frames per second × 100; the settings give the first value, the host replaces it.
extern int gFrameRate;
// The frame the editor windows show and change.
extern int gCurrentTime;
// Render on two threads, and start the upper half one row later in field renders.
extern bool gMultiProcess;
extern bool gMultiProcOffset;

// The renderer's share of those settings, for each frame the show or the viewer renders.
inline RenderSettings ShowRenderSettings() { return RenderSettings{gMultiProcess, gMultiProcOffset}; }

// Frames in one second at the current rate, rounded.
inline int OneSecondFrames() { return static_cast<int>((gFrameRate + 50LL) / 100); }
