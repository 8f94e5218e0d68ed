// Photoshop files, flattened image only: raw or PackBits rows, one plane per channel,
// big-endian throughout.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "PictureReaders.h"

namespace {

enum PhotoshopMode { kModeBitmap = 0, kModeGreyscale = 1, kModeIndexed = 2, kModeRgb = 3, kModeCmyk = 4 };

// Red, green, blue and alpha planes go to bytes 2, 1, 0 and 3 of a pixel.
constexpr int kRgbByte[4] = {2, 1, 0, 3};

// Unpacks one PackBits row: control byte n >= 0 copies n + 1 bytes, n < 0 repeats the
// next byte 1 - n times. Stops at the end of the packed bytes; writes stop at the end of
// the row.
void UnpackBits(const uint8_t* packed, size_t packedSize, uint8_t* row, size_t rowSize) {
    size_t in = 0, out = 0;
    while (in < packedSize) {
        int n = static_cast<int8_t>(packed[in++]);
        if (n >= 0) {
            for (int k = 0; k <= n && in < packedSize; ++k, ++in) {
                if (out < rowSize) {
                    row[out++] = packed[in];
                }
            }
        } else {
            if (in >= packedSize) {
                break;
            }
            uint8_t value = packed[in++];
            for (int k = 0; k < 1 - n; ++k) {
                if (out < rowSize) {
                    row[out++] = value;
                }
            }
        }
    }
}

// The fixed header: sizes, depth, colour mode and the colour data's length.
struct PhotoshopHeader {
    int channels = 0;
    uint32_t height = 0, width = 0;
    int depth = 0;
    int mode = 0;
    uint32_t colourDataLength = 0;
};

// kReadOk when the header is there and names a picture this reader shows: the modes up to
// RGB, or (cmyk) CMYK with four channels or more.
int ReadHeader(ByteCursor& file, bool cmyk, PhotoshopHeader* h) {
    file.SeekTo(12);
    h->channels = file.U16BE();
    h->height = file.U32BE();
    h->width = file.U32BE();
    h->depth = file.U16BE();
    h->mode = file.U16BE();
    h->colourDataLength = file.U32BE();
    if (file.CameShort()) {
        return kReadUnreadable;
    }
    if (cmyk ? h->mode != kModeCmyk || h->channels < 4 : h->mode > kModeRgb) {
        return kReadUnreadable;  // (CMYK), multichannel, duotone, Lab
    }
    if (h->width > static_cast<uint32_t>(kMaxPictureSide) || h->height > static_cast<uint32_t>(kMaxPictureSide)) {
        return kReadTooLarge;
    }
    return kReadOk;
}

// One sample's first byte into its pixel, by colour mode.
void PlaceSample(uint8_t* target, int mode, int channel, uint8_t value, const uint8_t (&table)[768]) {
    switch (mode) {
        case kModeGreyscale: target[0] = target[1] = target[2] = value; break;
        case kModeIndexed:
            target[0] = table[512 + value];
            target[1] = table[256 + value];
            target[2] = table[value];
            break;
        case kModeRgb: target[kRgbByte[channel]] = value; break;
        case kModeCmyk:
            // Inks are stored inverted (255 no ink): cyan, magenta and yellow give red,
            // green and blue, which black then darkens.
            if (channel < 3) {
                target[kRgbByte[channel]] = value;
            } else {
                for (int b = 0; b < 3; ++b) {
                    target[b] = static_cast<uint8_t>((target[b] * value + 127) / 255);
                }
            }
            break;
        default: break;  // bitmap mode stays black
    }
}

// Byte counts of the packed rows, channel after channel; only the `used` channels are kept.
bool ReadRowCounts(ByteCursor& file, const PhotoshopHeader& h, int used, std::vector<uint16_t>* counts) {
    counts->resize(static_cast<size_t>(used) * h.height);
    for (auto& count : *counts) {
        count = file.U16BE();
    }
    file.Skip(static_cast<uint64_t>(h.channels - used) * h.height * 2);
    return !file.CameShort();
}

// The flattened image in the modes up to RGB, or (cmyk) in CMYK mode alone.
int ReadFlattenedImage(CDib& picture, ByteCursor& file, bool cmyk) {
    PhotoshopHeader h;
    if (const int code = ReadHeader(file, cmyk, &h); code != kReadOk) {
        return code;
    }

    // The indexed-colour table: 256 red, 256 green, 256 blue.
    uint8_t table[768] = {};
    size_t tableBytes = std::min<uint32_t>(h.colourDataLength, sizeof table);
    file.Read(table, tableBytes);
    file.Skip(h.colourDataLength - tableBytes);
    file.Skip(file.U32BE());  // image resources
    file.Skip(file.U32BE());  // layer and mask information
    int compression = file.U16BE();
    if (file.CameShort()) {
        return kReadUnreadable;
    }
    // Only raw and PackBits data are planes of samples; anything else would be read as
    // pixels and shown as noise.
    if (compression > 1) {
        return kReadCompressed;
    }

    // CMYK gives colours alone: a fifth channel, alpha, is not read.
    int bits = cmyk ? 24 : std::min(std::max(h.channels * 8, 24), 32);
    if (!picture.Create(static_cast<int>(h.width), static_cast<int>(h.height), bits)) {
        return kReadNoMemory;
    }
    const int used = std::min(h.channels, 4);
    const size_t bytesPerSample = static_cast<size_t>(h.depth / 8);
    const size_t rowSize = static_cast<size_t>(h.width) * bytesPerSample;
    const int bpp = bits / 8;

    std::vector<uint16_t> counts;
    if (compression == 1 && !ReadRowCounts(file, h, used, &counts)) {
        return kReadUnreadable;
    }

    std::unique_ptr<uint8_t[]> row(new (std::nothrow) uint8_t[rowSize + 1]);
    std::unique_ptr<uint8_t[]> packed(new (std::nothrow) uint8_t[65536]);
    if (!row || !packed) {
        return kReadNoMemory;
    }
    for (int channel = 0; channel < used; ++channel) {
        for (uint32_t f = 0; f < h.height; ++f) {
            std::memset(row.get(), 0, rowSize + 1);
            if (compression == 1) {
                size_t count = counts[static_cast<size_t>(channel) * h.height + f];
                if (file.Read(packed.get(), count) < count) {
                    return kReadUnreadable;
                }
                UnpackBits(packed.get(), count, row.get(), rowSize);
            } else if (file.Read(row.get(), rowSize) < rowSize) {
                return kReadUnreadable;
            }
            // Rows run top-down in the file.
            uint8_t* target = picture.RowPtr(static_cast<int>(h.height - 1 - f));
            for (uint32_t c = 0; c < h.width; ++c, target += bpp) {
                // The first byte of a sample: the high byte at 16 bits a channel. Below
                // 8 bits a channel there is no byte to take.
                PlaceSample(target, h.mode, channel, bytesPerSample ? row[c * bytesPerSample] : 0, table);
            }
        }
    }
    return kReadOk;
}

}  // namespace

int ReadPhotoshop(CDib& picture, ByteCursor& file) { return ReadFlattenedImage(picture, file, false); }

int ReadPhotoshopCmyk(CDib& picture, ByteCursor& file) { return ReadFlattenedImage(picture, file, true); }
