// One row of a 32-bit frame (blue, green, red, alpha) into a host image row of 32 bits (as
// it is) or 24 bits (alpha left out).
#pragma once

#include <cstdint>

// SimdLevel.h; kernels built for higher levels do not include its inline functions.
enum class SimdLevel;

// `level` chooses the kernel; it must not be above what the processor runs.
void CopyFrameRow(uint8_t* destination, const uint8_t* frameRow, int width, int destinationBytesPerPixel,
                  SimdLevel level);

// The 24-bit copy with SSE4.1: sixteen pixels a step.
void CopyFrameRowTo24Sse41(uint8_t* destination, const uint8_t* frameRow, int width);

class CDib;

// Every row of a 32-bit frame into a host image of width × height pixels: frame row i (row
// 0 the bottom line) goes to firstRow + i × step, so a negative step fills a top-down image
// from its last row. With twoThreads the render worker copies a share of the rows.
void CopyFrameRows(const CDib& frame, uint8_t* firstRow, intptr_t step, int width, int height,
                   int destinationBytesPerPixel, bool twoThreads);
