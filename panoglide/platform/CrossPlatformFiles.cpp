#include "CrossPlatformFiles.h"

#include <cstring>

#include "SettingsLocation.h"

namespace {

// On a system whose folders are separated by "/", a Windows path on drive Z: (where Wine puts
// the root folder) is the native path it names: "Z:\shows\a.bmp" is "/shows/a.bmp". So the
// pictures of shows saved by the Windows editor under Wine open natively.
void NativeDrivePath(char* path) {
    if (FolderSeparator() != '/') return;
    if ((path[0] != 'Z' && path[0] != 'z') || path[1] != ':' || (path[2] != '\\' && path[2] != '/')) return;
    std::memmove(path, path + 2, std::strlen(path + 2) + 1);
    for (char* p = path; *p; ++p)
        if (*p == '\\') *p = '/';
}

}  // namespace

FileStream::FileStream() : ref_(MakeFileRef("")) {}

FileStream::~FileStream() { Close(); }

bool FileStream::OpenFile(const FileRef& file, int mode) {
    Close();
    ref_ = file;
    ref_.path[sizeof ref_.path - 1] = '\0';
    const char* how = mode == kFileWrite ? "wb" : mode == kFileAppend ? "ab" : mode == kFileRead ? "rb" : nullptr;
    if (!how || ref_.path[0] == '\0') {
        return false;
    }
    char path[sizeof ref_.path];
    std::memcpy(path, ref_.path, sizeof path);
    NativeDrivePath(path);
    file_ = std::fopen(path, how);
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
