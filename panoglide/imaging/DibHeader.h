// The 40-byte Windows bitmap information header, declared here so that the portable build
// holds pictures in exactly the layout GDI draws and BMP files carry.
#pragma once

#include <cstddef>
#include <cstdint>

struct DibHeader {
    uint32_t size;  // 40
    int32_t width;
    int32_t height;   // positive: rows bottom-up
    uint16_t planes;  // 1
    uint16_t bitCount;
    uint32_t compression;      // 0
    uint32_t imageSize;        // 0
    int32_t xPelsPerMeter;     // 1600
    int32_t yPelsPerMeter;     // 1600
    uint32_t colorsUsed;       // 0
    uint32_t colorsImportant;  // 0
};

static_assert(sizeof(DibHeader) == 40, "BITMAPINFOHEADER is 40 bytes");
static_assert(offsetof(DibHeader, bitCount) == 14, "bit count at byte 14");
static_assert(offsetof(DibHeader, colorsImportant) == 36, "last field at byte 36");
