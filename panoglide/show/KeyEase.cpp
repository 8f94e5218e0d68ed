#include "KeyEase.h"

namespace {

// Float to int without the undefined conversion of values out of range (codes read from a
// show file can be anything, NaN included).
int TruncateFloat(double v) {
    if (!(v > -2147483648.0)) return v != v ? 0 : -0x7fffffff - 1;
    if (v >= 2147483647.0) return 0x7fffffff;
    return static_cast<int>(v);
}

}  // namespace

EaseChoice DecodeEase(float ease) {
    EaseChoice c;
    const int type = TruncateFloat(ease * 0.001 + 0.5);
    c.type = type < 0 ? 0 : (type < 4 ? type : 4);
    const int whole = TruncateFloat(ease);
    c.speed = (whole % 1000) & 0xfe;
    c.noCurves = (whole & 1) != 0;
    return c;
}

float EncodeEase(int type, int typedSpeed, bool noCurves) {
    const int speed = typedSpeed & 0xfe;
    if (type >= 1 && type <= 4) return EaseCode(type - 1, speed, noCurves);
    // The default ease keeps the speed and flag typed, below any ease type's thousands.
    return static_cast<float>((noCurves ? 1 : 0) + speed);
}
