// The scaler's passes with SSSE3's byte shuffle and SSE4.1's widening load for the widening
// of source rows; chosen at run time only where the processor has SSE4.1 (this file is
// compiled with -msse4.1).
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

void Across(const uint16_t* wide, const int* first, const uint16_t* weights, int columns, uint16_t* out) {
    for (int i = 0; i < columns; ++i, out += 4, weights += 8) {
        const __m128i products = _mm_mullo_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(wide + first[i])),
                                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights)));
        const __m128i sum = _mm_add_epi16(products, _mm_srli_si128(products, 8));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_srli_epi16(sum, 1));
    }
}

void Down(const uint16_t* a, const uint16_t* b, int w, int n, uint8_t* bytes) {
    const int v = 256 - w;
    const __m128i weights = _mm_set1_epi32(w << 16 | v);
    const __m128i half = _mm_set1_epi32(16384);
    int j = 0;
    for (; j + 16 <= n; j += 16) {
        __m128i r[2];
        for (int k = 0; k < 2; ++k) {
            const __m128i upper = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + j + 8 * k));
            const __m128i lower = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + j + 8 * k));
            const __m128i lo = _mm_madd_epi16(_mm_unpacklo_epi16(upper, lower), weights);
            const __m128i hi = _mm_madd_epi16(_mm_unpackhi_epi16(upper, lower), weights);
            r[k] = _mm_packs_epi32(_mm_srli_epi32(_mm_add_epi32(lo, half), 15),
                                   _mm_srli_epi32(_mm_add_epi32(hi, half), 15));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + j), _mm_packus_epi16(r[0], r[1]));
    }
    for (; j < n; ++j) bytes[j] = static_cast<uint8_t>((a[j] * v + b[j] * w + 16384) >> 15);
}

}  // namespace

const ScaleKernels* Sse41ScaleKernels() {
    static const ScaleKernels kernels = {&Widen, &Across, &Down};
    return &kernels;
}

}  // namespace overlay

#else

namespace overlay {
const ScaleKernels* Sse41ScaleKernels() { return nullptr; }
}  // namespace overlay

#endif
