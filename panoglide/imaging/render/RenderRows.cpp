/*
 * Cuts a render's target rows into one or two runs and deals them out in stripes, beside small
 * helpers for grey rows, saturated truncation and bitmap checks. The RowStripes constructor gets
 * its runs from RowsOfPart and counts them with RowsOfRun; Take then claims positions from the
 * atomic counter, and RowAt maps each one to a storage row. After construction only that counter
 * changes, so RowAt needs no lock.
 */
#include "RenderRows.h"

#include <algorithm>
#include <cstring>

#include "CDib.h"

RenderRows RowsOfPart(int height, RenderPart part, FieldChoice field, bool upperHalfRowLater) {
    const bool oneField = field.oneField;
    const int units = field.units;
    const int half = height / 2;
    const int upperFirst = half + (upperHalfRowLater ? 1 : 0);
    RenderRows rows{};
    rows.first = part == kUpperHalf ? upperFirst : 0;
    // With height 9 the lower half is rows 0 to 3, or 0 to 4 when the upper half starts a row
    // later.
    rows.limit = part == kLowerHalf ? std::min(half + 1, upperFirst) : height;
    rows.step = oneField ? 2 : 1;
    if (oneField) {
        rows.first += units;
    } else {
        rows.shift = units * 0.5;
    }
    return rows;
}

namespace {

int RowsOfRun(const RenderRows& run) {
    if (run.first >= run.limit) {
        return 0;
    }
    // Rounds up so a partial last step counts: rows 1 to 9 with limit 10 and step 2 give (9 + 1) /
    // 2 = 5.
    return static_cast<int>((static_cast<int64_t>(run.limit) - run.first + run.step - 1) / run.step);
}

}  // namespace

RowStripes::RowStripes(int height, RenderPart part, FieldChoice field, bool upperHalfRowLater, int rowsPerStripe)
    : rowsPerStripe_(std::max(1, std::min(rowsPerStripe, kMaxRowsPerStripe))) {
    if (part == kBothHalves) {
        runs_[0] = RowsOfPart(height, kLowerHalf, field, upperHalfRowLater);
        runs_[1] = RowsOfPart(height, kUpperHalf, field, upperHalfRowLater);
    } else {
        runs_[0] = RowsOfPart(height, part, field, upperHalfRowLater);
        runs_[1] = runs_[0];
        // An empty second run counts zero rows, so RowAt stays in the first.
        runs_[1].limit = runs_[1].first;
    }
    counts_[0] = RowsOfRun(runs_[0]);
    counts_[1] = RowsOfRun(runs_[1]);
    total_ = counts_[0] + counts_[1];
}

bool RowStripes::Take(int& begin, int& end) {
    // Relaxed: the counter hands out positions only; the rows' bytes are published by the
    // worker's hand-off.
    const int stripe = next_.fetch_add(rowsPerStripe_, std::memory_order_relaxed);
    if (stripe >= total_) {
        return false;
    }
    begin = stripe;
    // The last stripe may be short: 20 rows in eights end with [16, 20).
    end = std::min(total_, stripe + rowsPerStripe_);
    return true;
}

int RowStripes::RowAt(int position) const {
    if (position < counts_[0]) {
        return runs_[0].first + position * runs_[0].step;
    }
    return runs_[1].first + (position - counts_[0]) * runs_[1].step;
}

int64_t TruncSaturated(double v) {
    constexpr double kLimit = 4.0e18;
    // Only NaN differs from itself; it would pass both range checks below and reach an undefined
    // cast.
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
