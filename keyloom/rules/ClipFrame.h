// One decoded clip frame as plain bytes: top-down rows of blue, green, red, each row padded
// to a multiple of 4 bytes (the layout the bitmap helpers take).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace keyloom {

struct ClipFrame {
    int width = 0;
    int height = 0;
    int stride = 0;
    std::vector<uint8_t> rows;

    const uint8_t* Pixel(int x, int y) const { return rows.data() + static_cast<size_t>(y) * stride + x * 3; }
};

inline int Rows24Stride(int width) { return (width * 3 + 3) & ~3; }

// Largest frame a reader accepts; a header beyond it is damaged, not a movie.
constexpr int kMaxFrameSide = 8192;

// Copies `height` rows of 24-bit pixels from a decoder's buffer of `size` bytes, whose rows
// are `width` pixels padded to 4 bytes and stored bottom row first when `bottomUp`, into a
// top-down frame. False, with `out` untouched, when the buffer is too small for the size.
bool CopyRows24(const uint8_t* buffer, size_t size, int width, int height, bool bottomUp, ClipFrame& out);

}  // namespace keyloom
