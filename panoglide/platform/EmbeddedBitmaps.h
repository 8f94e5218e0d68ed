// Bitmap resources compiled into the build without Win32 resources.
#pragma once

#include <cstddef>
#include <cstdint>

struct EmbeddedBitmap {
    int id;
    const uint8_t* data;  // packed DIB, as a resource holds it (no file header)
    size_t size;
};

extern const EmbeddedBitmap kEmbeddedBitmaps[];
extern const size_t kEmbeddedBitmapCount;
