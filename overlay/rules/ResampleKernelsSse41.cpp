// The widening of source rows with SSSE3's byte shuffle and SSE4.1's widening load; chosen at
// run time only where the processor has SSE4.1 (this file is compiled with -msse4.1).
#include "ResampleKernels.h"

#if defined(__SSE4_1__)
#include <smmintrin.h>

namespace overlay {

namespace {

// Four pixels: twelve bytes of a row to blue, green, red, 255 in 16-bit lanes.
inline void WidenFour(const uint8_t* p, uint16_t* wide) {
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i bytes =
        _mm_or_si128(_mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), spread), opaque);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(wide), _mm_cvtepu8_epi16(bytes));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(wide + 8), _mm_unpackhi_epi8(bytes, _mm_setzero_si128()));
}

void Widen(const uint8_t* row, int width, uint16_t* wide) {
    int x = 0;
    // Each load reads sixteen bytes for twelve: the last pixels are widened one by one.
    for (; x + 6 <= width; x += 4) WidenFour(row + 3 * x, wide + 4 * x);
    for (; x < width; ++x) {
        wide[4 * x] = row[3 * x];
        wide[4 * x + 1] = row[3 * x + 1];
        wide[4 * x + 2] = row[3 * x + 2];
        wide[4 * x + 3] = 255;
    }
}

}  // namespace

const ScaleKernels* Sse41ScaleKernels() {
    // The passes across and down gain nothing from SSE4.1: they are the SSE2 ones.
    static const ScaleKernels kernels = {&Widen, Sse2ScaleKernels()->across, Sse2ScaleKernels()->down};
    return &kernels;
}

}  // namespace overlay

#else

namespace overlay {
const ScaleKernels* Sse41ScaleKernels() { return nullptr; }
}  // namespace overlay

#endif
