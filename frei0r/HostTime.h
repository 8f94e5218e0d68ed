// The unit of the time a host hands to f0r_update. The frei0r interface says seconds, and
// MLT (Kdenlive, Shotcut, melt) and GStreamer keep to that; libavfilter (ffmpeg's frei0r and
// frei0r_src filters) hands milliseconds. Which one calls is told by the code the call comes
// from.
#pragma once

// Seconds per unit of the host's time for a call made from `caller` (a return address in
// the host): 0.001 from libavfilter or a program with it built in, else 1. When the caller
// cannot be told, the libraries in the process decide.
double HostSecondsPerTimeUnit(const void* caller);

// An instance's clock: the unit is found at its first frame and kept.
class HostClock {
public:
    double Seconds(double time, const void* caller) {
        if (secondsPerUnit_ == 0) secondsPerUnit_ = HostSecondsPerTimeUnit(caller);
        return time * secondsPerUnit_;
    }

private:
    double secondsPerUnit_ = 0;
};
