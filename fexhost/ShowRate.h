// The frame rate a Panoglide show's key times were made at, and what rendering it at another
// rate does to its length. The show file does not hold its rate: the editor counts time at
// its settings' "FrameRate" (frames per second x 100, 2997 when the settings have none)
// unless a host tells it another, as `fexhost ui` does with its --rate (default 29.97).
#pragma once

#include <cstdint>
#include <string>

namespace fexhost {

// The settings text's "FrameRate" as the show editor reads it (the first "FrameRate=" up
// to the next CR; absent, or without a CR after it: 2997). Values below 1 count as absent.
int SettingsFrameRate(const std::string& settingsText);

// The show editor's settings file (Panoglide.ini in the Windows folder), "" when missing.
std::string ReadShowSettingsText();

// "the show was made at 29.97 fps; at 25 fps it lasts 12.0 s" when the rate the render is
// told (NUM/DEN) is not the one the show was made at (frames per second x 100), else "".
std::string OtherRateNote(int madeAtTimes100, int64_t rateNumerator, int64_t rateDenominator, int64_t showFrames);

}  // namespace fexhost
