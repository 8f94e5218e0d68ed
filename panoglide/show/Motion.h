// Motion paths: any KeyFrame channel along eased cubic Hermite segments between keys.
#pragma once

#include "KeyFrame.h"

// Coefficients of one segment, value = a0 + a1 w + a2 w² + a3 w³ for w in [0, 1].
struct HermiteCoefficients {
    double a0, a1, a2, a3;
};

// Segment modes: the first interval of three or more keys, a middle one, and the last.
enum HermiteMode { kSegmentFirst = -1, kSegmentMiddle = 0, kSegmentLast = 1 };

// Cubic through P0 (start) and P1 (end); P2 is the value of the key after the interval
// (unused for the last). carriedTangent enters as the start tangent of middle and last
// segments and leaves as this segment's end tangent.
HermiteCoefficients HermiteSegment(int mode, double P0, double P1, double P2, double tensionIn, double tensionOut,
                                   double& carriedTangent);

// Eased fraction of u in [0, 1]: speed rises along a quarter sine up to p, stays constant
// to q and falls along a quarter sine to 1; EaseCurve(1, p, q) = 1.
double EaseCurve(double u, double p, double q);

// Value of a channel at frame t (relative to the picture start) from count keys sorted by
// time. secondField samples half a frame later. flags: bits 0-3 the default ease type
// (EaseKind), bit 4 (kNoCurvesFlag) straight lines.
double Interpolate(int count, const KeyFrame* keys, int channel, int t, bool secondField, int flags);

// Float-to-integer conversion truncating toward zero, as everywhere in the show; values
// outside the int range (and NaN) saturate instead of being undefined.
int TruncToInt(double v);
