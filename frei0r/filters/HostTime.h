// The time a host passes to f0r_update, in seconds. frei0r says seconds, and MLT (Kdenlive,
// Shotcut, melt) and GStreamer pass seconds; FFmpeg's frei0r filter passes milliseconds.
#pragma once

namespace frei0r_filters {

// `caller` is the code that called f0r_update: inside FFmpeg's filter library (or a program
// with it built in, such as a static ffmpeg) the time is in milliseconds. When the caller
// cannot be told, the libraries in the process decide: MLT's framework means seconds,
// FFmpeg's filter library milliseconds. Worked out at the first call of the process.
double HostSeconds(double time, const void* caller);

}  // namespace frei0r_filters
