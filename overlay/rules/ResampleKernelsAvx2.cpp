// The scaler's passes in 32-byte AVX2 registers; chosen at run time only on processors and
// systems that have it (this file is compiled with -mavx2). The entry points realign the
// stack: 32-bit Windows promises only 4 bytes, and spilled registers need 32.
#include "ResampleKernels.h"

#if defined(__AVX2__)
#include <immintrin.h>

namespace overlay {

namespace {

#define ENTRY __attribute__((force_align_arg_pointer))

// Eight pixels: two loads of twelve bytes each to blue, green, red, 255 in 16-bit lanes.
inline void WidenEight(const uint8_t* p, uint16_t* wide) {
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (int k = 0; k < 2; ++k) {
        const __m128i bytes = _mm_or_si128(
            _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 12 * k)), spread), opaque);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(wide + 16 * k), _mm256_cvtepu8_epi16(bytes));
    }
}

ENTRY void Widen(const uint8_t* row, int width, uint16_t* wide) {
    int x = 0;
    // The second load reads sixteen bytes for twelve: the last pixels are widened one by one.
    for (; x + 10 <= width; x += 8) WidenEight(row + 3 * x, wide + 4 * x);
    for (; x < width; ++x) {
        wide[4 * x] = row[3 * x];
        wide[4 * x + 1] = row[3 * x + 1];
        wide[4 * x + 2] = row[3 * x + 2];
        wide[4 * x + 3] = 255;
    }
}

// Two columns a step, one in each 16-byte half.
ENTRY void Across(const uint16_t* wide, const int* first, const uint16_t* weights, int columns, uint16_t* out) {
    int i = 0;
    for (; i + 2 <= columns; i += 2, out += 8, weights += 16) {
        const __m256i pixels = _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(wide + first[i]))),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(wide + first[i + 1])), 1);
        const __m256i products =
            _mm256_mullo_epi16(pixels, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights)));
        const __m256i sum = _mm256_srli_epi16(_mm256_add_epi16(products, _mm256_srli_si256(products, 8)), 1);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                         _mm_unpacklo_epi64(_mm256_castsi256_si128(sum), _mm256_extracti128_si256(sum, 1)));
    }
    if (i < columns) {
        const __m128i products = _mm_mullo_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(wide + first[i])),
                                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights)));
        const __m128i sum = _mm_add_epi16(products, _mm_srli_si128(products, 8));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_srli_epi16(sum, 1));
    }
}

ENTRY void Down(const uint16_t* a, const uint16_t* b, int w, int n, uint8_t* bytes) {
    const int v = 256 - w;
    const __m256i weights = _mm256_set1_epi32(w << 16 | v);
    const __m256i half = _mm256_set1_epi32(16384);
    int j = 0;
    for (; j + 32 <= n; j += 32) {
        __m256i r[2];
        for (int k = 0; k < 2; ++k) {
            const __m256i upper = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + j + 16 * k));
            const __m256i lower = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + j + 16 * k));
            const __m256i lo = _mm256_madd_epi16(_mm256_unpacklo_epi16(upper, lower), weights);
            const __m256i hi = _mm256_madd_epi16(_mm256_unpackhi_epi16(upper, lower), weights);
            r[k] = _mm256_packs_epi32(_mm256_srli_epi32(_mm256_add_epi32(lo, half), 15),
                                      _mm256_srli_epi32(_mm256_add_epi32(hi, half), 15));
        }
        // The packs work within 16-byte halves: the quarters come out as 0, 2, 1, 3.
        const __m256i packed = _mm256_packus_epi16(r[0], r[1]);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(bytes + j), _mm256_permute4x64_epi64(packed, 0xD8));
    }
    for (; j < n; ++j) bytes[j] = static_cast<uint8_t>((a[j] * v + b[j] * w + 16384) >> 15);
}

#undef ENTRY

}  // namespace

const ScaleKernels* Avx2ScaleKernels() {
    static const ScaleKernels kernels = {&Widen, &Across, &Down};
    return &kernels;
}

}  // namespace overlay

#else

namespace overlay {
const ScaleKernels* Avx2ScaleKernels() { return nullptr; }
}  // namespace overlay

#endif
