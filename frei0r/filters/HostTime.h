// The time a host passes to f0r_update, in seconds. frei0r says seconds, and MLT (Kdenlive,
// Shotcut, melt) and GStreamer pass seconds; FFmpeg's frei0r filter passes milliseconds.
#pragma once

namespace frei0r_filters {

// The host is told apart by what its process holds: MLT's framework, else FFmpeg's filter
// library. Worked out once per process.
double HostSeconds(double time);

}  // namespace frei0r_filters
