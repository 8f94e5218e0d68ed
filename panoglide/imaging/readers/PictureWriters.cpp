/*
 * Saves a picture to a stream as a BMP or an uncompressed Targa file. Each writer builds a header
 * in a byte array, low byte first, and sends it ahead of the pixels through a shared helper that
 * counts a short write as failure. The first failure stops the writing, so a false result can
 * leave part of a file in the stream.
 */
#include "PictureWriters.h"

#include <cstring>
#include <vector>

namespace {

void PutLe16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void PutLe32(uint8_t* p, uint32_t v) {
    PutLe16(p, v);
    PutLe16(p + 2, v >> 16);
}

// An empty block succeeds without touching the stream, which lets WriteBmp pass a palette of no
// entries.
bool WriteAll(Stream& stream, const void* bytes, size_t count) {
    return count == 0 || stream.Write(bytes, static_cast<long>(count)) == static_cast<long>(count);
}

}  // namespace

bool WriteBmp(const CDib& picture, Stream& stream) {
    uint32_t paletteBytes = 4u * static_cast<uint32_t>(picture.PaletteEntries());
    // 54 is the 14-byte file header plus a 40-byte information header; 256 palette entries move
    // the pixels to 54 + 1024 = 1078.
    uint32_t pixelOffset = 54 + paletteBytes;
    uint8_t fileHeader[14] = {'B', 'M'};
    PutLe32(fileHeader + 2, pixelOffset + static_cast<uint32_t>(picture.PixelBytes()));
    PutLe32(fileHeader + 10, pixelOffset);
    // The picture's own information header goes out unchanged, palette and rows after it.
    return WriteAll(stream, fileHeader, sizeof fileHeader) && WriteAll(stream, picture.Header(), sizeof(DibHeader)) &&
           WriteAll(stream, picture.Palette(), paletteBytes) &&
           WriteAll(stream, picture.RowPtr(0), picture.PixelBytes());
}

bool WriteTarga(const CDib& picture, Stream& stream) {
    int bits = picture.BitCount();
    uint8_t header[18] = {};
    header[2] = 2;  // uncompressed true colour
    PutLe16(header + 12, static_cast<uint32_t>(picture.Width()));
    PutLe16(header + 14, static_cast<uint32_t>(picture.Height()));
    header[16] = static_cast<uint8_t>(bits);
    // Alpha bits in the descriptor (8 at 32 bits), origin bottom-left.
    header[17] = static_cast<uint8_t>((bits & 7) + (bits > 24 ? bits - 24 : 0));
    if (!WriteAll(stream, header, sizeof header)) {
        return false;
    }
    // Counts pixels only: 5 pixels at 24 bits send 15 bytes, whatever RowBytes is.
    size_t rowBytes = static_cast<size_t>(picture.Width()) * (bits / 8);
    for (int row = 0; row < picture.Height(); ++row) {
        // Rows without their padding, the bottom line first.
        if (!WriteAll(stream, picture.RowPtr(row), rowBytes)) {
            return false;
        }
    }
    return true;
}
