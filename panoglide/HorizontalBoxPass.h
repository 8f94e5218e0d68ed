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
};

// Each byte = (first × pixel 0 + 256 × pixels 1 … count − 1 + last × pixel count) ×
// reciprocal ÷ 2^20; a 24-bit source (bpp 3) gives alpha 255, a 32-bit one filters it too.
// Guard columns get guardGrey and the outside alpha. The scratch row must have 4 readable
// bytes past the last pixel any tap reaches.
void HorizontalBoxPass(uint8_t* out, const ColumnTap* taps, int width, const uint8_t* scratch, int bpp);
