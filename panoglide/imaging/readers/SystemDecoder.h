// Pictures the built-in readers refuse, or would read wrongly, decoded by the system's own
// imaging component: the Windows Imaging Component on Windows, FFmpeg's image decoders
// elsewhere. PNG, GIF, TIFF and BMP files only; the result is the picture's own layout,
// bottom-up with blue first, 24 bits, or 32 with the alpha kept where any pixel is not
// opaque.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ByteCursor.h"
#include "CDib.h"

// What the built-in TIFF reader learnt from a file's tags that a decoder may not say.
struct SystemDecodeHints {
    bool associatedAlpha = false;  // colours are stored multiplied by their alpha
    unsigned tiffCompression = 1;
};

// Whether the file starts like a PNG, GIF, TIFF or BMP file (reads from its start).
bool SystemDecoderKnows(ByteCursor& file);

// Decodes the whole file (read from its start through the cursor) into the picture.
int ReadWithSystemDecoder(CDib& picture, ByteCursor& file, const SystemDecodeHints& hints);

// One decoded picture, rows from the top line, 4 bytes a pixel: blue, green, red, alpha.
struct DecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bgra;
    bool alphaAsStored = false;  // colours left as the file stores them, multiplied or not
};

// The platform's half: decodes a file held in memory. Returns kReadOk, kReadTooLarge (a
// side above kMaxPictureSide, found before the pixels are decoded), kReadNoMemory or
// kReadUnreadable.
int DecodeWithSystem(const uint8_t* data, size_t size, const SystemDecodeHints& hints, DecodedPicture* picture);
