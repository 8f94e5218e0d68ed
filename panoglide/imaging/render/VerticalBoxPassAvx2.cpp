// The vertical pass with AVX2: thirty-two bytes a step. The byte unpacks and packs work
// within each 16-byte half, so the bytes come back in their order.
#include <immintrin.h>

#include "BoxPassKernels.h"

namespace {

// Sixteen-bit sums of up to this many rows of bytes cannot overflow.
constexpr int32_t kRowsPerShortSum = 257;

inline __m256i ScaleDown(__m256i sum, __m256i reciprocal) {
    return _mm256_srli_epi32(_mm256_mullo_epi32(sum, reciprocal), 20);
}

inline void ThirtyTwoBytes(uint8_t* out, const uint8_t* top, const uint8_t* bottom, const VerticalBox& box,
                           __m256i endWeights, __m256i reciprocal) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(top));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bottom));
    const __m256i pairsLow = _mm256_unpacklo_epi8(t, b), pairsHigh = _mm256_unpackhi_epi8(t, b);
    __m256i sum0 = _mm256_madd_epi16(_mm256_unpacklo_epi8(pairsLow, zero), endWeights);
    __m256i sum1 = _mm256_madd_epi16(_mm256_unpackhi_epi8(pairsLow, zero), endWeights);
    __m256i sum2 = _mm256_madd_epi16(_mm256_unpacklo_epi8(pairsHigh, zero), endWeights);
    __m256i sum3 = _mm256_madd_epi16(_mm256_unpackhi_epi8(pairsHigh, zero), endWeights);
    for (int32_t from = 1; from < box.count; from += kRowsPerShortSum) {
        const int32_t to = box.count < from + kRowsPerShortSum ? box.count : from + kRowsPerShortSum;
        __m256i low = zero, high = zero;
        const uint8_t* row = top + from * box.stride;
        for (int32_t i = from; i < to; ++i, row += box.stride) {
            const __m256i r = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row));
            low = _mm256_add_epi16(low, _mm256_unpacklo_epi8(r, zero));
            high = _mm256_add_epi16(high, _mm256_unpackhi_epi8(r, zero));
        }
        sum0 = _mm256_add_epi32(sum0, _mm256_slli_epi32(_mm256_unpacklo_epi16(low, zero), 8));
        sum1 = _mm256_add_epi32(sum1, _mm256_slli_epi32(_mm256_unpackhi_epi16(low, zero), 8));
        sum2 = _mm256_add_epi32(sum2, _mm256_slli_epi32(_mm256_unpacklo_epi16(high, zero), 8));
        sum3 = _mm256_add_epi32(sum3, _mm256_slli_epi32(_mm256_unpackhi_epi16(high, zero), 8));
    }
    const __m256i words0 = _mm256_packus_epi32(ScaleDown(sum0, reciprocal), ScaleDown(sum1, reciprocal));
    const __m256i words1 = _mm256_packus_epi32(ScaleDown(sum2, reciprocal), ScaleDown(sum3, reciprocal));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_packus_epi16(words0, words1));
}

}  // namespace

// The caller's stack may be aligned to 4 bytes only (32-bit Windows); spilled 32-byte
// registers need it realigned.
__attribute__((force_align_arg_pointer)) void VerticalBoxPassAvx2(uint8_t* scratch, const VerticalBox& box,
                                                                  size_t begin, size_t end) {
    if (end - begin < 32) {
        VerticalBoxPassSse41(scratch, box, begin, end);
        return;
    }
    const __m256i endWeights = _mm256_set1_epi32(
        static_cast<int32_t>((static_cast<uint32_t>(box.last) << 16) | static_cast<uint32_t>(box.first)));
    const __m256i reciprocal = _mm256_set1_epi32(box.reciprocal);
    const uint8_t* top = box.firstRow;
    const uint8_t* bottom = box.firstRow + box.count * box.stride;
    size_t k = begin;
    for (; k + 32 <= end; k += 32) {
        ThirtyTwoBytes(scratch + k, top + k, bottom + k, box, endWeights, reciprocal);
    }
    if (k < end) {
        // The last bytes again from a block ending at `end`: nothing is read past it.
        const size_t last = end - 32;
        ThirtyTwoBytes(scratch + last, top + last, bottom + last, box, endWeights, reciprocal);
    }
}
