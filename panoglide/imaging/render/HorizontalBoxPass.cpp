/*
 * Averages runs of neighbouring scratch pixels into one row of 4-byte output pixels, by weights in
 * 1/256 of a pixel and a fixed-point reciprocal instead of a division. PackColumnWeights has to
 * run once a tap's count and end weights are set, because the vector code reads only the packed
 * pairs. Each row then enters through HorizontalBoxPass, which picks a kernel by level. In the
 * SSE2 kernel, Pass sends each column to the guard fill, VectorColumn or ScalarColumn; the last
 * two compute the same sum and scaling.
 */
#include "HorizontalBoxPass.h"

#include "BoxPassKernels.h"
#include "SimdLevel.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The order of the tests matters when count is 0: the single pixel must take `first`, which then
// holds both weights.
inline int32_t Weight(const ColumnTap& tap, int32_t i) { return i == 0 ? tap.first : i == tap.count ? tap.last : 256; }

// The low weight must lie within 0 to 65535, or its bits would spill into the high one.
inline int32_t PairWeights(int32_t low, int32_t high) {
    return static_cast<int32_t>(static_cast<uint32_t>(low) | (static_cast<uint32_t>(high) << 16));
}

template <int Bpp>
void ScalarColumn(uint8_t* out, const ColumnTap& tap, const uint8_t* p) {
    for (int c = 0; c < Bpp; ++c) {
        int32_t sum = 0;
        for (int32_t i = 0; i <= tap.count; ++i) {
            sum += Weight(tap, i) * p[i * Bpp + c];
        }
        // The product fits in 32 bits: sum is at most 255 × total weight, so it never exceeds 255
        // × 2^20. Weights 128, 256 and 64 total 448, reciprocal 2340; pixels of 200 sum to 89600,
        // which scales to 199 because both roundings go down.
        out[c] = static_cast<uint8_t>((sum * tap.reciprocal) >> 20);
    }
    if (Bpp == 3) {
        out[3] = 255;
    }
}

#if defined(__SSE2__)

// Reads four bytes even for a 3-byte pixel; memcpy allows any alignment.
inline __m128i LoadPixel(const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return _mm_cvtsi32_si128(v);
}

inline __m128i PixelPair(const uint8_t* p, int bpp) {
    const __m128i zero = _mm_setzero_si128();
    return _mm_unpacklo_epi8(_mm_unpacklo_epi8(LoadPixel(p), LoadPixel(p + bpp)), zero);
}

// Bytes of pixels i and i + 1 of a 16-byte block interleaved into word pairs.
template <int Bpp, int I>
inline __m128i PairOfBlock(__m128i block) {
    const __m128i zero = _mm_setzero_si128();
    return _mm_unpacklo_epi8(_mm_unpacklo_epi8(_mm_srli_si128(block, I * Bpp), _mm_srli_si128(block, (I + 1) * Bpp)),
                             zero);
}

