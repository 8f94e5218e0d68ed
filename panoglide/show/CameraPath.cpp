/*
 * Samples the interpolated camera centre at fixed fractions of a key interval and maps each sample
 * to the stage; keys[interval + 1] must exist.
 */
#include "CameraPath.h"

#include "Motion.h"

PathPoint StagePoint(double x, double y, double scale, int originX, int originY) {
    return {originX + TruncToInt(scale * x), originY + TruncToInt(scale * y)};
}

void CameraPathInterval(int count, const KeyFrame* keys, int interval, int flags, double scale, int originX,
                        int originY, PathPoint out[kPiecesPerInterval + 1]) {
    const KeyFrame& from = keys[interval];
    const long long t0 = from.time;
    const long long span = static_cast<long long>(keys[interval + 1].time) - t0;
    out[0] = StagePoint(from.x, from.y, scale, originX, originY);
    for (int j = 1; j <= kPiecesPerInterval; ++j) {
        // With a span of 30, j = 1 gives 1.875, cut to 1 frame; j = 16 gives exactly 30, the next
        // key's time.
        const int t = TruncToInt(static_cast<double>(t0 + TruncToInt(j * 0.0625 * span)));
        out[j] = StagePoint(Interpolate(count, keys, kChannelX, t, false, flags),
                            Interpolate(count, keys, kChannelY, t, false, flags), scale, originX, originY);
    }
}
