/*
 * Serves reads from a buffered window of the stream, refilled when the position falls outside it.
 * SeekTo and Skip only move the position; the stream itself moves at the next refill. The number
 * readers all go through Read, whose short flag, once set, stays set even after a successful seek.
 */
#include "ByteCursor.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

ByteCursor::ByteCursor(Stream& stream) : stream_(stream) { lost_ = !stream_.Seek(0, kSeekStart); }

bool ByteCursor::SeekTo(uint64_t position) {
    position_ = position;
    if (position > static_cast<uint64_t>(INT32_MAX)) {
        lost_ = true;
        return false;
    }
    lost_ = false;
    return true;
}

bool ByteCursor::Skip(uint64_t count) {
    uint64_t target = position_ + count;
    // Unsigned overflow wraps to a smaller value; it is pinned to the maximum, which SeekTo
    // refuses.
    if (target < position_) {
        target = UINT64_MAX;
    }
    return SeekTo(target);
}

// Loads the buffer so that it starts at the current position.
bool ByteCursor::Fill() {
    if (lost_) {
        return false;
    }
    // Reading straight on needs no seek, as the stream already stands at the buffer's end.
    if (!(streamAtBufferEnd_ && position_ == bufferStart_ + bufferLength_)) {
        if (!stream_.Seek(static_cast<long>(position_), kSeekStart)) {
            lost_ = true;
            bufferLength_ = 0;
            return false;
        }
    }
    long got = stream_.Read(buffer_, sizeof buffer_);
    bufferStart_ = position_;
    bufferLength_ = got > 0 ? static_cast<size_t>(got) : 0;
    streamAtBufferEnd_ = true;
    return bufferLength_ > 0;
}

size_t ByteCursor::Read(uint8_t* destination, size_t count) {
    size_t done = 0;
    while (done < count) {
        if (position_ < bufferStart_ || position_ >= bufferStart_ + bufferLength_) {
            if (!Fill()) {
                break;
            }
        }
        size_t offset = static_cast<size_t>(position_ - bufferStart_);
        // A request may span refills: 10 bytes at position 16380 of a full buffer starting at 0
        // take 4, then 6 more after Fill.
        size_t n = std::min(count - done, bufferLength_ - offset);
        std::memcpy(destination + done, buffer_ + offset, n);
        done += n;
        position_ += n;
    }
    if (done < count) {
        short_ = true;
    }
    return done;
}

uint8_t ByteCursor::U8() {
    uint8_t b = 0;
    Read(&b, 1);
    return b;
}

// A missing byte stays zero: if only 0x34 is left, this gives 0x0034 and U16BE gives 0x3400.
uint16_t ByteCursor::U16LE() {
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
    // Widened before shifting, so a top byte of 128 or more cannot reach the sign bit of an int.
    return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
           (static_cast<uint32_t>(b[3]) << 24);
}

uint32_t ByteCursor::U32BE() {
    uint8_t b[4] = {0, 0, 0, 0};
    Read(b, 4);
    return (static_cast<uint32_t>(b[0]) << 24) | (static_cast<uint32_t>(b[1]) << 16) |
           (static_cast<uint32_t>(b[2]) << 8) | static_cast<uint32_t>(b[3]);
}
