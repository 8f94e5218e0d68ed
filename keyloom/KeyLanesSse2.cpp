// The key lanes in 16-byte SSE2 steps: the baseline every build runs.
#include "KeyLanes.h"

#if defined(__SSE2__)
#include <emmintrin.h>

namespace keyloom {

namespace {

#define ENTRY

// Four 4-byte words to twelve bytes: without a byte shuffle, through memory.
inline void Compact3(__m128i v, uint8_t* to) {
    alignas(16) uint8_t words[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(words), v);
    for (int k = 0; k < 4; ++k) __builtin_memcpy(to + 3 * k, words + 4 * k, 3);
}

#include "KeyLanes.inc"

#undef ENTRY

}  // namespace

const KeyLaneKernels* Sse2KeyLaneKernels() {
    static const KeyLaneKernels kernels = {&Lanes};
    return &kernels;
}

}  // namespace keyloom

#else

namespace keyloom {
const KeyLaneKernels* Sse2KeyLaneKernels() { return nullptr; }
}  // namespace keyloom

#endif
