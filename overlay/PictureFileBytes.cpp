/*
 * Opens a picture file for shared reading, notes its size once, and serves reads at any offset
 * from one buffered stretch of the file, which is refilled at the wanted offset whenever a read
 * leaves it.
 */
#include "PictureFileBytes.h"

#include <cstring>

namespace overlay {

namespace {
// Headers and the segments, chunks and records walked between them are small and mostly
// close together.
constexpr size_t kWindow = 16 * 1024;
}  // namespace

PictureFileBytes::PictureFileBytes(const wchar_t* path)
    : file_(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {
    LARGE_INTEGER size{};
    if (IsOpen() && GetFileSizeEx(file_, &size) && size.QuadPart >= 0) size_ = static_cast<uint64_t>(size.QuadPart);
}

PictureFileBytes::~PictureFileBytes() {
    if (IsOpen()) CloseHandle(file_);
}

bool PictureFileBytes::Read(uint64_t offset, void* into, size_t n) {
    // Testing n against size_ - offset avoids a sum that could wrap.
    if (!IsOpen() || offset > size_ || n > size_ - offset) return false;
    auto* out = static_cast<uint8_t*>(into);
    while (n > 0) {
        if (offset < windowAt_ || offset >= windowAt_ + window_.size()) {
            window_.resize(kWindow);
            LARGE_INTEGER at;
            at.QuadPart = static_cast<LONGLONG>(offset);
            DWORD got = 0;
            if (!SetFilePointerEx(file_, at, nullptr, FILE_BEGIN) ||
                !ReadFile(file_, window_.data(), static_cast<DWORD>(window_.size()), &got, nullptr) || got == 0) {
                // An emptied window holds no offset, so the next Read goes back to the file.
                window_.clear();
                return false;
            }
            // The window shrinks to what arrived, so after a short read the loop simply fills
            // again from where it ended.
            window_.resize(got);
            windowAt_ = offset;
        }
        const size_t from = static_cast<size_t>(offset - windowAt_);
        const size_t take = n < window_.size() - from ? n : window_.size() - from;
        std::memcpy(out, window_.data() + from, take);
        out += take;
        offset += take;
        n -= take;
    }
    return true;
}

}  // namespace overlay
