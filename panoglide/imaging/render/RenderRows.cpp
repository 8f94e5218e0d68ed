#include "RenderRows.h"

#include <algorithm>
#include <cstring>

#include "CDib.h"

RenderRows RowsOfPart(int height, int part, int fieldCode, bool upperHalfRowLater) {
    const bool oneField = (fieldCode / 10) % 10 == 1;
    const int units = fieldCode % 10;
    const int half = height / 2;
    const int upperFirst = half + (upperHalfRowLater ? 1 : 0);
    RenderRows rows{};
    rows.first = part == 2 ? upperFirst : 0;
    rows.limit = part == 1 ? std::min(half + 1, upperFirst) : height;
    rows.step = oneField ? 2 : 1;
    if (oneField) {
        rows.first += units;
    } else {
        rows.shift = units * 0.5;
    }
    return rows;
}

int64_t TruncSaturated(double v) {
    constexpr double kLimit = 4.0e18;
    if (!(v == v)) {
        return 0;
    }
    if (v >= kLimit) {
        return static_cast<int64_t>(kLimit);
    }
    if (v <= -kLimit) {
        return -static_cast<int64_t>(kLimit);
    }
    return static_cast<int64_t>(v);
}

void FillOutsideRow(uint8_t* row, int width, int sourceBytesPerPixel) {
    const uint8_t alpha = sourceBytesPerPixel == 4 ? 0 : 255;
    const uint8_t pixel[4] = {kOutsideGrey, kOutsideGrey, kOutsideGrey, alpha};
    for (int j = 0; j < width; ++j) {
        std::memcpy(row + 4 * j, pixel, 4);
    }
}

bool RenderablePair(const CDib& source, const CDib* target) {
    // Other depths would make the rows of 4-byte pixels overrun the target's rows.
    return target && !source.IsEmpty() && !target->IsEmpty() && source.PixelBytes() &&
           (source.BitCount() == 24 || source.BitCount() == 32) && target->BitCount() == 32 && target->PixelBytes();
}
