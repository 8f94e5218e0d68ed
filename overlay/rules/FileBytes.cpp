#include "FileBytes.h"

#include <cstring>

namespace overlay {

bool MemoryFileBytes::Read(uint64_t offset, void* into, size_t n) {
    if (offset > size_ || n > size_ - offset) return false;
    if (n) std::memcpy(into, data_ + offset, n);
    return true;
}

}  // namespace overlay
