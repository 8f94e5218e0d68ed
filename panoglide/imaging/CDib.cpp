/*
 * Keeps one picture in two blocks it owns, the header with its palette and the pixel rows, and
 * gives row-wise access to them. Create sets up both blocks, and the size getters work from the
 * stored header, so they report 0 while the picture is empty. Depths below 8 have a header but no
 * pixels, which is why the pixel methods test pixels_ rather than header_. Copying, flipping and
 * channel swapping build on the stride and on RowPtr.
 */
#include "CDib.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

bool IsKnownDepth(int bits) {
    // Depths below 8 carry a palette but no pixel memory; nothing else has a layout here.
    return bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

}  // namespace

// Integer division makes bits / 8 whole bytes, so depths below 8 give a stride of 0. For example,
// 5 pixels at 24 bits take 15 bytes, and (15 + 3) & ~3 gives 16.
int DibRowBytes(int width, int bits) { return (width * (bits / 8) + 3) & ~3; }

int DibPaletteEntries(int bits) { return bits >= 1 && bits <= 8 ? 1 << bits : 0; }

// The result of Create is dropped here, so a caller learns of a refused size or failed allocation
// through IsEmpty.
CDib::CDib(int width, int height, int bits) { Create(width, height, bits); }

CDib::~CDib() = default;

// A call with the current size and depth succeeds at once and keeps pixels and palette as they
// are, so callers that need a black picture must clear it themselves. Refused arguments also leave
// the old picture untouched.
bool CDib::Create(int width, int height, int bits) {
    if (header_ && Width() == width && Height() == height && BitCount() == bits) {
        return true;
    }
    if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide || !IsKnownDepth(bits)) {
        return false;
    }
    // The old blocks go before the new ones are allocated, so a failed allocation below leaves the
    // picture empty, not in its former state. Pointers from RowPtr or Palette are invalid from
    // here on.
    header_.reset();
    pixels_.reset();
    widthCopy_ = 0;
    heightCopy_ = 0;

    int entries = DibPaletteEntries(bits);
    std::unique_ptr<uint8_t[]> header(new (std::nothrow) uint8_t[sizeof(DibHeader) + 4 * entries]);
    if (!header) {
        return false;
    }
    std::unique_ptr<uint8_t[]> pixels;
    if (bits >= 8) {
        // Widened before multiplying, so the product is formed in size_t; the largest picture,
        // 8192 x 8192 at 32 bits, needs 268435456 bytes.
        size_t bytes = static_cast<size_t>(DibRowBytes(width, bits)) * static_cast<size_t>(height);
        // Four spare bytes past the rows, as the pictures always had.
        pixels.reset(new (std::nothrow) uint8_t[bytes + 4]);
        if (!pixels) {
            return false;
        }
        std::memset(pixels.get(), 0, bytes + 4);
    }

    DibHeader h{};
    h.size = sizeof(DibHeader);
    h.width = width;
    h.height = height;
    h.planes = 1;
    h.bitCount = static_cast<uint16_t>(bits);
    h.compression = 0;
    h.imageSize = 0;
    h.xPelsPerMeter = 1600;
    h.yPelsPerMeter = 1600;
    h.colorsUsed = 0;
    h.colorsImportant = 0;
    std::memcpy(header.get(), &h, sizeof h);
    uint8_t* palette = header.get() + sizeof(DibHeader);
    for (int i = 0; i < entries; ++i) {
        // A grey ramp by index: 0..3 and 0..15 for the small palettes, not spread to 255.
        palette[4 * i + 0] = static_cast<uint8_t>(i);
        palette[4 * i + 1] = static_cast<uint8_t>(i);
        palette[4 * i + 2] = static_cast<uint8_t>(i);
        palette[4 * i + 3] = 0;
    }
    // Handed over only once both allocations have succeeded, so a header never describes pixels
    // that could not be allocated.
    header_ = std::move(header);
    pixels_ = std::move(pixels);
    widthCopy_ = static_cast<int16_t>(width);
    heightCopy_ = static_cast<int16_t>(height);
    return true;
}

