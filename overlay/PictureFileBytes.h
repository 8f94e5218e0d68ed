// A picture file's bytes for the file check, read through a small window.
#pragma once

#include <windows.h>

#include <vector>

#include "PictureFileCheck.h"

namespace overlay {

class PictureFileBytes final : public PictureBytes {
public:
    explicit PictureFileBytes(const wchar_t* path);
    ~PictureFileBytes() override;
    PictureFileBytes(const PictureFileBytes&) = delete;
    PictureFileBytes& operator=(const PictureFileBytes&) = delete;

    bool IsOpen() const { return file_ != INVALID_HANDLE_VALUE; }
    uint64_t Size() const override { return size_; }
    bool Read(uint64_t offset, void* into, size_t n) override;

private:
    HANDLE file_;
    uint64_t size_ = 0;
    std::vector<uint8_t> window_;
    uint64_t windowAt_ = 0;
};

}  // namespace overlay
