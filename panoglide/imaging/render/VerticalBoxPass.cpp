#include "VerticalBoxPass.h"

#include <algorithm>

#include "BoxPassKernels.h"
#include "SimdLevel.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Sixteen-bit sums of up to this many rows of bytes cannot overflow.
constexpr int32_t kRowsPerShortSum = 257;

void ScalarPass(uint8_t* scratch, const VerticalBox& box, size_t begin, size_t end) {
    const uint8_t* top = box.firstRow;
    const uint8_t* bottom = box.firstRow + box.count * box.stride;
    for (size_t k = begin; k < end; ++k) {
        int32_t inner = 0;
        for (int32_t i = 1; i < box.count; ++i) {
            inner += top[i * box.stride + k];
        }
        const int32_t sum = box.first * top[k] + 256 * inner + box.last * bottom[k];
        scratch[k] = static_cast<uint8_t>((sum * box.reciprocal) >> 20);
    }
}

#if defined(__SSE2__)

// (sum × reciprocal) >> 20 for four non-negative 32-bit sums whose products fit 32 bits.
inline __m128i ScaleDown(__m128i sum, __m128i reciprocal) {
    const __m128i even = _mm_srli_epi64(_mm_mul_epu32(sum, reciprocal), 20);
    const __m128i odd = _mm_srli_epi64(_mm_mul_epu32(_mm_srli_epi64(sum, 32), reciprocal), 20);
    return _mm_or_si128(even, _mm_slli_epi64(odd, 32));
}

// Sixteen bytes of the pass: the end rows through one multiply-add of (first, last) pairs,
// the inner rows summed as 16-bit lanes and scaled by 256.
void SixteenBytes(uint8_t* out, const uint8_t* top, const uint8_t* bottom, const VerticalBox& box, __m128i endWeights,
                  __m128i reciprocal) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom));
    const __m128i pairsLow = _mm_unpacklo_epi8(t, b), pairsHigh = _mm_unpackhi_epi8(t, b);
    __m128i sum[4] = {_mm_madd_epi16(_mm_unpacklo_epi8(pairsLow, zero), endWeights),
                      _mm_madd_epi16(_mm_unpackhi_epi8(pairsLow, zero), endWeights),
                      _mm_madd_epi16(_mm_unpacklo_epi8(pairsHigh, zero), endWeights),
                      _mm_madd_epi16(_mm_unpackhi_epi8(pairsHigh, zero), endWeights)};
    for (int32_t from = 1; from < box.count; from += kRowsPerShortSum) {
        const int32_t to = std::min(box.count, from + kRowsPerShortSum);
        __m128i low = zero, high = zero;
        const uint8_t* row = top + from * box.stride;
        for (int32_t i = from; i < to; ++i, row += box.stride) {
            const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row));
            low = _mm_add_epi16(low, _mm_unpacklo_epi8(r, zero));
            high = _mm_add_epi16(high, _mm_unpackhi_epi8(r, zero));
        }
        sum[0] = _mm_add_epi32(sum[0], _mm_slli_epi32(_mm_unpacklo_epi16(low, zero), 8));
        sum[1] = _mm_add_epi32(sum[1], _mm_slli_epi32(_mm_unpackhi_epi16(low, zero), 8));
        sum[2] = _mm_add_epi32(sum[2], _mm_slli_epi32(_mm_unpacklo_epi16(high, zero), 8));
        sum[3] = _mm_add_epi32(sum[3], _mm_slli_epi32(_mm_unpackhi_epi16(high, zero), 8));
    }
    // Results are below 256: two signed packs keep them.
    const __m128i words0 = _mm_packs_epi32(ScaleDown(sum[0], reciprocal), ScaleDown(sum[1], reciprocal));
    const __m128i words1 = _mm_packs_epi32(ScaleDown(sum[2], reciprocal), ScaleDown(sum[3], reciprocal));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(words0, words1));
}

#endif

}  // namespace

void VerticalBoxPass(uint8_t* scratch, const VerticalBox& box, size_t begin, size_t end, SimdLevel level) {
#if defined(__SSE2__)
    // Sums stay non-negative and their scaled products within 32 bits for every box a
    // window with positive height gives; others take the plain loop.
    const bool vectorFits = box.first >= 0 && box.last >= 0 && box.first < 32768 && box.last < 32768;
    if (vectorFits && end - begin >= 16) {
        if (level == SimdLevel::Avx2) {
            VerticalBoxPassAvx2(scratch, box, begin, end);
            return;
        }
        if (level == SimdLevel::Sse41) {
            VerticalBoxPassSse41(scratch, box, begin, end);
            return;
        }
        const __m128i endWeights = _mm_set1_epi32(
            static_cast<int32_t>((static_cast<uint32_t>(box.last) << 16) | static_cast<uint32_t>(box.first)));
        const __m128i reciprocal = _mm_set1_epi32(box.reciprocal);
        const uint8_t* top = box.firstRow;
        const uint8_t* bottom = box.firstRow + box.count * box.stride;
        size_t k = begin;
        for (; k + 16 <= end; k += 16) {
            SixteenBytes(scratch + k, top + k, bottom + k, box, endWeights, reciprocal);
        }
        if (k < end) {
            // The last bytes again from a block ending at `end`: nothing is read past it.
            const size_t last = end - 16;
            SixteenBytes(scratch + last, top + last, bottom + last, box, endWeights, reciprocal);
        }
        return;
    }
#endif
    ScalarPass(scratch, box, begin, end);
}
