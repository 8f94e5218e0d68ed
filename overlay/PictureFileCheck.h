// The structure of a picture file, checked before GDI+ decodes it. GDI+ (Wine's among them)
// trusts the sizes and counts in a picture's headers: a BMP a billion pixels wide makes it
// read far outside its buffers. A file it is handed must already be self-consistent: its
// headers agreeing with each other, its size within what a picture can be, its parts
// inside the file.
//
// Portable: no Windows in here, every byte comes through a PictureBytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace overlay {

// Random access to a file's bytes.
class PictureBytes {
public:
    virtual ~PictureBytes() = default;
    virtual uint64_t Size() const = 0;
    // Exactly `n` bytes from `offset`; false when they cannot all be had.
    virtual bool Read(uint64_t offset, void* into, size_t n) = 0;
};

// Bytes held in memory (tests, the fuzz target).
class MemoryPictureBytes final : public PictureBytes {
public:
    MemoryPictureBytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    explicit MemoryPictureBytes(const std::vector<uint8_t>& bytes) : MemoryPictureBytes(bytes.data(), bytes.size()) {}
    uint64_t Size() const override { return size_; }
    bool Read(uint64_t offset, void* into, size_t n) override;

private:
    const uint8_t* data_;
    size_t size_;
};

// Pictures up to this many pixels a side and in all: 256 MB decoded at 32 bits a pixel.
constexpr int64_t kMaxPictureSide = 65535;
constexpr int64_t kMaxPicturePixels = int64_t{1} << 26;

// Null when the file's structure is sound for its kind, known by its first bytes (BMP, PNG,
// GIF, JPEG, TIFF, placeable WMF), or when it is none of these: GDI+ then refuses it or
// reads it by its own checks. Otherwise why not.
const char* CheckPictureFile(PictureBytes& file);

}  // namespace overlay