const DibHeader* CDib::Header() const { return header_ ? reinterpret_cast<const DibHeader*>(header_.get()) : nullptr; }

int CDib::Width() const { return header_ ? Header()->width : 0; }

int CDib::Height() const { return header_ ? std::abs(Header()->height) : 0; }

int CDib::BitCount() const { return header_ ? Header()->bitCount : 0; }

int CDib::RowBytes() const { return header_ ? DibRowBytes(Width(), BitCount()) : 0; }

int CDib::PaletteEntries() const { return header_ ? DibPaletteEntries(BitCount()) : 0; }

uint8_t* CDib::Palette() { return header_ && PaletteEntries() ? header_.get() + sizeof(DibHeader) : nullptr; }

const uint8_t* CDib::Palette() const {
    return header_ && PaletteEntries() ? header_.get() + sizeof(DibHeader) : nullptr;
}

size_t CDib::PixelBytes() const {
    return pixels_ ? static_cast<size_t>(RowBytes()) * static_cast<size_t>(Height()) : 0;
}

// Rows count in memory order, so row 0 is the bottom line of the picture. A row out of range gives
// null, which PutRow and GetRow turn into doing nothing.
uint8_t* CDib::RowPtr(int row) {
    if (!pixels_ || row < 0 || row >= Height()) {
        return nullptr;
    }
    return pixels_.get() + static_cast<size_t>(row) * RowBytes();
}

const uint8_t* CDib::RowPtr(int row) const { return const_cast<CDib*>(this)->RowPtr(row); }

// Copies the full stride, so the source must hold the padding bytes too, not just the visible
// pixels.
void CDib::PutRow(int row, const uint8_t* source) {
    uint8_t* target = RowPtr(row);
    if (target && source) {
        std::memcpy(target, source, RowBytes());
    }
}

void CDib::GetRow(int row, uint8_t* destination, size_t maxBytes) const {
    const uint8_t* source = RowPtr(row);
    if (source && destination) {
        std::memcpy(destination, source, std::min(static_cast<size_t>(RowBytes()), maxBytes));
    }
}

bool CDib::CopyTo(CDib* other, bool recreate) const {
    if (!other || !pixels_) {
        return false;
    }
    if (recreate && !other->Create(Width(), Height(), BitCount())) {
        return false;
    }
    // Without re-creation the target keeps its own geometry: copy no more than it holds.
    size_t bytes = std::min(PixelBytes(), other->PixelBytes());
    if (bytes) {
        std::memcpy(other->pixels_.get(), pixels_.get(), bytes);
    }
    return true;
}

void CDib::FlipVertical() {
    int height = Height();
    int stride = RowBytes();
    if (!pixels_ || stride == 0) {
        return;
    }
    std::unique_ptr<uint8_t[]> scratch(new (std::nothrow) uint8_t[stride]);
    if (!scratch) {
        return;
    }
    // Swapping stops at the middle: with 5 rows, 0 and 4 then 1 and 3 change places and row 2
    // stays.
    for (int i = 0; i < height / 2; ++i) {
        uint8_t* a = RowPtr(i);
        uint8_t* b = RowPtr(height - 1 - i);
        std::memcpy(scratch.get(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, scratch.get(), stride);
    }
}

void CDib::SwapRedBlue() {
    int bytesPerPixel = BitCount() / 8;
    // Only 24- and 32-bit pixels have separate red and blue bytes.
    if (!pixels_ || bytesPerPixel < 3) {
        return;
    }
    for (int row = 0; row < Height(); ++row) {
        // Fetched anew for each row, because the padding at a row's end would throw off a pointer
        // that simply ran on.
        uint8_t* p = RowPtr(row);
        for (int x = 0; x < Width(); ++x, p += bytesPerPixel) {
            std::swap(p[0], p[2]);
        }
    }
}

void CDib::Draw(const DibRect& destination, DrawContext dc) {
    DibRect source{0, 0, Width(), Height()};
    DrawRect(destination, source, dc);
}
