// The key lanes in 16-byte steps with SSSE3's byte shuffle for 3-byte pixels; chosen at run
// time only where the processor has SSE4.1 (this file is compiled with -msse4.1).
#include "KeyLanes.h"

#if defined(__SSE4_1__)
#include <smmintrin.h>

namespace keyloom {

namespace {

#define ENTRY

// Four 4-byte words to twelve bytes; the four after them are written too (as zeros).
inline void Compact3(__m128i v, uint8_t* to) {
    const __m128i pick = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_shuffle_epi8(v, pick));
}

#include "KeyLanes.inc"

#undef ENTRY

}  // namespace

const KeyLaneKernels* Sse41KeyLaneKernels() {
    static const KeyLaneKernels kernels = {&Lanes};
    return &kernels;
}

}  // namespace keyloom

#else

namespace keyloom {
const KeyLaneKernels* Sse41KeyLaneKernels() { return nullptr; }
}  // namespace keyloom

#endif
