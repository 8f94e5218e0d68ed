// The unit of the time a host hands to f0r_update. The frei0r interface says seconds, and
// MLT keeps to that; libavfilter (ffmpeg's frei0r and frei0r_src filters) hands
// milliseconds. Which one calls is told by the shared object the call comes from.
#pragma once

// Seconds per unit of the host's time for a call made from `caller` (a return address in
// the host): 0.001 from libavfilter, else 1.
double HostSecondsPerTimeUnit(const void* caller);
