/*
 * Reads regular files only, through a descriptor that one object owns and closes. Open must
 * succeed before ReadAt gives anything but -1, and ReadPlainFile runs both to load a file's start
 * into memory.
 */
#include "PlainFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

PlainFile::~PlainFile() {
    if (fd_ >= 0) ::close(fd_);
}

// The source's descriptor is set to -1 so that its destructor doesn't close the file now owned
// here.
PlainFile& PlainFile::operator=(PlainFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        size_ = other.size_;
        other.fd_ = -1;
    }
    return *this;
}

bool PlainFile::Open(const std::string& path, std::string& why) {
    *this = PlainFile();
    // Looked at before the open too: opening some devices does something by itself.
    struct stat before {};
    if (::stat(path.c_str(), &before) != 0) {
        why = std::strerror(errno);
        return false;
    }
    if (!S_ISREG(before.st_mode)) {
        why = "not a file";
        return false;
    }
    // Without waiting: a pipe put in the file's place since would otherwise wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    struct stat st {};
    // Checked again on the descriptor itself, as the path may have come to name something else
    // since the stat.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        why = "not a file";
        return false;
    }
    if (st.st_size <= 0) {
        ::close(fd);
        why = "empty, or a file of the system's that tells no size";
        return false;
    }
    // Stored only after the last check; until then the failing branches close the local descriptor
    // themselves.
    fd_ = fd;
    size_ = st.st_size;
    return true;
}

// May return fewer bytes than asked, and 0 at the file's end. pread leaves the file offset alone,
// so reads don't depend on each other's order.
long PlainFile::ReadAt(int64_t at, void* into, size_t bytes) const {
    if (fd_ < 0 || at < 0) return -1;
    for (;;) {
        const ssize_t got = ::pread(fd_, into, bytes, static_cast<off_t>(at));
        if (got >= 0) return static_cast<long>(got);
        if (errno != EINTR) return -1;
    }
}

bool ReadPlainFile(const std::string& path, size_t limit, std::vector<uint8_t>& bytes, std::string& why) {
    PlainFile file;
    if (!file.Open(path, why)) return false;
    // A longer file is cut without an error: with a limit of 100, a 250-byte file gives its first
    // 100 bytes and true.
    const size_t want = static_cast<size_t>(file.Size()) < limit ? static_cast<size_t>(file.Size()) : limit;
    bytes.assign(want, 0);
    size_t have = 0;
    while (have < want) {
        const long got = file.ReadAt(static_cast<int64_t>(have), bytes.data() + have, want - have);
        if (got < 0) {
            why = std::strerror(errno);
            return false;
        }
        // The file shrank after Open took its size; the resize below drops the unread zeros.
        if (got == 0) break;
        have += static_cast<size_t>(got);
    }
    bytes.resize(have);
    return true;
}
