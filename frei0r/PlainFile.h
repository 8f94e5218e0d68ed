// Files a show, a record, a picture or a clip is read from: plain files only, opened so that
// no call can wait. A pipe, a device, a socket or a file of the system's (/proc and /sys
// report their files as regular with a size of 0, and some, like /proc/kmsg, wait for data)
// is refused before anything is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// An open plain file; closed by its owner.
class PlainFile {
public:
    PlainFile() = default;
    ~PlainFile();
    PlainFile(PlainFile&& other) noexcept : fd_(other.fd_), size_(other.size_) { other.fd_ = -1; }
    PlainFile& operator=(PlainFile&& other) noexcept;
    PlainFile(const PlainFile&) = delete;
    PlainFile& operator=(const PlainFile&) = delete;

    // False, with the reason ("not a file", "empty", the system's error), when `path` is not
    // a regular file with a size; the file is opened without waiting and checked once open.
    bool Open(const std::string& path, std::string& why);

    bool IsOpen() const { return fd_ >= 0; }
    int64_t Size() const { return size_; }
    // Up to `bytes` from `at`; the count read, or -1 on an error.
    long ReadAt(int64_t at, void* into, size_t bytes) const;

private:
    int fd_ = -1;
    int64_t size_ = 0;
};

// The first `limit` bytes of a plain file (all of a shorter one). False, with the reason.
bool ReadPlainFile(const std::string& path, size_t limit, std::vector<uint8_t>& bytes, std::string& why);
