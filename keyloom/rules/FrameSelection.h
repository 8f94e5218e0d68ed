// Which clip frame a position asks for, with the loop and hold rule for positions past
// the end of the clip.
#pragma once

namespace keyloom {

constexpr int kNoFrame = -1;

// Loop: n mod count. Hold: min(n, count - 1). Neither: n if it lies in the clip.
// A clip without frames, or a negative n, gives kNoFrame.
int SelectClipFrame(long long n, long long count, bool loop, bool hold);

}  // namespace keyloom
