/*
 * Moves stored bytes and paths in and out of the fixed-size records, with every copy bounded by
 * the destination field.
 */
#include "OverlayRecord.h"

#include <algorithm>
#include <cstring>

namespace overlay {

void OverlayStoredBytes(void* record, size_t recordSize, const void* stored, size_t storedSize) {
    if (stored == nullptr || storedSize == 0) return;
    std::memcpy(record, stored, std::min(recordSize, storedSize));
}

std::u16string PathText(const char16_t (&path)[kPathUnits]) {
    size_t n = 0;
    while (n < kPathUnits - 1 && path[n] != 0) ++n;
    return std::u16string(path, n);
}

void SetPathText(char16_t (&path)[kPathUnits], const std::u16string& text) {
    // Clearing first leaves nothing of a longer old path and guarantees a NUL after the at most
    // 255 units copied.
    std::fill(std::begin(path), std::end(path), char16_t(0));
    const size_t n = std::min<size_t>(text.size(), kPathUnits - 1);
    std::copy_n(text.begin(), n, path);
}

// Units after the first NUL do not count.
bool SamePath(const char16_t (&a)[kPathUnits], const char16_t (&b)[kPathUnits]) { return PathText(a) == PathText(b); }

}  // namespace overlay
