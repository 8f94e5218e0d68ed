#include <cstdint>
#include <cstring>

#include "PictureReaders.h"

int ReadTarga(CDib& picture, ByteCursor& file) {
    file.SeekTo(0);
    int idLength = file.U8();
    file.Skip(1);  // colour-map type
    int imageType = file.U8();
    file.Skip(2);  // first colour-map entry
    int mapLength = file.U16LE();
    int mapEntryBits = file.U8();
    file.Skip(4);  // origin
    int width = static_cast<int16_t>(file.U16LE());
    int height = static_cast<int16_t>(file.U16LE());
    int depth = file.U8();
    int descriptor = file.U8();

    // Any depth but these would give rows the rest of the system misreads.
    if ((depth != 8 && depth != 16 && depth != 24 && depth != 32) || width <= 0 || height <= 0) {
        return kReadUnreadable;
    }
    if (imageType > 3) {
        return kReadCompressed;  // run-length types
    }
    if (width > kMaxPictureSide || height > kMaxPictureSide) {
        return kReadTooLarge;
    }
    if (!picture.Create(width, height, depth)) {
        return kReadNoMemory;
    }
    // The colour map is skipped: an 8-bit Targa keeps the grey palette.
    file.Skip(static_cast<uint64_t>(idLength));
    if (mapLength != 0) {
        file.Skip(static_cast<uint64_t>(mapLength) * mapEntryBits / 8);
    }
    size_t rowBytes = static_cast<size_t>(depth) * width / 8;
    for (int row = 0; row < height; ++row) {
        uint8_t* target = picture.RowPtr(row);
        std::memset(target, 0, picture.RowBytes());
        // Rows follow each other without filler; a short file leaves the rest black.
        file.Read(target, rowBytes);
    }
    if (descriptor & 0x20) {
        picture.FlipVertical();  // top-left origin
    }
    return kReadOk;
}
