// A stream over bytes in memory: read from a fixed block, or write into a growing one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Stream.h"

class MemoryStream : public Stream {
public:
    // Reads from a copy of the bytes; `path` stands in for the file name.
    MemoryStream(const uint8_t* data, size_t size, const char* path = "");
    explicit MemoryStream(std::vector<uint8_t> data, const char* path = "");
    // An empty stream for writing.
    MemoryStream();

    bool Seek(long offset, int origin) override;
    long Read(void* buffer, long count) override;
    long Write(const void* buffer, long count) override;
    const char* Path() const override { return path_.c_str(); }

    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    // Tests make a full disk: writes stop after this many bytes in total.
    void LimitWrites(size_t maxBytes) { writeLimit_ = maxBytes; }

private:
    std::vector<uint8_t> bytes_;
    size_t position_ = 0;
    size_t writeLimit_ = SIZE_MAX;
    std::string path_;
};
