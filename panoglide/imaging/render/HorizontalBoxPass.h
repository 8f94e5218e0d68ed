// The horizontal half of the box filter: one target row of 4-byte pixels from the scratch
// row, through per-column taps computed once per render.
#pragma once

#include <cstdint>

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
};

// Sets the packed pair weights of a tap from its count and weights.
void PackColumnWeights(ColumnTap& tap);

// Each byte = (first × pixel 0 + 256 × pixels 1 … count − 1 + last × pixel count) ×
// reciprocal ÷ 2^20; a 24-bit source (bpp 3) gives alpha 255, a 32-bit one filters it too.
// Guard columns get guardGrey and the outside alpha. The scratch row must have 16 readable
// bytes from the first pixel of any tap and 4 past the last pixel any tap reaches.
void HorizontalBoxPass(uint8_t* out, const ColumnTap* taps, int width, const uint8_t* scratch, int bpp);
