// The show's frame rate as the source's "frame rate" text gives it: "25", "30000/1001" or
// "29.97", in show frames per second of host time.
#pragma once

#include <string>

constexpr double kDefaultShowRate = 30000.0 / 1001.0;
constexpr const char* kDefaultShowRateText = "30000/1001";

// Frames per second, or 0 when the text is no rate (empty, zero, negative, not a number,
// or above 1000 frames a second).
double ParseFrameRate(const std::string& text);

// The show frame shown at `seconds` of host time: the nearest frame, so that host times
// rounded to milliseconds still land on their own frame; never below 0.
int ShowFrameAt(double seconds, double framesPerSecond);
