// Uncompressed, chunky 8-bit-a-sample TIFF: the first directory is taken from one 4096-byte
// window of the file; strips are read from the file itself.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "PictureReaders.h"

namespace {

constexpr size_t kWindowSize = 4096;

enum TiffTag {
    kImageWidth = 256,
    kImageLength = 257,
    kBitsPerSample = 258,
    kCompression = 259,
    kPhotometric = 262,
    kStripOffsets = 273,
    kSamplesPerPixel = 277,
    kRowsPerStrip = 278,
    kPlanarConfiguration = 284,
    kExtraSamples = 338,
};

enum Photometric { kMinIsBlack = 1, kRgb = 2 };

enum TiffType { kTypeShort = 3, kTypeLong = 4 };

// Reads height rows of rowBytes from the cursor's position into storage rows from `first`.
// Returns false at a short read.
bool ReadRows(CDib& picture, ByteCursor& file, int first, int count, size_t rowBytes) {
    for (int r = 0; r < count; ++r) {
        if (file.Read(picture.RowPtr(first + r), rowBytes) < rowBytes) {
            return false;
        }
    }
    return true;
}

// The values of a SHORT array tag are 8 (or the tag is absent): the eight bits a sample
// this reader assumes. Short arrays sit in the entry, longer ones where it points.
bool AllEightBits(ByteCursor& dir, ByteCursor& file, uint64_t valueAt, uint32_t count, bool bigEndian) {
    if (count == 0) {
        return true;
    }
    ByteCursor* from = &dir;
    if (static_cast<uint64_t>(count) * 2 > 4) {
        dir.SeekTo(valueAt);
        from = &file;
        if (!file.SeekTo(dir.U32(bigEndian))) {
            return false;
        }
    } else {
        dir.SeekTo(valueAt);
    }
    // Past the end of the file a value reads as 0, which is not 8.
    for (uint32_t i = 0; i < count && i < 16; ++i) {
        if (from->U16(bigEndian) != 8) {
            return false;
        }
    }
    return true;
}

}  // namespace

