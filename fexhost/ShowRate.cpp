/*
 * Works out the frame rate a show was made at from the editor's settings text, and words a note
 * when a render runs at another rate. Rates are held and compared as whole hundredths of a frame
 * per second. When the settings file cannot be read, ReadShowSettingsText gives empty text, which
 * SettingsFrameRate turns into the 2997 default.
 */
#include "ShowRate.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace fexhost {

namespace {

constexpr int kDefaultRateTimes100 = 2997;

// "25" for 2500, "29.97" for 2997.
std::string HundredthsText(int64_t times100) {
    char text[32];
    if (times100 % 100 == 0)
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(times100 / 100));
    else if (times100 % 10 == 0)
        std::snprintf(text, sizeof text, "%.1f", double(times100) / 100.0);
    else
        std::snprintf(text, sizeof text, "%.2f", double(times100) / 100.0);
    return text;
}

}  // namespace

int SettingsFrameRate(const std::string& settingsText) {
    const std::string pattern = "FrameRate=";
    const size_t at = settingsText.find(pattern);
    if (at == std::string::npos) return kDefaultRateTimes100;
    const size_t from = at + pattern.size();
    const size_t cr = settingsText.find('\r', from);
    if (cr == std::string::npos) return kDefaultRateTimes100;
    // strtol stops at the first character that is no digit, and gives 0 for text without a number,
    // which then counts as absent.
    const long rate = std::strtol(settingsText.substr(from, cr - from).c_str(), nullptr, 10);
    return rate >= 1 ? int(rate) : kDefaultRateTimes100;
}

std::string ReadShowSettingsText() {
    char folder[MAX_PATH];
    const UINT n = GetWindowsDirectoryA(folder, sizeof folder);
    // A folder name too long for the buffer is reported as the size needed, so n >= sizeof means
    // the buffer holds no usable path.
    if (n == 0 || n >= sizeof folder) return "";
    const std::string path = std::string(folder) + "\\Panoglide.ini";
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return "";
    // The editor keeps at most 1023 characters of it.
    char text[1024];
    const size_t got = std::fread(text, 1, sizeof text - 1, f);
    std::fclose(f);
    // Going through c_str() ends the text at the first NUL.
    return std::string(text, got).c_str();
}

std::string OtherRateNote(int madeAtTimes100, int64_t rateNumerator, int64_t rateDenominator, int64_t showFrames) {
    if (rateNumerator <= 0 || rateDenominator <= 0 || showFrames <= 0) return "";
    // The effect takes the rate as frames per second x 100, truncated.
    const double fps = double(rateNumerator) / double(rateDenominator);
    // 30000/1001 gives 2997 and 24000/1001 gives 2397.
    const int64_t times100 = int64_t(fps * 100.0);
    if (times100 == madeAtTimes100) return "";
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", double(showFrames) / fps);
    return "the show was made at " + HundredthsText(madeAtTimes100) + " fps; at " + HundredthsText(times100) +
           " fps it lasts " + seconds + " s";
}

}  // namespace fexhost
