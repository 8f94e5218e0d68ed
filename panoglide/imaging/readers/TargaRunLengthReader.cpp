// Run-length Targa files (types 9 colour-mapped, 10 true colour, 11 grey), which the plain
// Targa reader refuses. Decoded here rather than by the system's imaging component, which
// has no Targa decoder on Windows. True colour and grey keep the plain reader's layouts
// (16, 24, 32 bits; 8 bits on the grey palette); colour-mapped pictures take their map's
// colours at 24 bits, or 32 when its entries carry alpha.
#include <cstdint>
#include <cstring>
#include <vector>

#include "PictureReaders.h"

namespace {

enum TargaType { kMappedRle = 9, kTrueColourRle = 10, kGreyRle = 11 };

// One map entry (15/16 bits 5-5-5, 24 or 32 bits blue first) as blue, green, red, alpha.
void MapEntry(ByteCursor& file, int bits, uint8_t* bgra) {
    if (bits == 15 || bits == 16) {
        const unsigned v = file.U16LE();
        const unsigned b = v & 31, g = (v >> 5) & 31, r = (v >> 10) & 31;
        bgra[0] = static_cast<uint8_t>((b << 3) | (b >> 2));
        bgra[1] = static_cast<uint8_t>((g << 3) | (g >> 2));
        bgra[2] = static_cast<uint8_t>((r << 3) | (r >> 2));
        bgra[3] = 255;
        return;
    }
    bgra[0] = file.U8();
    bgra[1] = file.U8();
    bgra[2] = file.U8();
    bgra[3] = bits == 32 ? file.U8() : 255;
}

}  // namespace

int ReadTargaRunLength(CDib& picture, ByteCursor& file) {
    file.SeekTo(0);
    const int idLength = file.U8();
    const int mapType = file.U8();
    const int imageType = file.U8();
    const int mapFirst = file.U16LE();
    const int mapLength = file.U16LE();
    const int mapEntryBits = file.U8();
    file.Skip(4);  // origin
    const int width = static_cast<int16_t>(file.U16LE());
    const int height = static_cast<int16_t>(file.U16LE());
    const int depth = file.U8();
    const int descriptor = file.U8();

    const bool mapped = imageType == kMappedRle;
    if (imageType != kMappedRle && imageType != kTrueColourRle && imageType != kGreyRle) {
        return kReadUnreadable;
    }
    const bool depthKnown =
        mapped ? depth == 8 && mapType == 1 &&
                     (mapEntryBits == 15 || mapEntryBits == 16 || mapEntryBits == 24 || mapEntryBits == 32)
        : imageType == kGreyRle ? depth == 8
                                : depth == 16 || depth == 24 || depth == 32;
    if (!depthKnown || width <= 0 || height <= 0) {
        return kReadUnreadable;
    }
    if (width > kMaxPictureSide || height > kMaxPictureSide) {
        return kReadTooLarge;
    }
    file.Skip(static_cast<uint64_t>(idLength));
    // The colour map: entries from mapFirst on; indices outside it read as black.
    std::vector<uint8_t> map(256 * 4, 0);
    if (mapLength != 0) {
        const uint64_t mapBytes = static_cast<uint64_t>(mapLength) * ((mapEntryBits + 7) / 8);
        if (mapped) {
            const uint64_t after = file.Position() + mapBytes;
            for (int i = 0; i < mapLength; ++i) {
                const int index = mapFirst + i;
                uint8_t entry[4];
                MapEntry(file, mapEntryBits, entry);
                if (index < 256) {
                    std::memcpy(&map[4 * index], entry, 4);
                }
            }
            file.SeekTo(after);
        } else {
            file.Skip(mapBytes);
        }
    }
    const int bits = mapped ? (mapEntryBits == 32 ? 32 : 24) : depth;
    if (!picture.Create(width, height, bits)) {
        return kReadNoMemory;
    }
    const int filePixelBytes = depth / 8;
    const int pixelBytes = bits / 8;
    // Packets may run on from one row into the next: the pixels are one stream, rows in file
    // order from storage row 0 (bottom line first unless the descriptor says otherwise).
    uint8_t value[4] = {};
    int repeat = 0, literal = 0;
    for (int row = 0; row < height; ++row) {
        uint8_t* target = picture.RowPtr(row);
        std::memset(target, 0, picture.RowBytes());
        for (int x = 0; x < width; ++x) {
            // A file cut off before its last pixel is refused.
            const size_t n = static_cast<size_t>(filePixelBytes);
            if (repeat == 0 && literal == 0) {
                uint8_t header = 0;
                if (file.Read(&header, 1) < 1) {
                    return kReadUnreadable;
                }
                if (header & 0x80) {
                    repeat = (header & 0x7F) + 1;
                    if (file.Read(value, n) < n) {
                        return kReadUnreadable;
                    }
                } else {
                    literal = header + 1;
                }
            }
            if (literal > 0) {
                if (file.Read(value, n) < n) {
                    return kReadUnreadable;
                }
                --literal;
            } else {
                --repeat;
            }
            uint8_t* p = target + static_cast<size_t>(x) * pixelBytes;
            if (mapped) {
                std::memcpy(p, &map[4 * value[0]], static_cast<size_t>(pixelBytes));
            } else {
                std::memcpy(p, value, static_cast<size_t>(pixelBytes));
            }
        }
    }
    if (descriptor & 0x20) {
        picture.FlipVertical();  // top-left origin
    }
    return kReadOk;
}
