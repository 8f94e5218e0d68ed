// The one way readers take bytes from a file or a record: a cursor over a byte source that
// never hands out more than the source holds. Past the end, numbers read as zero and the
// cursor remembers that it came up short; block reads return what was really there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Where a cursor's bytes come from: memory, a file through a window, a stream.
class ByteSource {
public:
    // Copies up to `count` bytes from `offset`; returns how many the source held there.
    virtual size_t ReadAt(uint64_t offset, void* into, size_t count) = 0;
    // The number of bytes, or kUnknownSize for a source read as it comes.
    virtual uint64_t Size() const = 0;
    // The largest position the source can address (a 32-bit stream's offsets end early).
    virtual uint64_t Reach() const { return UINT64_MAX; }

protected:
    ~ByteSource() = default;
};

constexpr uint64_t kUnknownSize = UINT64_MAX;

// Bytes held in memory; the bytes stay the caller's.
class MemoryBytes final : public ByteSource {
public:
    MemoryBytes(const uint8_t* data, size_t size) : data_(data), size_(data ? size : 0) {}
    explicit MemoryBytes(const std::vector<uint8_t>& bytes) : MemoryBytes(bytes.data(), bytes.size()) {}
    size_t ReadAt(uint64_t offset, void* into, size_t count) override;
    uint64_t Size() const override { return size_; }

private:
    const uint8_t* data_;
    size_t size_;
};

class ByteCursor {
public:
    explicit ByteCursor(ByteSource& source, uint64_t position = 0) : source_(source), position_(position) {}
    ByteCursor(const ByteCursor&) = delete;
    ByteCursor& operator=(const ByteCursor&) = delete;

    // Absolute position; false beyond the source's reach (every read there comes up short
    // until the cursor is set again).
    bool SeekTo(uint64_t position);
    // Relative to the current position. Past the end of a source of known size the cursor
    // stops at the end, comes up short and answers false.
    bool Skip(uint64_t count);
    uint64_t Position() const { return position_; }
    // Bytes from the position to the end of a source of known size; 0 past the end.
    uint64_t Remaining() const;

    uint8_t U8();
    uint16_t U16LE();
    uint16_t U16BE();
    uint32_t U32LE();
    uint32_t U32BE();
    uint16_t U16(bool bigEndian) { return bigEndian ? U16BE() : U16LE(); }
    uint32_t U32(bool bigEndian) { return bigEndian ? U32BE() : U32LE(); }

    // Copies up to `count` bytes into `destination`; returns how many the source held.
    size_t Read(void* destination, size_t count);

    // True once any read found fewer bytes than it asked for, or a skip ran past the end.
    bool CameShort() const { return short_; }
    bool Ok() const { return !short_; }

private:
    ByteSource& source_;
    uint64_t position_;
    bool short_ = false;
};
