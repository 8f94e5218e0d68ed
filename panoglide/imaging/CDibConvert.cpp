// ConvertInto: nearest-neighbour scaling into another picture's size and depth, inside
// an optional frame painted in one colour.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "CDib.h"

namespace {

struct Pixel {
    uint8_t blue, green, red, alpha;
};

// Column counts pixels, not bytes. The palette is used at 8 bits only and may be null at the other
// depths.
Pixel ReadPixel(const uint8_t* row, int column, int bits, const uint8_t* palette) {
    Pixel p{0, 0, 0, 0};
    switch (bits) {
        case 8: {
            const uint8_t* entry = palette + 4 * row[column];
            p = {entry[0], entry[1], entry[2], 0};
            break;
        }
        case 16: {
            unsigned v = row[2 * column] | (row[2 * column + 1] << 8);
            // The casts keep the low 8 bits, which puts each 5-bit channel in the top five bits of
            // its byte. The low three bits of green and red hold bits of the channel below: 0x7FFF
            // gives blue 248 but green and red 255. WritePixel shifts those bits out again, so
            // 16-bit values survive a round trip.
            p = {static_cast<uint8_t>(v * 8), static_cast<uint8_t>(v / 4), static_cast<uint8_t>(v / 128), 0};
            break;
        }
        case 24: p = {row[3 * column], row[3 * column + 1], row[3 * column + 2], 0}; break;
        case 32: p = {row[4 * column], row[4 * column + 1], row[4 * column + 2], row[4 * column + 3]}; break;
    }
    return p;
}

void WritePixel(uint8_t* row, int column, int bits, Pixel p) {
    switch (bits) {
        case 16: {
            // Keeps the top five bits of each channel: blue 255, green 0, red 255 becomes 0x7C1F,
            // stored low byte first.
            unsigned v = (p.blue >> 3) | ((p.green >> 3) << 5) | ((p.red >> 3) << 10);
            row[2 * column] = static_cast<uint8_t>(v);
            row[2 * column + 1] = static_cast<uint8_t>(v >> 8);
            break;
        }
        case 24:
            row[3 * column] = p.blue;
            row[3 * column + 1] = p.green;
            row[3 * column + 2] = p.red;
            break;
        case 32:
            row[4 * column] = p.blue;
            row[4 * column + 1] = p.green;
            row[4 * column + 2] = p.red;
            row[4 * column + 3] = p.alpha;
            break;
    }
}

bool CanRead(int bits) { return bits == 8 || bits == 16 || bits == 24 || bits == 32; }
// There is no 8-bit target because WritePixel has no way to choose a palette index.
bool CanWrite(int bits) { return bits == 16 || bits == 24 || bits == 32; }

}  // namespace

// The target must already have its size and depth, since they set the scale and the pixel format.
// Rows are taken in memory order on both sides, so the picture keeps its orientation.
bool CDib::ConvertInto(CDib* other, uint32_t colour, int border) const {
    if (!other || PixelBytes() == 0 || other->PixelBytes() == 0) {
        return false;
    }
    int sw = Width(), sh = Height(), sourceBits = BitCount();
    int dw = other->Width(), dh = other->Height(), targetBits = other->BitCount();
    // An identical format needs no conversion, and taking this way out before the depth check lets
    // 8-bit pictures be copied to 8-bit ones.
    if (sourceBits == targetBits && sh == dh && sw == dw && border == 0) {
        return CopyTo(other, false);
    }
    if (!CanRead(sourceBits) || !CanWrite(targetBits)) {
        return false;
    }

    // Four bytes a pixel is the widest format, and the 32 extra bytes cover row padding, so GetRow
    // and PutRow can move whole strides at any depth.
    size_t sourceScratch = 4 * static_cast<size_t>(sw) + 32;
    size_t targetScratch = 4 * static_cast<size_t>(dw) + 32;
    std::unique_ptr<uint8_t[]> sourceRow(new (std::nothrow) uint8_t[sourceScratch]);
    std::unique_ptr<uint8_t[]> targetRow(new (std::nothrow) uint8_t[targetScratch]);
    if (!sourceRow || !targetRow) {
        return false;
    }
    std::memset(sourceRow.get(), 0, sourceScratch);

    // Windows colour 0x00BBGGRR: red in the low byte. The frame has alpha 0.
    const Pixel frame{static_cast<uint8_t>((colour >> 16) & 255), static_cast<uint8_t>((colour >> 8) & 255),
                      static_cast<uint8_t>(colour & 255), 0};
    // (i - border) x sh / (dh - 2 x border): the product is exact, and one division in
    // floating point truncates the same on every FPU (x87 included).
    const double rowSpan = dh - 2 * border;
    // A frame that fills the target can make a span zero or negative, but then no row or column
    // counts as inside and the division is never reached.
    const double columnSpan = dw - 2 * border;
    const uint8_t* palette = Palette();

    for (int i = 0; i < dh; ++i) {
        bool borderRow = !(border <= i && i < dh - border);
        if (!borderRow) {
            // With 480 source rows, 240 target rows and a border of 20, the span is 200: row 20
            // reads source row 0 and row 219 reads 477, truncated from 477.6.
            int sourceRowIndex = static_cast<int>(static_cast<double>(i - border) * sh / rowSpan);
            GetRow(std::min(std::max(sourceRowIndex, 0), sh - 1), sourceRow.get(), sourceScratch);
        }
        for (int j = 0; j < dw; ++j) {
            Pixel p = frame;
            if (!borderRow && j >= border && j < dw - border) {
                int column = static_cast<int>(static_cast<double>(j - border) * sw / columnSpan);
                p = ReadPixel(sourceRow.get(), std::min(std::max(column, 0), sw - 1), sourceBits, palette);
                if (sourceBits != 32) {
                    p.alpha = 0;
                }
            }
            WritePixel(targetRow.get(), j, targetBits, p);
        }
        other->PutRow(i, targetRow.get());
    }
    return true;
}
