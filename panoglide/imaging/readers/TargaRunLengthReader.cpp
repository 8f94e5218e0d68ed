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

// The 18-byte header.
struct TargaHeader {
    int idLength = 0, mapType = 0, imageType = 0;
    int mapFirst = 0, mapLength = 0, mapEntryBits = 0;
    int width = 0, height = 0, depth = 0, descriptor = 0;
    bool Mapped() const { return imageType == kMappedRle; }
};

// kReadOk when the header names a run-length picture of a layout this reader knows.
int ReadHeader(ByteCursor& file, TargaHeader* h) {
    file.SeekTo(0);
    h->idLength = file.U8();
    h->mapType = file.U8();
    h->imageType = file.U8();
    h->mapFirst = file.U16LE();
    h->mapLength = file.U16LE();
    h->mapEntryBits = file.U8();
    file.Skip(4);  // origin
    h->width = static_cast<int16_t>(file.U16LE());
    h->height = static_cast<int16_t>(file.U16LE());
    h->depth = file.U8();
    h->descriptor = file.U8();

    if (h->imageType != kMappedRle && h->imageType != kTrueColourRle && h->imageType != kGreyRle) {
        return kReadUnreadable;
    }
    const int entry = h->mapEntryBits, depth = h->depth;
    const bool depthKnown =
        h->Mapped() ? depth == 8 && h->mapType == 1 && (entry == 15 || entry == 16 || entry == 24 || entry == 32)
        : h->imageType == kGreyRle ? depth == 8
                                   : depth == 16 || depth == 24 || depth == 32;
    if (!depthKnown || h->width <= 0 || h->height <= 0) {
        return kReadUnreadable;
    }
    if (h->width > kMaxPictureSide || h->height > kMaxPictureSide) {
        return kReadTooLarge;
    }
    return kReadOk;
}

// The colour map, which follows the identification field: entries from mapFirst on, as
// blue, green, red, alpha; indices outside it read as black. Unmapped pictures skip it.
std::vector<uint8_t> ReadColourMap(ByteCursor& file, const TargaHeader& h) {
    std::vector<uint8_t> map(256 * 4, 0);
    if (h.mapLength == 0) {
        return map;
    }
    const uint64_t mapBytes = static_cast<uint64_t>(h.mapLength) * ((h.mapEntryBits + 7) / 8);
    if (!h.Mapped()) {
        file.Skip(mapBytes);
        return map;
    }
    const uint64_t after = file.Position() + mapBytes;
    for (int i = 0; i < h.mapLength; ++i) {
        const int index = h.mapFirst + i;
        uint8_t entry[4];
        MapEntry(file, h.mapEntryBits, entry);
        if (index < 256) {
            std::memcpy(&map[4 * index], entry, 4);
        }
    }
    file.SeekTo(after);
    return map;
}

// The file's pixels as one stream of packets: a header byte, then one value repeated
// (high bit set) or that many values one after another. Packets may run on from one row
// into the next.
class PacketStream {
public:
    PacketStream(ByteCursor& file, int pixelBytes) : file_(file), n_(static_cast<size_t>(pixelBytes)) {}

    // The next pixel's file bytes; false when the file is cut off before it.
    bool Next(uint8_t (&value)[4]) {
        if (repeat_ == 0 && literal_ == 0) {
            uint8_t header = 0;
            if (file_.Read(&header, 1) < 1) {
                return false;
            }
            if (header & 0x80) {
                repeat_ = (header & 0x7F) + 1;
                if (file_.Read(value, n_) < n_) {
                    return false;
                }
            } else {
                literal_ = header + 1;
            }
        }
        if (literal_ > 0) {
            if (file_.Read(value, n_) < n_) {
                return false;
            }
            --literal_;
        } else {
            --repeat_;
        }
        return true;
    }

private:
    ByteCursor& file_;
    const size_t n_;
    int repeat_ = 0, literal_ = 0;
};

}  // namespace

int ReadTargaRunLength(CDib& picture, ByteCursor& file) {
    TargaHeader h;
    if (const int code = ReadHeader(file, &h); code != kReadOk) {
        return code;
    }
    file.Skip(static_cast<uint64_t>(h.idLength));
    const std::vector<uint8_t> map = ReadColourMap(file, h);
    const bool mapped = h.Mapped();
    const int bits = mapped ? (h.mapEntryBits == 32 ? 32 : 24) : h.depth;
    if (!picture.Create(h.width, h.height, bits)) {
        return kReadNoMemory;
    }
    const size_t pixelBytes = static_cast<size_t>(bits / 8);
    // Rows in file order from storage row 0 (bottom line first unless the descriptor says
    // otherwise).
    PacketStream pixels(file, h.depth / 8);
    uint8_t value[4] = {};
    for (int row = 0; row < h.height; ++row) {
        uint8_t* target = picture.RowPtr(row);
        std::memset(target, 0, picture.RowBytes());
        for (int x = 0; x < h.width; ++x) {
            // A file cut off before its last pixel is refused.
            if (!pixels.Next(value)) {
                return kReadUnreadable;
            }
            uint8_t* p = target + static_cast<size_t>(x) * pixelBytes;
            std::memcpy(p, mapped ? &map[4 * value[0]] : value, pixelBytes);
        }
    }
    if (h.descriptor & 0x20) {
        picture.FlipVertical();  // top-left origin
    }
    return kReadOk;
}
