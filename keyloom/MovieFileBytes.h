// A movie file's bytes for the file check, read through a small window so that walking
// many chunk headers costs few reads.
#pragma once

#include <windows.h>

#include <vector>

#include "MovieFileCheck.h"

namespace keyloom {

class MovieFileBytes final : public MovieBytes {
public:
    explicit MovieFileBytes(const wchar_t* path);
    ~MovieFileBytes() override;
    MovieFileBytes(const MovieFileBytes&) = delete;
    MovieFileBytes& operator=(const MovieFileBytes&) = delete;

    bool IsOpen() const { return file_ != INVALID_HANDLE_VALUE; }
    uint64_t Size() const override { return size_; }
    bool Read(uint64_t offset, void* into, size_t n) override;

private:
    HANDLE file_;
    uint64_t size_ = 0;
    std::vector<uint8_t> window_;
    uint64_t windowAt_ = 0;
};

// Null when the file at `path` passes the check for its kind (AVI or MPEG); otherwise why not.
const char* CheckMovieFileAt(const wchar_t* path, bool avi);

}  // namespace keyloom
