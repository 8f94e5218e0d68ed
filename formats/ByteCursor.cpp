/*
 * Hands out numbers and blocks from a ByteSource while keeping a position. Each number goes
 * through Read, which advances by the bytes really obtained and sets short_ when some were
 * missing. Nothing here clears short_, so a caller can make a run of reads and check once at the
 * end.
 */
#include "ByteCursor.h"

#include <cstring>

size_t MemoryBytes::ReadAt(uint64_t offset, void* into, size_t count) {
    if (offset >= size_) return 0;
    // The test above keeps this subtraction from wrapping.
    const uint64_t left = size_ - offset;
    const size_t n = count < left ? count : static_cast<size_t>(left);
    std::memcpy(into, data_ + offset, n);
    return n;
}

bool ByteCursor::SeekTo(uint64_t position) {
    position_ = position;
    return position <= source_.Reach();
}

bool ByteCursor::Skip(uint64_t count) {
    uint64_t target = position_ + count;
    // A sum that wraps becomes the largest position instead of a jump backwards.
    if (target < position_) target = UINT64_MAX;
    const uint64_t size = source_.Size();
    if (size != kUnknownSize && target > size) {
        // With 10 bytes, skipping 5 from 8 stops at 10, while a cursor already at 12 stays there.
        position_ = position_ > size ? position_ : size;
        short_ = true;
        return false;
    }
    return SeekTo(target);
}

uint64_t ByteCursor::Remaining() const {
    const uint64_t size = source_.Size();
    return position_ < size ? size - position_ : 0;
}

size_t ByteCursor::Read(void* destination, size_t count) {
    size_t done = 0;
    if (position_ <= source_.Reach()) {
        done = source_.ReadAt(position_, destination, count);
        position_ += done;
    }
    if (done < count) short_ = true;
    return done;
}

uint8_t ByteCursor::U8() {
    uint8_t b = 0;
    Read(&b, 1);
    return b;
}

uint16_t ByteCursor::U16LE() {
    // The zeros stand in for missing bytes: a lone last byte 0x34 reads as 0x0034 here and 0x3400
    // in U16BE.
    uint8_t b[2] = {0, 0};
    Read(b, 2);
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

uint16_t ByteCursor::U16BE() {
    uint8_t b[2] = {0, 0};
    Read(b, 2);
    return static_cast<uint16_t>((b[0] << 8) | b[1]);
}

uint32_t ByteCursor::U32LE() {
    uint8_t b[4] = {0, 0, 0, 0};
    Read(b, 4);
    return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
           (static_cast<uint32_t>(b[3]) << 24);
}

uint32_t ByteCursor::U32BE() {
    uint8_t b[4] = {0, 0, 0, 0};
    Read(b, 4);
    return (static_cast<uint32_t>(b[0]) << 24) | (static_cast<uint32_t>(b[1]) << 16) |
           (static_cast<uint32_t>(b[2]) << 8) | static_cast<uint32_t>(b[3]);
}
