// Random access to a file's bytes for the structure checks that run before a system library
// is handed a picture or a movie. Portable: the checks see files only through this, or
// through a ByteCursor over it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ByteCursor.h"

namespace overlay {

class FileBytes : public ByteSource {
public:
    virtual ~FileBytes() = default;
    uint64_t Size() const override = 0;
    // Exactly `n` bytes from `offset`; false when they cannot all be had.
    virtual bool Read(uint64_t offset, void* into, size_t n) = 0;
    // As many of `count` bytes from `offset` as the file holds.
    size_t ReadAt(uint64_t offset, void* into, size_t count) final;
};

// Bytes held in memory (tests, the fuzz targets).
class MemoryFileBytes final : public FileBytes {
public:
    MemoryFileBytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    explicit MemoryFileBytes(const std::vector<uint8_t>& bytes) : MemoryFileBytes(bytes.data(), bytes.size()) {}
    uint64_t Size() const override { return size_; }
    bool Read(uint64_t offset, void* into, size_t n) override;

private:
    const uint8_t* data_;
    size_t size_;
};

}  // namespace overlay