int ReadTiff(CDib& picture, ByteCursor& file, TiffFindings* findings) {
    TiffFindings ignored;
    if (!findings) {
        findings = &ignored;
    }
    std::vector<uint8_t> window(kWindowSize, 0);
    file.SeekTo(0);
    size_t got = file.Read(window.data(), kWindowSize);
    bool bigEndian;
    if (got >= 4 && window[0] == 'I' && window[1] == 'I' && window[2] == 42) {
        bigEndian = false;
    } else if (got >= 4 && window[0] == 'M' && window[1] == 'M' && window[3] == 42) {
        bigEndian = true;
    } else {
        return kReadUnreadable;
    }

    uint32_t directory;
    {
        MemoryBytes head(window);
        ByteCursor at(head, 4);
        directory = at.U32(bigEndian);
    }
    // Where the window starts in the file.
    uint64_t windowBase = 0;
    if (directory > kWindowSize - 1) {
        windowBase = directory;
        std::fill(window.begin(), window.end(), 0);
        if (!file.SeekTo(directory) || file.Read(window.data(), kWindowSize) == 0) {
            return kReadUnreadable;
        }
        directory = 0;
    }

    // Without SamplesPerPixel a file has one sample a pixel, as TIFF defines it (greyscale
    // writers leave the tag out).
    int width = 32, height = 32, bits = 8;
    uint32_t stripCount = 1, offsetSize = 2, rowsPerStrip = 8192;
    uint64_t stripPosition = 1;
    bool samplesKnown = true;
    // What the tags say that this reader cannot show: anything but 8 bits a sample, colours
    // other than grey (black at 0) or RGB, planes one after the other, premultiplied alpha.
    bool eightBits = true;
    int photometric = -1;  // absent
    unsigned planar = 1, extra = 0;

    MemoryBytes windowBytes(window);
    ByteCursor dir(windowBytes);
    dir.SeekTo(directory);
    unsigned entries = dir.U16(bigEndian);
    // Premultiplied alpha is noted first: a decoder of the files refused below needs it too.
    for (unsigned i = 0; i < entries && directory + 14 + 12ull * i <= kWindowSize; ++i) {
        dir.SeekTo(directory + 2 + 12ull * i);
        if (dir.U16(bigEndian) == kExtraSamples) {
            dir.Skip(2);
            extra = dir.U32(bigEndian) == 1 ? dir.U16(bigEndian) : 0;
        }
    }
    findings->associatedAlpha = extra == 1;
    for (unsigned i = 0; i < entries; ++i) {
        uint64_t entryAt = directory + 2 + 12ull * i;
        if (entryAt + 12 > kWindowSize) {
            break;  // the rest of the directory lies outside the window
        }
        dir.SeekTo(entryAt);
        unsigned tag = dir.U16(bigEndian);
        unsigned type = dir.U16(bigEndian);
        uint32_t count = dir.U32(bigEndian);
        uint64_t valueAt = dir.Position();
        uint32_t value = type == kTypeLong ? dir.U32(bigEndian) : dir.U16(bigEndian);
        switch (tag) {
            case kImageWidth:
                if (value > static_cast<uint32_t>(kMaxPictureSide)) {
                    return kReadTooLarge;
                }
                width = static_cast<int>(value);
                break;
            case kImageLength:
                if (value > static_cast<uint32_t>(kMaxPictureSide)) {
                    return kReadTooLarge;
                }
                height = static_cast<int>(value);
                break;
            case kCompression:
                findings->compression = value;
                if (value != 1) {
                    return kReadCompressed;
                }
                break;
            case kBitsPerSample: eightBits = AllEightBits(dir, file, valueAt, count, bigEndian); break;
            case kPhotometric: photometric = static_cast<int>(value); break;
            case kPlanarConfiguration: planar = value; break;
            case kStripOffsets:
                stripCount = count;
                dir.SeekTo(valueAt);
                stripPosition = dir.U32(bigEndian);
                offsetSize = type == kTypeShort ? 2 : 4;
                if (count == 1) {
                    stripPosition = value;  // a single offset sits in the entry itself
                } else if (static_cast<uint64_t>(count) * offsetSize <= 4) {
                    // Offsets that fit in the value field are kept there, not at a position it
                    // names: the table is the field itself.
                    stripPosition = windowBase + valueAt;
                }
                break;
            case kSamplesPerPixel:
                // One, three or four samples make 8-, 24- and 32-bit rows; others have no
                // layout here.
                samplesKnown = value == 1 || value == 3 || value == 4;
                bits = static_cast<int>(value & 0xFFFF) * 8;
                break;
            case kRowsPerStrip: rowsPerStrip = value; break;
        }
    }
    if (!samplesKnown) {
        return kReadUnreadable;
    }
    if (!eightBits || (photometric >= 0 && photometric != kMinIsBlack && photometric != kRgb) ||
        (planar == 2 && bits > 8) || (extra == 1 && bits == 32)) {
        return kReadCompressed;
    }
    if (!picture.Create(width, height, bits)) {
        return kReadNoMemory;
    }

    size_t rowBytes = static_cast<size_t>(bits) * width / 8;
    if (stripCount == 1) {
        if (file.SeekTo(stripPosition)) {
            ReadRows(picture, file, 0, height, rowBytes);
        }
    } else {
        for (uint32_t j = 0; j < stripCount; ++j) {
            uint64_t firstRow = static_cast<uint64_t>(rowsPerStrip) * j;
            // No later strip can hold a row of the picture.
            if (rowsPerStrip == 0 || firstRow >= static_cast<uint64_t>(height)) {
                break;
            }
            file.SeekTo(stripPosition + static_cast<uint64_t>(j) * offsetSize);
            uint32_t offset = offsetSize == 2 ? file.U16(bigEndian) : file.U32(bigEndian);
            uint64_t rows = std::min<uint64_t>(rowsPerStrip, height - firstRow);
            if (file.SeekTo(offset)) {
                ReadRows(picture, file, static_cast<int>(firstRow), static_cast<int>(rows), rowBytes);
            }
        }
    }
    // TIFF stores rows top-down with red first.
    picture.SwapRedBlue();
    picture.FlipVertical();
    return kReadOk;
}
