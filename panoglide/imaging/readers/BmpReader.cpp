#include <algorithm>
#include <cstdint>

#include "PictureReaders.h"

int ReadBmp(CDib& picture, ByteCursor& file) {
    file.SeekTo(0);
    file.Skip(2);
    uint32_t fileSize = file.U32LE();
    file.Skip(4);
    uint32_t pixelOffset = file.U32LE();
    uint32_t headerSize = file.U32LE();
    int32_t width = static_cast<int32_t>(file.U32LE());
    int32_t height = static_cast<int32_t>(file.U32LE());
    file.Skip(2);  // planes
    int bitCount = file.U16LE();
    uint32_t compression = file.U32LE();

    if (compression != 0) {
        return kReadCompressed;
    }
    if (width > kMaxPictureSide || height > kMaxPictureSide) {
        return kReadTooLarge;
    }
    if (bitCount < 8) {
        return kReadFewColours;
    }
    // Only these depths have a pixel layout the rest of the system reads.
    if (bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32) {
        return kReadUnreadable;
    }
    // A top-down file (negative height) cannot be created and reads as out of memory.
    if (!picture.Create(width, height, bitCount)) {
        return kReadNoMemory;
    }
    if (bitCount == 8) {
        // The palette follows the information header, whose size grew with later versions
        // (108 and 124 bytes); a shorter one than the 40 bytes read here counts as 40.
        file.SeekTo(14 + static_cast<uint64_t>(std::max<uint32_t>(headerSize, 40)));
        file.Read(picture.Palette(), 1024);
    }
    // The rows are stored exactly as in memory; the header's file size bounds them too.
    size_t available = fileSize > pixelOffset ? fileSize - pixelOffset : 0;
    size_t count = std::min(available, picture.PixelBytes());
    if (file.SeekTo(pixelOffset)) {
        for (int row = 0; row < picture.Height() && count > 0; ++row) {
            size_t n = std::min(count, static_cast<size_t>(picture.RowBytes()));
            if (file.Read(picture.RowPtr(row), n) < n) {
                break;
            }
            count -= n;
        }
    }
    return kReadOk;
}
