// The host's time values as the show uses them.
#pragma once

#include "RTFx.h"

// Frames per second × 100, truncated, from a rate.
inline int RateTimes100(const RTFx::TimeValue& rate) {
    if (rate.denominator == 0) return 0;
    const double fps = static_cast<double>(rate.numerator) / static_cast<double>(rate.denominator);
    return static_cast<int>(fps * 100.0);
}

// A length in frames: value ÷ denominator in 64-bit integers.
inline int64_t FramesOf(const RTFx::TimeValue& length) {
    return length.denominator == 0 ? 0 : length.value / length.denominator;
}
