// The one way picture readers take bytes from a file: a buffered cursor over a stream
// that never hands out more than the file holds. Past the end, numbers read as zero and
// the cursor remembers that it came up short; block reads return what was really there.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Stream.h"

class ByteCursor {
public:
    explicit ByteCursor(Stream& stream);
    ByteCursor(const ByteCursor&) = delete;
    ByteCursor& operator=(const ByteCursor&) = delete;

    // Absolute position, at most 2^31 - 1 (the largest file offset a 32-bit stream takes);
    // false beyond that (the position is then unknown
    // and every later read comes up short).
    bool SeekTo(uint64_t position);
    // Relative to the current position.
    bool Skip(uint64_t count);
    uint64_t Position() const { return position_; }

    uint8_t U8();
    uint16_t U16LE();
    uint16_t U16BE();
    uint32_t U32LE();
    uint32_t U32BE();
    uint16_t U16(bool bigEndian) { return bigEndian ? U16BE() : U16LE(); }
    uint32_t U32(bool bigEndian) { return bigEndian ? U32BE() : U32LE(); }

    // Copies up to `count` bytes into `destination`; returns how many the file held.
    size_t Read(uint8_t* destination, size_t count);

    // True once any read found fewer bytes than it asked for.
    bool CameShort() const { return short_; }

private:
    bool Fill();

    Stream& stream_;
    uint64_t position_ = 0;     // where the next byte comes from
    uint64_t bufferStart_ = 0;  // file position of buffer_[0]
    size_t bufferLength_ = 0;
    bool lost_ = false;  // a seek failed: nothing more can be read
    bool short_ = false;
    bool streamAtBufferEnd_ = false;
    uint8_t buffer_[16384];
};
