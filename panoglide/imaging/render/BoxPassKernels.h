// The vector kernels of the two box passes, one set per instruction level, each in a file
// of its own built for that level. They give the bytes of the baseline SSE2 kernels
// exactly: every sum is the same integer, and (sum × reciprocal) >> 20 stays below 2^28,
// so a 32-bit multiply keeps the whole product. Callers choose with the processor's level
// and only call a kernel its processor runs. Nothing here may be an inline function with
// external linkage: the linker could keep a copy built for a higher level.
#pragma once

#include <cstddef>
#include <cstdint>

#include "HorizontalBoxPass.h"
#include "VerticalBoxPass.h"

// Bytes [begin, end) of the vertical pass, end - begin at least 16; the box's weights are
// non-negative and below 32768.
void VerticalBoxPassSse41(uint8_t* scratch, const VerticalBox& box, size_t begin, size_t end);
void VerticalBoxPassAvx2(uint8_t* scratch, const VerticalBox& box, size_t begin, size_t end);

// One target row of the horizontal pass, with HorizontalBoxPass's rules and reads.
void HorizontalBoxPassSse41(uint8_t* out, const ColumnTap* taps, int width, const uint8_t* scratch, int bpp);
void HorizontalBoxPassAvx2(uint8_t* out, const ColumnTap* taps, int width, const uint8_t* scratch, int bpp);

// Whether a tap goes through the vector kernels: unsigned products need non-negative
// weights, and the 16-bit pairs weights below 32768 (windows of negative width can give
// others, and take the plain loop).
static inline bool VectorTap(const ColumnTap& tap) {
    return tap.first >= 0 && tap.last >= 0 && tap.reciprocal >= 0 && tap.first < 32768;
}
