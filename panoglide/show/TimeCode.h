// The viewer's timecode text, also used by the timeline's ruler labels. Times are frames;
// rates are frames per second × 100, as the show keeps them.
#pragma once

#include <string>

// Whole frames per second of a rate in hundredths: (rate + 50) / 100.
int WholeFps(int rateHundredths);

// "hh:mm:ss:ff", or "mm:ss:ff" when compact; negative times use "." before the frames.
std::string Format(int time, bool compact, int rateHundredths);

// Pairs of digits read from the end: frames, seconds, minutes, hours. A leading "+" or "-"
// makes the text an offset from `base`.
int Parse(const std::string& text, int base, int rateHundredths);
