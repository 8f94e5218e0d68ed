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

// The flattened image in the modes up to RGB, or (cmyk) in CMYK mode alone.
int ReadFlattenedImage(CDib& picture, ByteCursor& file, bool cmyk) {
    file.SeekTo(12);
    int channels = file.U16BE();
    uint32_t height = file.U32BE();
    uint32_t width = file.U32BE();
    int depth = file.U16BE();
    int mode = file.U16BE();
    uint32_t colourDataLength = file.U32BE();
    if (file.CameShort()) {
        return kReadUnreadable;
    }
    if (cmyk ? mode != kModeCmyk || channels < 4 : mode > kModeRgb) {
        return kReadUnreadable;  // (CMYK), multichannel, duotone, Lab
    }
    if (width > static_cast<uint32_t>(kMaxPictureSide) || height > static_cast<uint32_t>(kMaxPictureSide)) {
        return kReadTooLarge;
    }

    // The indexed-colour table: 256 red, 256 green, 256 blue.
    uint8_t table[768] = {};
    size_t tableBytes = std::min<uint32_t>(colourDataLength, sizeof table);
    file.Read(table, tableBytes);
    file.Skip(colourDataLength - tableBytes);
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
    int bits = cmyk ? 24 : std::min(std::max(channels * 8, 24), 32);
    if (!picture.Create(static_cast<int>(width), static_cast<int>(height), bits)) {
        return kReadNoMemory;
    }
    const int used = std::min(channels, 4);
    const size_t bytesPerSample = static_cast<size_t>(depth / 8);
    const size_t rowSize = static_cast<size_t>(width) * bytesPerSample;
    const int bpp = bits / 8;

    // Byte counts of the packed rows, channel after channel; only the channels used are kept.
    std::vector<uint16_t> counts;
    if (compression == 1) {
        counts.resize(static_cast<size_t>(used) * height);
        for (auto& count : counts) {
            count = file.U16BE();
        }
        file.Skip(static_cast<uint64_t>(channels - used) * height * 2);
        if (file.CameShort()) {
            return kReadUnreadable;
        }
    }

    std::unique_ptr<uint8_t[]> row(new (std::nothrow) uint8_t[rowSize + 1]);
    std::unique_ptr<uint8_t[]> packed(new (std::nothrow) uint8_t[65536]);
    if (!row || !packed) {
        return kReadNoMemory;
    }
    for (int channel = 0; channel < used; ++channel) {
        for (uint32_t f = 0; f < height; ++f) {
            std::memset(row.get(), 0, rowSize + 1);
            if (compression == 1) {
                size_t count = counts[static_cast<size_t>(channel) * height + f];
                if (file.Read(packed.get(), count) < count) {
                    return kReadUnreadable;
                }
                UnpackBits(packed.get(), count, row.get(), rowSize);
            } else if (file.Read(row.get(), rowSize) < rowSize) {
                return kReadUnreadable;
            }
            // Rows run top-down in the file.
            uint8_t* target = picture.RowPtr(static_cast<int>(height - 1 - f));
            for (uint32_t c = 0; c < width; ++c, target += bpp) {
                // The first byte of a sample: the high byte at 16 bits a channel. Below
                // 8 bits a channel there is no byte to take.
                uint8_t value = bytesPerSample ? row[c * bytesPerSample] : 0;
                switch (mode) {
                    case kModeGreyscale: target[0] = target[1] = target[2] = value; break;
                    case kModeIndexed:
                        target[0] = table[512 + value];
                        target[1] = table[256 + value];
                        target[2] = table[value];
                        break;
                    case kModeRgb: target[kRgbByte[channel]] = value; break;
                    case kModeCmyk:
                        // Inks are stored inverted (255 no ink): cyan, magenta and yellow
                        // give red, green and blue, which black then darkens.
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
        }
    }
    return kReadOk;
}

}  // namespace

int ReadPhotoshop(CDib& picture, ByteCursor& file) { return ReadFlattenedImage(picture, file, false); }

int ReadPhotoshopCmyk(CDib& picture, ByteCursor& file) { return ReadFlattenedImage(picture, file, true); }
