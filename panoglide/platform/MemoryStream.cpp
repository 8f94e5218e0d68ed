/*
 * Serves reads and writes from one owned byte vector through a single shared position, so a write
 * also moves where the next read starts. Seek only sets that position. Read stops at the end of
 * the bytes, while Write overwrites in place and grows the vector as far as the write limit.
 */
#include "MemoryStream.h"

#include <algorithm>
#include <cstring>

MemoryStream::MemoryStream(const uint8_t* data, size_t size, const char* path)
    : bytes_(data, data + size), path_(path ? path : "") {}

MemoryStream::MemoryStream(std::vector<uint8_t> data, const char* path)
    : bytes_(std::move(data)), path_(path ? path : "") {}

MemoryStream::MemoryStream() = default;

bool MemoryStream::Seek(long offset, int origin) {
    long long base = origin == kSeekStart     ? 0
                     : origin == kSeekEnd     ? static_cast<long long>(bytes_.size())
                     : origin == kSeekCurrent ? static_cast<long long>(position_)
                                              : -1;
    // An unknown origin gives -1 and is refused, leaving the position as it was.
    if (base < 0) {
        return false;
    }
    long long target = base + offset;
    if (target < 0) {
        return false;
    }
    // Like a file, the position may lie beyond the end; reads there return nothing.
    position_ = static_cast<size_t>(target);
    return true;
}

long MemoryStream::Read(void* buffer, long count) {
    if (count <= 0 || position_ >= bytes_.size()) {
        return 0;
    }
    size_t n = std::min(static_cast<size_t>(count), bytes_.size() - position_);
    std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
    return static_cast<long>(n);
}

long MemoryStream::Write(const void* buffer, long count) {
    if (count <= 0) {
        return 0;
    }
    // The limit is an absolute offset: with limit 10 and position 8, a request for 5 bytes writes
    // 2 and returns 2.
    size_t room = position_ < writeLimit_ ? writeLimit_ - position_ : 0;
    size_t n = std::min(static_cast<size_t>(count), room);
    if (position_ + n > bytes_.size()) {
        bytes_.resize(position_ + n);
    }
    std::memcpy(bytes_.data() + position_, buffer, n);
    position_ += n;
    return static_cast<long>(n);
}
