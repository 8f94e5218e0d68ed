#include "FrameRowCopy.h"

#include <cstring>

#include "SimdLevel.h"

namespace {

// Each pixel's four bytes stored three bytes apart, the next pixel overwriting the alpha
// byte; the last pixel alone is stored as three bytes, so nothing past the row is written.
void CopyTo24(uint8_t* destination, const uint8_t* frameRow, int width) {
    int x = 0;
    for (; x + 1 < width; ++x, frameRow += 4, destination += 3) {
        std::memcpy(destination, frameRow, 4);
    }
    if (x < width) {
        std::memcpy(destination, frameRow, 3);
    }
}

}  // namespace

void CopyFrameRow(uint8_t* destination, const uint8_t* frameRow, int width, int destinationBytesPerPixel,
                  SimdLevel level) {
    if (width <= 0) {
        return;
    }
    if (destinationBytesPerPixel == 4) {
        std::memcpy(destination, frameRow, static_cast<size_t>(width) * 4);
        return;
    }
    int done = 0;
    if (level >= SimdLevel::Sse41) {
        // Whole steps of sixteen pixels; the rest pixel by pixel.
        done = width / 16 * 16;
        CopyFrameRowTo24Sse41(destination, frameRow, done);
    }
    CopyTo24(destination + 3 * done, frameRow + 4 * done, width - done);
}
