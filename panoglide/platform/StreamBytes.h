// A stream as the byte source of a cursor, read through a buffer so that the picture
// readers' small reads cost few stream calls. Positions end at 2^31 - 1, the largest file
// offset a 32-bit stream takes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ByteCursor.h"
#include "Stream.h"

class StreamBytes final : public ByteSource {
public:
    explicit StreamBytes(Stream& stream) : stream_(stream) {}
    StreamBytes(const StreamBytes&) = delete;
    StreamBytes& operator=(const StreamBytes&) = delete;

    size_t ReadAt(uint64_t offset, void* into, size_t count) override;
    uint64_t Size() const override { return kUnknownSize; }
    uint64_t Reach() const override { return INT32_MAX; }

private:
    // Loads the buffer so that it starts at `offset`; false when nothing is there.
    bool Fill(uint64_t offset);

    Stream& stream_;
    uint64_t bufferStart_ = 0;  // stream position of buffer_[0]
    size_t bufferLength_ = 0;
    bool streamAtBufferEnd_ = false;
    uint8_t buffer_[16384];
};
