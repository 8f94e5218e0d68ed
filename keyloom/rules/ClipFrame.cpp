/*
 * Copies a decoder's 24-bit rows into a top-down frame, with every check made before the output is
 * touched.
 */
#include "ClipFrame.h"

#include <cstring>

namespace keyloom {

bool CopyRows24(const uint8_t* buffer, size_t size, int width, int height, bool bottomUp, ClipFrame& out) {
    if (!buffer || width <= 0 || height <= 0 || width > kMaxFrameSide || height > kMaxFrameSide) return false;
    // A width of 5 takes 15 bytes, padded to 16.
    const int stride = Rows24Stride(width);
    if (size < static_cast<size_t>(stride) * height) return false;
    out.width = width;
    out.height = height;
    out.stride = stride;
    out.rows.resize(static_cast<size_t>(stride) * height);
    for (int y = 0; y < height; ++y) {
        // Bottom-up with height 3, output row 0 reads buffer row 2.
        const int from = bottomUp ? height - 1 - y : y;
        std::memcpy(out.rows.data() + static_cast<size_t>(y) * stride, buffer + static_cast<size_t>(from) * stride,
                    static_cast<size_t>(stride));
    }
    return true;
}

}  // namespace keyloom
