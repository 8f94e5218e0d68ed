// The vertical pass with SSE4.1: as the baseline kernel, with one 32-bit multiply and one
// shift scaling four sums (the baseline needs two 64-bit multiplies and a merge).
#include <smmintrin.h>

#include "BoxPassKernels.h"

namespace {

// Sixteen-bit sums of up to this many rows of bytes cannot overflow.
constexpr int32_t kRowsPerShortSum = 257;

// Keeps the low 32 bits of each product and shifts in zeros, so products up to 2^32 - 1 come out
// right. With count 1 and both weights 256 the reciprocal is 2048: bytes 100 and 50 give 38400,
// and 38400 × 2048 >> 20 is 75.
inline __m128i ScaleDown(__m128i sum, __m128i reciprocal) {
    return _mm_srli_epi32(_mm_mullo_epi32(sum, reciprocal), 20);
}

inline void SixteenBytes(uint8_t* out, const uint8_t* top, const uint8_t* bottom, const VerticalBox& box,
                         __m128i endWeights, __m128i reciprocal) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom));
    const __m128i pairsLow = _mm_unpacklo_epi8(t, b), pairsHigh = _mm_unpackhi_epi8(t, b);
    // Each 32-bit lane holds a top byte and the bottom byte below it, widened to 16 bits, and
    // becomes first × top + last × bottom. The multiply is signed, so both weights must stay below
    // 32768.
    __m128i sum0 = _mm_madd_epi16(_mm_unpacklo_epi8(pairsLow, zero), endWeights);
    __m128i sum1 = _mm_madd_epi16(_mm_unpackhi_epi8(pairsLow, zero), endWeights);
    __m128i sum2 = _mm_madd_epi16(_mm_unpacklo_epi8(pairsHigh, zero), endWeights);
    __m128i sum3 = _mm_madd_epi16(_mm_unpackhi_epi8(pairsHigh, zero), endWeights);
    // Rows 1 to count - 1 only; a count of 0 or 1 skips the loop. A count of 300 runs as rows 1 to
    // 257, then 258 to 299.
    for (int32_t from = 1; from < box.count; from += kRowsPerShortSum) {
        const int32_t to = box.count < from + kRowsPerShortSum ? box.count : from + kRowsPerShortSum;
        __m128i low = zero, high = zero;
        const uint8_t* row = top + from * box.stride;
        for (int32_t i = from; i < to; ++i, row += box.stride) {
            const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row));
            low = _mm_add_epi16(low, _mm_unpacklo_epi8(r, zero));
            high = _mm_add_epi16(high, _mm_unpackhi_epi8(r, zero));
        }
        // Widen before scaling by 256: a full 16-bit sum of 65535 would lose its high bits if
        // shifted in place.
        sum0 = _mm_add_epi32(sum0, _mm_slli_epi32(_mm_unpacklo_epi16(low, zero), 8));
        sum1 = _mm_add_epi32(sum1, _mm_slli_epi32(_mm_unpackhi_epi16(low, zero), 8));
        sum2 = _mm_add_epi32(sum2, _mm_slli_epi32(_mm_unpacklo_epi16(high, zero), 8));
        sum3 = _mm_add_epi32(sum3, _mm_slli_epi32(_mm_unpackhi_epi16(high, zero), 8));
    }
    // The packs undo the unpacks in order, sum0 holding bytes 0 to 3 and sum3 bytes 12 to 15.
    const __m128i words0 = _mm_packus_epi32(ScaleDown(sum0, reciprocal), ScaleDown(sum1, reciprocal));
    const __m128i words1 = _mm_packus_epi32(ScaleDown(sum2, reciprocal), ScaleDown(sum3, reciprocal));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(words0, words1));
}

}  // namespace

// Needs end - begin of at least 16, or the closing block would start before begin.
void VerticalBoxPassSse41(uint8_t* scratch, const VerticalBox& box, size_t begin, size_t end) {
    // First sits in the low half and last in the high half, matching the top, bottom order of the
    // interleaved bytes.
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
}
