// A file's bytes for the structure checks, read through a window so that walking many
// headers costs few reads.
#pragma once

#include <windows.h>

#include <vector>

#include "FileBytes.h"

namespace overlay {

class WindowedFileBytes final : public FileBytes {
public:
    explicit WindowedFileBytes(const wchar_t* path);
    ~WindowedFileBytes() override;
    WindowedFileBytes(const WindowedFileBytes&) = delete;
    WindowedFileBytes& operator=(const WindowedFileBytes&) = delete;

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
