// LoadResourceBitmap: a 1-bit bitmap resource becomes a 24-bit picture, white where a bit
// is set and black where it is clear.
#include <cstdlib>

#include "CDib.h"
#include "CrossPlatformResources.h"

namespace {

// Assembled byte by byte, so the data needs no alignment and the host's byte order does not
// matter.
uint32_t Le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

bool CDib::LoadResourceBitmap(int resourceId) {
    ResourceBytes bytes{nullptr, 0};
    if (!FindBitmapResource(resourceId, &bytes) || bytes.size < 40) {
        return false;
    }
    uint32_t headerSize = Le32(bytes.data);
    int32_t width = static_cast<int32_t>(Le32(bytes.data + 4));
    int32_t height = static_cast<int32_t>(Le32(bytes.data + 8));
    unsigned bitCount = bytes.data[14] | (bytes.data[15] << 8);
    unsigned colorsUsed = Le32(bytes.data + 32);
    // INT32_MIN is refused because std::abs cannot represent its positive value.
    if (bitCount != 1 || headerSize < 40 || headerSize > bytes.size || height == 0 || height == INT32_MIN) {
        return false;
    }
    bool topDown = height < 0;
    int rows = std::abs(height);
    // Create also turns away a width of zero or less, so the stride and loops below can rely on a
    // positive one.
    if (!Create(width, rows, 24)) {
        return false;
    }
    // The palette is only skipped, never read; a count of 0 means both entries, 8 bytes.
    size_t paletteBytes = 4 * static_cast<size_t>(colorsUsed ? (colorsUsed > 2 ? 2 : colorsUsed) : 2);
    size_t bitsOffset = headerSize + paletteBytes;
    // Source rows are padded to 32 bits: 33 pixels take 8 bytes.
    size_t sourceStride = ((static_cast<size_t>(width) + 31) / 32) * 4;
    for (int y = 0; y < rows; ++y) {
        size_t rowStart = bitsOffset + sourceStride * static_cast<size_t>(y);
        // The picture is stored bottom-up, so the first row of a top-down resource goes to the
        // last row.
        uint8_t* target = RowPtr(topDown ? rows - 1 - y : y);
        for (int x = 0; x < width; ++x) {
            size_t at = rowStart + static_cast<size_t>(x) / 8;
            // A resource shorter than its header says leaves the rest black.
            bool set = at < bytes.size && (bytes.data[at] & (0x80 >> (x % 8)));
            uint8_t value = set ? 255 : 0;
            target[3 * x] = target[3 * x + 1] = target[3 * x + 2] = value;
        }
    }
    return true;
}