// Pixels two at a time: bytes interleaved into (pixel i, pixel i + 1) word pairs, one
// multiply-add with the pair of weights gives four 32-bit channel sums. Cells of up to four
// pixels (the usual zoom levels) come from one 16-byte load; the scratch row's slack covers
// it. Longer cells add their middle pairs at 256 each.
template <int Bpp>
void VectorColumn(uint8_t* out, const ColumnTap& tap, const uint8_t* p) {
    __m128i sum;
    if (tap.count < 4) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        sum = _mm_add_epi32(_mm_madd_epi16(PairOfBlock<Bpp, 0>(block), _mm_set1_epi32(tap.pair01)),
                            _mm_madd_epi16(PairOfBlock<Bpp, 2>(block), _mm_set1_epi32(tap.pair23)));
    } else {
        // With count 4 the last pair is pixels 4 and 5, and pixel 5 is read but weighs 0; with
        // count 5 both contribute.
        const int32_t lastPair = tap.count / 2;
        sum = _mm_madd_epi16(PixelPair(p, Bpp), _mm_set1_epi32(tap.pair01));
        const __m128i inner = _mm_set1_epi32(PairWeights(256, 256));
        for (int32_t k = 1; k < lastPair; ++k) {
            sum = _mm_add_epi32(sum, _mm_madd_epi16(PixelPair(p + 2 * k * Bpp, Bpp), inner));
        }
        sum = _mm_add_epi32(sum, _mm_madd_epi16(PixelPair(p + 2 * lastPair * Bpp, Bpp), _mm_set1_epi32(tap.lastPair)));
    }
    const __m128i reciprocal = _mm_set1_epi32(tap.reciprocal);
    // This multiply takes only lanes 0 and 2, so lanes 1 and 3 are shifted down for a second one.
    // Each result is at most 255, which leaves the upper halves clear for the merge.
    const __m128i even = _mm_srli_epi64(_mm_mul_epu32(sum, reciprocal), 20);
    const __m128i odd = _mm_srli_epi64(_mm_mul_epu32(_mm_srli_epi64(sum, 32), reciprocal), 20);
    const __m128i scaled = _mm_or_si128(even, _mm_slli_epi64(odd, 32));
    const __m128i words = _mm_packs_epi32(scaled, scaled);
    int32_t bytes = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
    // The fourth lane holds sums of the following pixels' first bytes here; the OR replaces them
    // with opaque alpha.
    if (Bpp == 3) {
        bytes |= static_cast<int32_t>(0xFF000000u);
    }
    std::memcpy(out, &bytes, 4);
}

#endif

template <int Bpp>
void Pass(uint8_t* out, const ColumnTap* taps, int width, const uint8_t* scratch) {
    for (int j = 0; j < width; ++j, out += 4) {
        const ColumnTap& tap = taps[j];
        // Tested before any pointer is formed, since a guard column has no scratch pixels.
        if (tap.offset < 0) {
            out[0] = out[1] = out[2] = tap.guardGrey;
            out[3] = Bpp == 4 ? 0 : 255;
            continue;
        }
        const uint8_t* p = scratch + tap.offset;
#if defined(__SSE2__)
        if (VectorTap(tap)) {
            VectorColumn<Bpp>(out, tap, p);
            continue;
        }
#endif
        ScalarColumn<Bpp>(out, tap, p);
    }
}

}  // namespace

// For count 5, lastPair and tail01 both hold (256, last) for pixels 4 and 5, and tail23 is 0.
void PackColumnWeights(ColumnTap& tap) {
    const int32_t n = tap.count + 1;
    auto weight = [&](int32_t i) { return i < 0 || i >= n ? 0 : Weight(tap, i); };
    tap.pair01 = PairWeights(weight(0), weight(1));
    tap.pair23 = PairWeights(weight(2), weight(3));
    const int32_t lastLow = 2 * (tap.count / 2);
    tap.lastPair = PairWeights(weight(lastLow), weight(lastLow + 1));
    const int32_t tailLow = 4 * (tap.count / 4);
    tap.tail01 = PairWeights(weight(tailLow), weight(tailLow + 1));
    tap.tail23 = PairWeights(weight(tailLow + 2), weight(tailLow + 3));
}

void HorizontalBoxPass(uint8_t* out, const ColumnTap* taps, int width, const uint8_t* scratch, int bpp,
                       SimdLevel level) {
    if (level == SimdLevel::Avx2) {
        HorizontalBoxPassAvx2(out, taps, width, scratch, bpp);
    } else if (level == SimdLevel::Sse41) {
        HorizontalBoxPassSse41(out, taps, width, scratch, bpp);
    } else {
        HorizontalBoxPassSse2(out, taps, width, scratch, bpp);
    }
}

// Turns bpp into a template argument; any value but 4 is taken as 3. The higher kernels also call
// this, one column at a time, for taps that VectorTap refuses.
void HorizontalBoxPassSse2(uint8_t* out, const ColumnTap* taps, int width, const uint8_t* scratch, int bpp) {
    if (bpp == 4) {
        Pass<4>(out, taps, width, scratch);
    } else {
        Pass<3>(out, taps, width, scratch);
    }
}
