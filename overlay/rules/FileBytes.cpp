/*
 * Trims reads to the bytes a file has: ReadAt shortens the request, then passes Read a range that
 * lies wholly inside.
 */
#include "FileBytes.h"

#include <cstring>

namespace overlay {

size_t FileBytes::ReadAt(uint64_t offset, void* into, size_t count) {
    const uint64_t size = Size();
    if (offset >= size) return 0;
    const size_t n = count < size - offset ? count : static_cast<size_t>(size - offset);
    return Read(offset, into, n) ? n : 0;
}

bool MemoryFileBytes::Read(uint64_t offset, void* into, size_t n) {
    // Subtracting after the first test cannot wrap; offset + n could.
    if (offset > size_ || n > size_ - offset) return false;
    if (n) std::memcpy(into, data_ + offset, n);
    return true;
}

}  // namespace overlay
