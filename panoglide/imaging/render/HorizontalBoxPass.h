// The horizontal half of the box filter: one target row of 4-byte pixels from the scratch
// row, through per-column taps computed once per render.
#pragma once

#include <cstddef>
#include <cstdint>

// SimdLevel.h; kernels built for higher levels do not include its inline functions.
enum class SimdLevel;

struct ColumnTap {
    int32_t offset;      // first scratch byte; -1 when the column sees only the guard
    int32_t count;       // pixels after the first one; the last of them carries `last`
    int32_t first;       // weight of the first pixel (1/256 of a pixel; both weights when count is 0)
    int32_t last;        // weight of the last pixel
    int32_t reciprocal;  // 2^20 / total weight, rounded down
    uint8_t guardGrey;   // the column's value when it sees only the guard
    // Filled by PackColumnWeights: the weights as 16-bit pairs (pixel 2i low, 2i + 1 high)
    // for the vector pass, pixels beyond the last one weighing 0.
    int32_t pair01;    // pixels 0 and 1
    int32_t pair23;    // pixels 2 and 3 (cells of up to four pixels)
    int32_t lastPair;  // the last pair of longer cells; the ones between weigh 256 each
    // The last block of four pixels of cells longer than four (pixels 4 × (count / 4) on),
    // for the kernels that read four pixels at a time; the blocks between weigh 256 each.
    int32_t tail01;
    int32_t tail23;
};

// Sets the packed pair weights of a tap from its count and weights.
void PackColumnWeights(ColumnTap& tap);

// Each byte = (first × pixel 0 + 256 × pixels 1 … count − 1 + last × pixel count) ×
// reciprocal ÷ 2^20; a 24-bit source (bpp 3) gives alpha 255, a 32-bit one filters it too.
// Guard columns get guardGrey and the outside alpha. The scratch row must have 16 readable
// bytes from every pixel any tap reaches. The processor's best kernel does the work.
// `level` chooses the kernel; it must not be above what the processor runs.
void HorizontalBoxPass(uint8_t* out, const ColumnTap* taps, int width, const uint8_t* scratch, int bpp,
                       SimdLevel level);
// The baseline kernel.
void HorizontalBoxPassSse2(uint8_t* out, const ColumnTap* taps, int width, const uint8_t* scratch, int bpp);

// The kernels that read the pairs two at a time rely on this order.
static_assert(offsetof(ColumnTap, pair23) == offsetof(ColumnTap, pair01) + 4, "pair weights side by side");
static_assert(offsetof(ColumnTap, tail23) == offsetof(ColumnTap, tail01) + 4, "tail weights side by side");
