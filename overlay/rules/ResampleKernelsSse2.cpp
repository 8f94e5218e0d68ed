// The scaler's passes in SSE2: the baseline every build runs.
#include "ResampleKernels.h"

#if defined(__SSE2__)
#include <emmintrin.h>

namespace overlay {

namespace {

void Widen(const uint8_t* row, int width, uint16_t* wide) {
    for (int x = 0; x < width; ++x) {
        wide[4 * x] = row[3 * x];
        wide[4 * x + 1] = row[3 * x + 1];
        wide[4 * x + 2] = row[3 * x + 2];
        wide[4 * x + 3] = 255;
    }
}

// Blends two neighbouring pixels into each output pixel. first[i] counts 16-bit lanes, not pixels,
// and eight lanes are read from there, so both pixels must lie inside `wide`.
void Across(const uint16_t* wide, const int* first, const uint16_t* weights, int columns, uint16_t* out) {
    for (int i = 0; i < columns; ++i, out += 4, weights += 8) {
        // Both pixels in one load; each product is at most 255 x 256, the sum too.
        const __m128i products = _mm_mullo_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(wide + first[i])),
                                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights)));
        // The shift by eight bytes brings the second pixel's four products under the first's.
        const __m128i sum = _mm_add_epi16(products, _mm_srli_si128(products, 8));
        // Halving leaves at most 65280 / 2 = 32640, which fits the signed 16-bit lanes that the
        // multiply-add in Down works on.
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_srli_epi16(sum, 1));
    }
}

// Mixes the two rows with w / 256 of b and the rest of a; n counts channel values, not pixels.
// Across leaves 7 fraction bits and the weights add 8, hence the shift by 15: white is 32640 in
// both rows, 32640 x 256 + 16384 = 8372224, and shifted that is 255 again.
void Down(const uint16_t* a, const uint16_t* b, int w, int n, uint8_t* bytes) {
    const int v = 256 - w;
    const __m128i weights = _mm_set1_epi32(w << 16 | v);  // (v, w) in each pair of lanes
    const __m128i half = _mm_set1_epi32(16384);
    auto down = [&](__m128i upper, __m128i lower) {
        const __m128i lo = _mm_madd_epi16(_mm_unpacklo_epi16(upper, lower), weights);
        const __m128i hi = _mm_madd_epi16(_mm_unpackhi_epi16(upper, lower), weights);
        return _mm_packs_epi32(_mm_srli_epi32(_mm_add_epi32(lo, half), 15),
                               _mm_srli_epi32(_mm_add_epi32(hi, half), 15));
    };
    int j = 0;
    for (; j + 16 <= n; j += 16) {
        const __m128i* pa = reinterpret_cast<const __m128i*>(a + j);
        const __m128i* pb = reinterpret_cast<const __m128i*>(b + j);
        const __m128i low = down(_mm_loadu_si128(pa), _mm_loadu_si128(pb));
        const __m128i high = down(_mm_loadu_si128(pa + 1), _mm_loadu_si128(pb + 1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + j), _mm_packus_epi16(low, high));
    }
    // The last n % 16 values get the same sum and rounding, so a byte does not depend on which
    // loop made it.
    for (; j < n; ++j) bytes[j] = static_cast<uint8_t>((a[j] * v + b[j] * w + 16384) >> 15);
}

}  // namespace

const ScaleKernels* Sse2ScaleKernels() {
    static const ScaleKernels kernels = {&Widen, &Across, &Down};
    return &kernels;
}

}  // namespace overlay

#else

namespace overlay {
const ScaleKernels* Sse2ScaleKernels() { return nullptr; }
}  // namespace overlay

#endif
