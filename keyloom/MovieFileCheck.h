// The structure of a movie file, checked before any system library sees it. Wine's AVI
// library and its media graph parsers trust the sizes and counts in a file's headers and
// crash or hang on damaged ones, so a file they are handed must already be self-consistent:
// every chunk inside its list, the stream and format headers agreeing with each other and
// within the readers' limits, every index entry naming the chunk it points at.
//
// Portable: no Windows in here, every byte comes through a MovieBytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace keyloom {

// Random access to a file's bytes.
class MovieBytes {
public:
    virtual ~MovieBytes() = default;
    virtual uint64_t Size() const = 0;
    // Exactly `n` bytes from `offset`; false when they cannot all be had.
    virtual bool Read(uint64_t offset, void* into, size_t n) = 0;
};

// Bytes held in memory (tests, the fuzz target).
class MemoryMovieBytes final : public MovieBytes {
public:
    MemoryMovieBytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    explicit MemoryMovieBytes(const std::vector<uint8_t>& bytes) : MemoryMovieBytes(bytes.data(), bytes.size()) {}
    uint64_t Size() const override { return size_; }
    bool Read(uint64_t offset, void* into, size_t n) override;

private:
    const uint8_t* data_;
    size_t size_;
};

// Null when the AVI file's RIFF structure, headers and index are sound; otherwise why not.
const char* CheckAviFile(MovieBytes& file);

// Null when the file holds an MPEG video sequence header with a plausible picture size,
// aspect ratio and frame rate near its start; otherwise why not.
const char* CheckMpegFile(MovieBytes& file);

// Null when a decoded frame's bitmap header (40 bytes at least) describes an uncompressed
// frame of the stream's width and height that the frame drawing can read; otherwise why not.
const char* CheckDecodedFrameHeader(const uint8_t* header, int width, int height);

}  // namespace keyloom
