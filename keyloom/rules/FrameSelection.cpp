/*
 * Turns a position into a clip frame index; loop outranks hold.
 */
#include "FrameSelection.h"

namespace keyloom {

int SelectClipFrame(long long n, long long count, bool loop, bool hold) {
    if (count <= 0 || n < 0) return kNoFrame;
    if (loop) return static_cast<int>(n % count);
    // With count 10, n = 12 holds at 9.
    if (hold) return static_cast<int>(n < count - 1 ? n : count - 1);
    return n < count ? static_cast<int>(n) : kNoFrame;
}

}  // namespace keyloom
