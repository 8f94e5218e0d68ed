/*
 * Implements the stream interface over one C library file handle, which is null while closed.
 * Seek, Read and Write test that handle first, so they fail plainly before a successful OpenFile
 * and after Close.
 */
#include "CrossPlatformFiles.h"

#include <cstring>

FileStream::FileStream() : ref_(MakeFileRef("")) {}

FileStream::~FileStream() { Close(); }

bool FileStream::OpenFile(const FileRef& file, int mode) {
    Close();
    // The new reference is kept even when opening fails, so Path then names the file that was
    // tried.
    ref_ = file;
    // Forces a terminator, so fopen cannot run past the path array.
    ref_.path[sizeof ref_.path - 1] = '\0';
    const char* how = mode == kFileWrite ? "wb" : mode == kFileAppend ? "ab" : mode == kFileRead ? "rb" : nullptr;
    if (!how || ref_.path[0] == '\0') {
        return false;
    }
    file_ = std::fopen(ref_.path, how);
    return file_ != nullptr;
}

bool FileStream::Seek(long offset, int origin) {
    if (!file_) {
        return false;
    }
    // The layer's origins are 0 start, 1 end, 2 current (not the C library's order).
    int whence = origin == kSeekStart     ? SEEK_SET
                 : origin == kSeekEnd     ? SEEK_END
                 : origin == kSeekCurrent ? SEEK_CUR
                                          : -1;
    if (whence < 0 || (whence == SEEK_SET && offset < 0)) {
        return false;
    }
    return std::fseek(file_, offset, whence) == 0;
}

long FileStream::Read(void* buffer, long count) {
    if (!file_) {
        return -1;
    }
    // A negative count would become a huge size_t below.
    if (count <= 0) {
        return 0;
    }
    // Fewer bytes than asked means end of file or an error; the result does not tell which.
    return static_cast<long>(std::fread(buffer, 1, static_cast<size_t>(count), file_));
}

long FileStream::Write(const void* buffer, long count) {
    if (!file_) {
        return -1;
    }
    if (count <= 0) {
        return 0;
    }
    return static_cast<long>(std::fwrite(buffer, 1, static_cast<size_t>(count), file_));
}

void FileStream::Close() {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
}
