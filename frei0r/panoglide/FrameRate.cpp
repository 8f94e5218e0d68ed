#include "FrameRate.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr double kMaxRate = 1000.0;
// Far beyond any show (whose keys are 32-bit frame numbers); keeps the arithmetic safe.
constexpr double kLastFrame = 1e9;

// A whole or decimal number filling the whole text, or NaN.
double Number(const std::string& text) {
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos) return NAN;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    return end && *end == '\0' ? v : NAN;
}

}  // namespace

double ParseFrameRate(const std::string& text) {
    const size_t slash = text.find('/');
    double rate = NAN;
    if (slash == std::string::npos) {
        rate = Number(text);
    } else {
        const double num = Number(text.substr(0, slash)), den = Number(text.substr(slash + 1));
        if (den > 0) rate = num / den;
    }
    if (!(rate > 0) || rate > kMaxRate) return 0;
    return rate;
}

int ShowFrameAt(double seconds, double framesPerSecond) {
    const double frame = std::floor(seconds * framesPerSecond + 0.5);
    if (!(frame > 0)) return 0;
    return static_cast<int>(frame < kLastFrame ? frame : kLastFrame);
}
