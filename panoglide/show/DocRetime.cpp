// Operations on the show's time line: its length, rescaling, shifting and re-spacing keys.
#include "Doc.h"

#include <cmath>

#include "Motion.h"

namespace {

// The value comes in as 64 bits so callers can add or subtract ints without overflow first; lo and
// hi must themselves fit an int and lo must not exceed hi.
int ClampInt(long long v, long long lo, long long hi) { return static_cast<int>(v < lo ? lo : v > hi ? hi : v); }

}  // namespace

// The new length is stored first because the end state is sampled at it, and that state is copied
// before any key changes, since overwriting a key would alter the path it is read from. With no
// key beyond the end, only the length and its copy in key 0 change.
void CDoc::SetLength(int newLength) {
    length = newLength;
    // The first key beyond the end takes the state at the end; later keys go.
    const KeyFrame end = StateAt(0, length, false);
    const long long start = PictureStart(0);
    for (int i = 0; i < keyCount; ++i) {
        if (start + keys[i].time > length) {
            keys[i] = end;
            // Key times count from the picture start, so the last key lands exactly on the show's
            // end: start 10 and length 80 give 70.
            keys[i].time = ClampInt(length - start, -2147483647LL - 1, 2147483647LL);
            keyCount = i + 1;
            break;
        }
    }
    keys[0].showLength = static_cast<float>(length);
}

// Key 0 keeps its time; later keys are scaled and truncated, so going from 300 to 450 frames moves
// a key at 101 to 151. A difference of one frame leaves the keys alone, and a zero length would
// give no usable factor.
void CDoc::RescaleTimes(int oldLength, int newLength) {
    const long long difference = static_cast<long long>(newLength) - oldLength;
    if (oldLength != 0 && newLength != 0 && (difference >= 2 || difference <= -2)) {
        const double factor = static_cast<double>(newLength) / oldLength;
        for (int i = 1; i < keyCount; ++i) keys[i].time = TruncToInt(factor * keys[i].time);
    }
    // This copies the member length, not newLength, so the member must already hold the value that
    // is to be recorded.
    keys[0].showLength = static_cast<float>(length);
}

// Only keys strictly after the given show time move. Each one is snapshotted under its own number
// before it changes, so one undo step brings back one key.
void CDoc::ShiftKeys(int time, int delta) {
    const long long after = static_cast<long long>(time) - PictureStart(0);
    for (int i = 0; i < keyCount; ++i) {
        if (keys[i].time > after) {
            Snapshot(keys[i], i, 0);
            keys[i].time = ClampInt(static_cast<long long>(keys[i].time) + delta, 0, length < 0 ? 0 : length);
        }
    }
    modified = true;
}

// Horizontal values follow the width ratio and vertical ones the height ratio, so a picture
// widened from 100 to 200 pixels moves x = 30 to 60. Rotations and times stay as they are.
void CDoc::MatchMoves(int index, int oldWidth, int oldHeight, int newWidth, int newHeight) {
    if (index != 0 || oldWidth == 0 || oldHeight == 0) return;
    const double sx = static_cast<double>(newWidth) / oldWidth;
    const double sy = static_cast<double>(newHeight) / oldHeight;
    for (int i = 0; i < keyCount; ++i) {
        keys[i].x = static_cast<float>(keys[i].x * sx);
        keys[i].width = static_cast<float>(keys[i].width * sx);
        keys[i].y = static_cast<float>(keys[i].y * sy);
        keys[i].height = static_cast<float>(keys[i].height * sy);
    }
}

void CDoc::ClearEases() {
    for (int i = 0; i < keyCount; ++i) keys[i].ease = 0;
}

double CDoc::PathLength(int from, int to) const {
    // Each frame t of [from, to) contributes its step to frame t + 1, so the lengths of
    // neighbouring intervals add up to the whole path.
    double sum = 0;
    double px = 0, py = 0;
    // The 64-bit counter can step past the largest int. The frame at `from` only supplies the
    // starting point, so the range 0 to 3 adds three steps, and an empty range gives 0.
    for (long long t = from; t <= to && from < to; ++t) {
        const int ti = static_cast<int>(t);
        const double x = Interpolate(keyCount, keys, kChannelX, ti, false, EaseType);
        const double y = Interpolate(keyCount, keys, kChannelY, ti, false, EaseType);
        if (t > from) sum += std::sqrt((x - px) * (x - px) + (y - py) * (y - py));
        px = x;
        py = y;
    }
    return sum;
}

// The average speed over the whole path sets how many frames a leg of a given length deserves: 200
// pixels in 100 frames is 2 per frame, so a leg of 60 pixels takes 30 frames.
void CDoc::UniformSpeed(int index) {
    if (index != 0 || keyCount < 2) return;
    const int T = keys[keyCount - 1].time;
    if (T <= 0) return;  // no path to measure
    const double speed = PathLength(0, T) / T;
    // The view never moves in x or y, and the divisions below would be by zero.
    if (speed == 0) return;
    for (int j = 1; j < keyCount; ++j) {
        const double l = PathLength(keys[j - 1].time, keys[j].time);
        Snapshot(keys[j], j, 0);
        int step = TruncToInt(l / speed);
        // A leg without movement would put two keys on the same frame; five frames keep the times
        // rising.
        if (step <= 0) step = 5;
        keys[j].time = ClampInt(static_cast<long long>(keys[j - 1].time) + step, -2147483647LL - 1, 2147483647LL);
    }
}
