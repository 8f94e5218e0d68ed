/*
 * Serves reads at arbitrary offsets from one cached stretch of the file, refilled from disk when
 * the wanted offset lies outside it. Read copies what the window holds and loops until the request
 * is met. The size taken at opening bounds requests, and window_ and windowAt_ must describe the
 * same stretch.
 */
#include "WindowedFileBytes.h"

#include <cstring>

namespace overlay {

namespace {
constexpr size_t kWindow = 64 * 1024;
constexpr size_t kSmallRead = 4 * 1024;
}  // namespace

WindowedFileBytes::WindowedFileBytes(const wchar_t* path)
    : file_(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr)) {
    LARGE_INTEGER size{};
    if (IsOpen() && GetFileSizeEx(file_, &size) && size.QuadPart >= 0) size_ = static_cast<uint64_t>(size.QuadPart);
}

WindowedFileBytes::~WindowedFileBytes() {
    if (IsOpen()) CloseHandle(file_);
}

bool WindowedFileBytes::Read(uint64_t offset, void* into, size_t n) {
    // Testing offset first keeps size_ - offset from wrapping, whereas offset + n could overflow.
    if (!IsOpen() || offset > size_ || n > size_ - offset) return false;
    auto* out = static_cast<uint8_t*>(into);
    while (n > 0) {
        if (offset < windowAt_ || offset >= windowAt_ + window_.size()) {
            // Walking from header to header over large frames or chunks, a read lands far
            // from the last one: a small read then, a large one for runs of small parts.
            const bool nearLast = offset >= windowAt_ && offset - windowAt_ < 2 * kWindow;
            // With the window at 0, 8 bytes at 5000 fetch 64 KB; at 1000000 they fetch 4 KB.
            window_.resize(nearLast || n > kSmallRead ? kWindow : kSmallRead);
            LARGE_INTEGER at;
            at.QuadPart = static_cast<LONGLONG>(offset);
            DWORD got = 0;
            if (!SetFilePointerEx(file_, at, nullptr, FILE_BEGIN) ||
                !ReadFile(file_, window_.data(), static_cast<DWORD>(window_.size()), &got, nullptr) || got == 0) {
                // An empty window contains no offset, so the next Read must go to disk.
                window_.clear();
                return false;
            }
            // Near the end of the file fewer bytes arrive; only those count as cached.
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
