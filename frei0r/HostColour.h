// The pixel layout a plug-in asks a host for. MLT (Kdenlive, Shotcut, melt) works in RGBA and
// swaps every frame in and out of a plug-in that declares BGRA; ffmpeg and GStreamer hand
// either layout as readily, and get BGRA, the Windows host's order. Which host calls is told
// by the code the call comes from, as for the time unit (HostTime.h).
#pragma once

// Whether a host calling from `caller` (a return address in the host) works in RGBA.
bool HostWorksInRgba(const void* caller);
