/*
 * Converts between frame counts and timecode text. Format peels hours, minutes, seconds and frames
 * off the absolute time, and Parse reads digit pairs from the right and weights them back into
 * frames. Both go through SafeFps, so a tiny or negative rate cannot cause a division by zero. The
 * functions share no state, so the rate must be passed on each call.
 */
#include "TimeCode.h"

#include <climits>
#include <cstdio>

namespace {

// A rate below half a frame per second would make every division below one by zero; such a
// rate reads as one frame per second.
long long SafeFps(int rateHundredths) {
    const int fps = WholeFps(rateHundredths);
    return fps > 0 ? fps : 1;
}

// Integer division can bring a step down to zero at very low rates: a rate of 1 gives 60 / 100 = 0
// frames per minute.
long long AtLeastOne(long long v) { return v > 0 ? v : 1; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int ClampToInt(long long v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

}  // namespace

int WholeFps(int rateHundredths) { return static_cast<int>((static_cast<long long>(rateHundredths) + 50) / 100); }

std::string Format(int time, bool compact, int rateHundredths) {
    const long long r = rateHundredths;
    const long long fps = SafeFps(rateHundredths);
    // The hour and minute steps come from the exact rate, the seconds from the whole one.
    const long long hourStep = AtLeastOne(36 * r);
    // At 2997 a minute is 1798 frames, so frame 1797 reads 00:00:59:27 and frame 1798 reads
    // 00:01:00:00.
    const long long minuteStep = AtLeastOne(60 * r / 100);
    // Widening before the negation keeps the most negative int valid.
    long long a = time < 0 ? -static_cast<long long>(time) : time;
    const long long hours = (a / hourStep) % 12;
    a -= hours * hourStep;
    const long long minutes = (a / minuteStep) % 60;
    a -= minutes * minuteStep;
    const long long seconds = (a / fps) % 60;
    const long long frames = (a % fps) % 60;
    const char frameSeparator = time < 0 ? '.' : ':';
    // The moduli hold each field to two digits, so the long form needs 11 characters and the
    // terminator.
    char text[16];
    if (compact)
        std::snprintf(text, sizeof text, "%02lld:%02lld%c%02lld", minutes, seconds, frameSeparator, frames);
    else
        std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld%c%02lld", hours, minutes, seconds, frameSeparator,
                      frames);
    return text;
}

// At 2997, "1:05:10" is 10 + 5 * 30 + 1 * 1800 = 1960 frames. Minutes and hours are weighted with
// the whole rate of 30 here. Text without digits counts as 0, and digits beyond four fields are
// ignored.
int Parse(const std::string& text, int base, int rateHundredths) {
    const long long fps = SafeFps(rateHundredths);
    const long long weights[4] = {1, fps, 60 * fps, 3600 * fps};
    long long value = 0;
    int fields = 0;
    for (long long pos = static_cast<long long>(text.size()) - 1; pos >= 0 && fields < 4;) {
        if (!IsDigit(text[pos])) {
            --pos;
            continue;
        }
        int number = text[pos] - '0';
        if (pos > 0 && IsDigit(text[pos - 1])) number += 10 * (text[pos - 1] - '0');
        value += number * weights[fields++];
        // After a single digit this also steps over the separator before it, which was just seen
        // not to be a digit.
        pos -= 2;
    }
    // The scan skipped the sign as a non-digit, so value is still positive here; the sum is made
    // in 64 bits and clamped.
    if (!text.empty() && text[0] == '+') return ClampToInt(base + value);
    if (!text.empty() && text[0] == '-') return ClampToInt(base - value);
    return ClampToInt(value);
}
