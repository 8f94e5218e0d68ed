// Small picture files built in memory, byte by byte, for the reader tests and as seeds for
// the fuzz targets.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

struct ByteWriter {
    Bytes bytes;
    ByteWriter& u8(unsigned v);
    ByteWriter& le16(unsigned v);
    ByteWriter& le32(uint32_t v);
    ByteWriter& be16(unsigned v);
    ByteWriter& be32(uint32_t v);
    ByteWriter& text(const char* s);
    ByteWriter& raw(const Bytes& b);
    ByteWriter& zeros(size_t n);
    ByteWriter& put16(bool bigEndian, unsigned v) { return bigEndian ? be16(v) : le16(v); }
    ByteWriter& put32(bool bigEndian, uint32_t v) { return bigEndian ? be32(v) : le32(v); }
};

// The colour of pixel (x, y), y counted from the top line, in a test pattern that tells
// rows, columns and channels apart.
struct Colour {
    uint8_t red, green, blue, alpha;
};
Colour PatternColour(int x, int y);

// A picture's colour at (x, y), y counted from the top line, as 0xRRGGBB.
using PixelColour = std::function<uint32_t(int x, int y)>;

struct BmpSpec {
    int width = 3;
    int height = 2;
    int bits = 24;
    uint32_t compression = 0;
    bool declareShortFile = false;  // file size field ends half way through the rows
    uint32_t headerSize = 40;       // 108 and 124: the later headers, their extra fields zero
    // Null: the test pattern. Given: these colours, alpha 255; at 8 bits the green byte is
    // the index.
    PixelColour colour = nullptr;
    bool greyPalette = false;  // 8 bits: entry i is (i, i, i)
};
// Rows bottom-up, padded, blue first; 8-bit files get a palette of (i, 255 - i, i / 2)
// unless it is grey.
Bytes MakeBmp(const BmpSpec& spec);
// Writes bytes to a file; false when it cannot.
bool WriteFileBytes(const std::string& path, const Bytes& bytes);

struct TargaSpec {
    int width = 3;
    int height = 2;
    int depth = 24;
    int imageType = 2;
    int descriptor = 0;  // 0x20: first row in the file is the top line
    int idLength = 0;
    int mapLength = 0;
    int mapEntryBits = 24;
    size_t cutRowsAfter = SIZE_MAX;  // stop writing pixel data after this many rows
};
Bytes MakeTarga(const TargaSpec& spec);

struct TiffSpec {
    bool bigEndian = false;
    int width = 3;
    int height = 2;
    int samples = 3;
    int compression = 1;
    int rowsPerStrip = 0;       // 0: one strip
    bool shortOffsets = false;  // StripOffsets of type SHORT
    uint32_t directoryAt = 0;   // 0: after the data; else here (beyond 4095 too)
    bool writeSamples = true;
};
// Rows top-down, red first.
Bytes MakeTiff(const TiffSpec& spec);

struct PsdSpec {
    int width = 3;
    int height = 2;
    int channels = 3;
    int depth = 8;
    int mode = 3;         // 1 grey, 2 indexed, 3 RGB, 4 CMYK
    int compression = 0;  // 0 raw, 1 PackBits (every row one literal run), 2 other
    bool truncate = false;
};
// Planes top-down: red, green, blue, alpha of the pattern (grey: the red plane).
Bytes MakePsd(const PsdSpec& spec);
