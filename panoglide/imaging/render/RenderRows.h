// What the two window renderers share: which target rows one call renders, the colour of
// what lies outside the picture, and float-to-integer truncation that cannot overflow.
#pragma once

#include <atomic>
#include <cstdint>

class CDib;

// Blue, green and red of pixels whose source position lies outside the usable picture.
constexpr uint8_t kOutsideGrey = 17;

struct RenderRows {
    int first;     // first storage row (row 0 is the bottom line)
    int limit;     // exclusive
    int step;      // 2 for one field, else 1
    double shift;  // upward shift of the window in target rows (0 or half a row)
};

// The rows of the target one call renders: every row, one of the two threads' halves, or
// (for a shared sequence of stripes) both halves one after the other.
enum RenderPart : int { kBothHalves = -1, kAllRows = 0, kLowerHalf = 1, kUpperHalf = 2 };

// The field choice of a render: a whole frame, its window perhaps moved up by half a target
// row (the second field's time in a progressive frame), or one field, every other row from
// the first or the second.
struct FieldChoice {
    bool oneField = false;
    int units = 0;  // one field: its first row; a whole frame: half rows the window moves up

    static FieldChoice WholeFrame(bool halfRowUp = false) { return {false, halfRowUp ? 1 : 0}; }
    static FieldChoice OneField(int firstRow) { return {true, firstRow}; }
};

// Rows of one call for a target of the given height. The lower part ends where the upper
// part begins (H / 2, one row later when `upperHalfRowLater`), so the two threads never
// write the same row.
RenderRows RowsOfPart(int height, RenderPart part, FieldChoice field, bool upperHalfRowLater);

// The rows of one render as one sequence, handed out in stripes from a shared counter: the
// rows of one part, or of both parts one after the other, so that two threads share a
// frame's rows whatever either's speed and together render exactly the two parts' rows.
// Every row is rendered from its own number, so which thread takes it changes no byte.
class RowStripes {
public:
    static constexpr int kMaxRowsPerStripe = 32;

    RowStripes(int height, RenderPart part, FieldChoice field, bool upperHalfRowLater, int rowsPerStripe = 8);

    // The next stripe, as positions [begin, end) in the sequence; false when none is left.
    bool Take(int& begin, int& end);
    bool Exhausted() const { return next_.load(std::memory_order_relaxed) >= total_; }
    // The storage row at a position of the sequence.
    int RowAt(int position) const;
    // The upward shift of the window in target rows, the same for every part.
    double Shift() const { return runs_[0].shift; }

    RowStripes(const RowStripes&) = delete;
    RowStripes& operator=(const RowStripes&) = delete;

private:
    RenderRows runs_[2];
    int counts_[2] = {0, 0};
    int total_ = 0;
    int rowsPerStripe_;
    std::atomic<int> next_{0};
};

// Truncation toward zero, saturated well inside the 64-bit range so that differences of
// two results cannot overflow; NaN gives 0.
int64_t TruncSaturated(double v);

// Every pixel of one target row in the outside colour; the alpha is 255 in front of a
// 24-bit picture and 0 in front of a 32-bit one.
void FillOutsideRow(uint8_t* row, int width, int sourceBytesPerPixel);

// The source and target a renderer accepts: a 24- or 32-bit picture and a 32-bit target.
bool RenderablePair(const CDib& source, const CDib* target);
