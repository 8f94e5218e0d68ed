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

// The first directory's window: 4096 bytes of the file from its start or, for a directory
// beyond them, from the directory itself.
struct TiffWindow {
    bool bigEndian = false;
    std::vector<uint8_t> bytes = std::vector<uint8_t>(kWindowSize, 0);
    uint64_t base = 0;       // where the window starts in the file
    uint32_t directory = 0;  // where the directory starts in the window
};

int ReadWindow(ByteCursor& file, TiffWindow* w) {
    file.SeekTo(0);
    size_t got = file.Read(w->bytes.data(), kWindowSize);
    const std::vector<uint8_t>& b = w->bytes;
    if (got >= 4 && b[0] == 'I' && b[1] == 'I' && b[2] == 42) {
        w->bigEndian = false;
    } else if (got >= 4 && b[0] == 'M' && b[1] == 'M' && b[3] == 42) {
        w->bigEndian = true;
    } else {
        return kReadUnreadable;
    }
    {
        MemoryBytes head(w->bytes);
        ByteCursor at(head, 4);
        w->directory = at.U32(w->bigEndian);
    }
    if (w->directory > kWindowSize - 1) {
        w->base = w->directory;
        std::fill(w->bytes.begin(), w->bytes.end(), 0);
        if (!file.SeekTo(w->directory) || file.Read(w->bytes.data(), kWindowSize) == 0) {
            return kReadUnreadable;
        }
        w->directory = 0;
    }
    return kReadOk;
}

// What the directory says, with the defaults of a file that leaves a tag out. Without
// SamplesPerPixel a file has one sample a pixel, as TIFF defines it (greyscale writers leave
// the tag out).
struct TiffLayout {
    int width = 32, height = 32, bits = 8;
    uint32_t stripCount = 1, offsetSize = 2, rowsPerStrip = 8192;
    uint64_t stripPosition = 1;
    bool samplesKnown = true;
    // What the tags say that this reader cannot show: anything but 8 bits a sample, colours
    // other than grey (black at 0) or RGB, planes one after the other, premultiplied alpha.
    bool eightBits = true;
    int photometric = -1;  // absent
    unsigned planar = 1, extra = 0;
};

// Premultiplied alpha (ExtraSamples 1), noted before anything else: a decoder of the files
// refused later needs it too.
unsigned ExtraSamplesOf(ByteCursor& dir, const TiffWindow& w, unsigned entries) {
    unsigned extra = 0;
    for (unsigned i = 0; i < entries && w.directory + 14 + 12ull * i <= kWindowSize; ++i) {
        dir.SeekTo(w.directory + 2 + 12ull * i);
        if (dir.U16(w.bigEndian) == kExtraSamples) {
            dir.Skip(2);
            extra = dir.U32(w.bigEndian) == 1 ? dir.U16(w.bigEndian) : 0;
        }
    }
    return extra;
}

// The entries that lie inside the window; kReadOk unless a tag refuses the file.
int ReadDirectory(ByteCursor& file, const TiffWindow& w, TiffLayout* d, TiffFindings* findings) {
    const bool bigEndian = w.bigEndian;
    MemoryBytes windowBytes(w.bytes);
    ByteCursor dir(windowBytes, w.directory);
    unsigned entries = dir.U16(bigEndian);
    d->extra = ExtraSamplesOf(dir, w, entries);
    findings->associatedAlpha = d->extra == 1;
    for (unsigned i = 0; i < entries; ++i) {
        uint64_t entryAt = w.directory + 2 + 12ull * i;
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
                d->width = static_cast<int>(value);
                break;
            case kImageLength:
                if (value > static_cast<uint32_t>(kMaxPictureSide)) {
                    return kReadTooLarge;
                }
                d->height = static_cast<int>(value);
                break;
            case kCompression:
                findings->compression = value;
                if (value != 1) {
                    return kReadCompressed;
                }
                break;
            case kBitsPerSample: d->eightBits = AllEightBits(dir, file, valueAt, count, bigEndian); break;
            case kPhotometric: d->photometric = static_cast<int>(value); break;
            case kPlanarConfiguration: d->planar = value; break;
            case kStripOffsets:
                d->stripCount = count;
                dir.SeekTo(valueAt);
                d->stripPosition = dir.U32(bigEndian);
                d->offsetSize = type == kTypeShort ? 2 : 4;
                if (count == 1) {
                    d->stripPosition = value;  // a single offset sits in the entry itself
                } else if (static_cast<uint64_t>(count) * d->offsetSize <= 4) {
                    // Offsets that fit in the value field are kept there, not at a position it
                    // names: the table is the field itself.
                    d->stripPosition = w.base + valueAt;
                }
                break;
            case kSamplesPerPixel:
                // One, three or four samples make 8-, 24- and 32-bit rows; others have no
                // layout here.
                d->samplesKnown = value == 1 || value == 3 || value == 4;
                d->bits = static_cast<int>(value & 0xFFFF) * 8;
                break;
            case kRowsPerStrip: d->rowsPerStrip = value; break;
        }
    }
    return kReadOk;
}

// The strips' rows into consecutive storage rows, stopping at a short read.
void ReadStrips(CDib& picture, ByteCursor& file, const TiffLayout& d, bool bigEndian) {
    size_t rowBytes = static_cast<size_t>(d.bits) * d.width / 8;
    if (d.stripCount == 1) {
        if (file.SeekTo(d.stripPosition)) {
            ReadRows(picture, file, 0, d.height, rowBytes);
        }
        return;
    }
    for (uint32_t j = 0; j < d.stripCount; ++j) {
        uint64_t firstRow = static_cast<uint64_t>(d.rowsPerStrip) * j;
        // No later strip can hold a row of the picture.
        if (d.rowsPerStrip == 0 || firstRow >= static_cast<uint64_t>(d.height)) {
            break;
        }
        file.SeekTo(d.stripPosition + static_cast<uint64_t>(j) * d.offsetSize);
        uint32_t offset = d.offsetSize == 2 ? file.U16(bigEndian) : file.U32(bigEndian);
        uint64_t rows = std::min<uint64_t>(d.rowsPerStrip, d.height - firstRow);
        if (file.SeekTo(offset)) {
            ReadRows(picture, file, static_cast<int>(firstRow), static_cast<int>(rows), rowBytes);
        }
    }
}

}  // namespace

int ReadTiff(CDib& picture, ByteCursor& file, TiffFindings* findings) {
    TiffFindings ignored;
    if (!findings) {
        findings = &ignored;
    }
    TiffWindow window;
    if (const int code = ReadWindow(file, &window); code != kReadOk) {
        return code;
    }
    TiffLayout d;
    if (const int code = ReadDirectory(file, window, &d, findings); code != kReadOk) {
        return code;
    }
    if (!d.samplesKnown) {
        return kReadUnreadable;
    }
    if (!d.eightBits || (d.photometric >= 0 && d.photometric != kMinIsBlack && d.photometric != kRgb) ||
        (d.planar == 2 && d.bits > 8) || (d.extra == 1 && d.bits == 32)) {
        return kReadCompressed;
    }
    if (!picture.Create(d.width, d.height, d.bits)) {
        return kReadNoMemory;
    }
    ReadStrips(picture, file, d, window.bigEndian);
    // TIFF stores rows top-down with red first.
    picture.SwapRedBlue();
    picture.FlipVertical();
    return kReadOk;
}
