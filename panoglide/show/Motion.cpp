/*
 * Computes the value of one key channel at a given frame. Interpolate walks the intervals in time
 * order, has HermiteSegment build a cubic for each and passes the end tangent on to the next, so
 * neighbouring segments join with the same slope. In the interval that holds the frame, the
 * position is reshaped by EaseCurve, or left linear, and put into the cubic or a straight line.
 * Earlier intervals must be evaluated too, because their tangents feed the later ones.
 */
#include "Motion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// Constants as the motion has always been computed; changing them moves every show.
constexpr double kHalfPi = 1.5707;
// Twice kK is the reciprocal of kHalfPi, which makes the quarter sines in EaseCurve meet the
// straight part at equal slope. Changing one constant alone would put a jump in speed at p and q.
constexpr double kK = 0.3183294072706437;  // 1 / 3.1414
constexpr double kSpeedUnit = 0.01;
constexpr double kDamping = 3.0;

}  // namespace

int TruncToInt(double v) {
    // NaN is the only value that differs from itself.
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(v);
}

// An inner end tangent is half the difference between the keys on either side, scaled by
// tensionOut. A first segment has no earlier key and a last one no later key, so they use their
// own P1 - P0 there. The coefficients add up to P1 at w = 1, whatever the tangents are.
HermiteCoefficients HermiteSegment(int mode, double P0, double P1, double P2, double tensionIn, double tensionOut,
                                   double& carriedTangent) {
    double m0, m1;
    if (mode == kSegmentFirst) {
        m0 = tensionIn * (P1 - P0);
        m1 = tensionOut * (P2 - P0) / 2;
    } else if (mode == kSegmentLast) {
        m0 = carriedTangent;
        m1 = tensionOut * (P1 - P0);
    } else {
        m0 = carriedTangent;
        m1 = tensionOut * (P2 - P0) / 2;
    }
    carriedTangent = m1;
    return {P0, m0, 3 * (P1 - P0) - 2 * m0 - m1, 2 * (P0 - P1) + m0 + m1};
}

// T is the unscaled value at u = 1, so dividing by it ends the curve at 1. With p = q = 0.5, u =
// 0.25 gives about 0.146. For u in [0, 1], p = 0 and q = 1 cause no division by zero, because the
// branch concerned is then not reached.
double EaseCurve(double u, double p, double q) {
    const double T = 2 * kK * p + (q - p) + 2 * kK * (1 - q);
    if (u < p) return (2 * kK * p * (1 + std::sin(kHalfPi * (u / p - 1)))) / T;
    if (u <= q) return (2 * kK * p + u - p) / T;
    return (2 * kK * p + (q - p) + 2 * kK * (1 - q) * std::sin(kHalfPi * (u - q) / (1 - q))) / T;
}

double Interpolate(int count, const KeyFrame* keys, int channel, int t, bool secondField, int flags) {
    if (count < 1 || !keys) return 0.0;
    auto v = [&](int k) { return static_cast<double>(ChannelValue(keys[k], channel)); };
    if (count == 1) return v(0);

    const int defaultType = flags & 15;
    double carried = 0.0;
    double C = std::abs(static_cast<double>(TruncToInt(v(1) - v(0))));
    double fPrev = 0.0;

    for (int i = 0; i <= count - 2; ++i) {
        const bool first = i == 0;
        const bool last = i == count - 2;
        double f;
        int mode;
        if (last) {
            f = 1.0;
            mode = kSegmentLast;
        } else {
            // Damp the tangent where neighbouring intervals differ much in size.
            double J = std::abs(static_cast<double>(TruncToInt(v(i + 2) - v(i + 1))));
            // Two flat intervals in a row would otherwise divide 0 by 0 below.
            if (J == 0) J = 1;
            // Sizes within a factor of three keep the full tangent; 10 beside 100 gives 0.3, which
            // limits overshoot next to the small interval.
            f = std::min(1.0, kDamping * std::min(J, C) / std::max(J, C));
            C = J;
            mode = first ? kSegmentFirst : kSegmentMiddle;
        }
        const HermiteCoefficients seg = HermiteSegment(mode, v(i), v(i + 1), last ? 0.0 : v(i + 2), fPrev, f, carried);

        const std::int64_t begin = keys[i].time;
        const std::int64_t D = static_cast<std::int64_t>(keys[i + 1].time) - begin;
        // The end is exclusive, so a frame on a key belongs to the interval it starts, and two
        // keys at the same time never match and never divide by a zero D.
        if (begin <= t && t < begin + D) {
            if (defaultType == kEaseStep) return v(i);
            const double u = (static_cast<double>(t - begin) + (secondField ? 0.5 : 0.0)) / static_cast<double>(D);

            int easeMode;
            switch (defaultType) {
                case kEaseInOut: easeMode = count == 2 ? 0 : first ? 1 : last ? 2 : 3; break;
                case kEaseIn: easeMode = first ? 1 : 3; break;
                case kEaseOut: easeMode = last ? 2 : 3; break;
                default: easeMode = 3; break;
            }
            int speed = 0;
            bool straight = (flags & kNoCurvesFlag) != 0;
            const double code = keys[i].ease;
            // A key's own code replaces the show's ease type and its straight-line flag, but not
            // the step type, which has already returned. Code 3081 gives type 2, speed 81 and
            // straight motion.
            if (code > 0) {
                const int type = TruncToInt((code - 900) * 0.001);
                easeMode = std::min(type, 3);
                speed = TruncToInt(code) % 1000;
                straight = TruncToInt(code) % 2 != 0;
            }

            // Z is the share of the interval run at constant speed: speed 40 in mode 0 gives p =
            // 0.3 and q = 0.7.
            const double Z = speed * kSpeedUnit;
            double w;
            switch (easeMode) {
                case 0: w = EaseCurve(u, 0.5 - 0.5 * Z, 0.5 + 0.5 * Z); break;
                case 1: w = EaseCurve(u, 1 - Z, 1); break;
                case 2: w = EaseCurve(u, 0, Z); break;
                default: w = u; break;
            }
            if (straight) return v(i) + w * (v(i + 1) - v(i));
            return seg.a0 + seg.a1 * w + seg.a2 * w * w + seg.a3 * w * w * w;
        }
        fPrev = f;
    }
    return v(count - 1);
}
