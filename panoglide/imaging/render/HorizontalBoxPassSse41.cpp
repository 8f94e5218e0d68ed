// The horizontal pass with SSE4.1: one shuffle lays two pixels' bytes out as the word
// pairs of a multiply-add, and one 32-bit multiply scales the four channel sums.
#include <smmintrin.h>

#include <cstring>

#include "BoxPassKernels.h"

namespace {

// Word pairs (pixel I, pixel I + 1) of each of four channels from a 16-byte block.
template <int Bpp, int I>
inline __m128i PairMask() {
    const char z = -128;  // a zero byte
    return _mm_setr_epi8(I * Bpp, z, (I + 1) * Bpp, z, I * Bpp + 1, z, (I + 1) * Bpp + 1, z, I * Bpp + 2, z,
                         (I + 1) * Bpp + 2, z, I * Bpp + 3, z, (I + 1) * Bpp + 3, z);
}

// Four pixels from p, weighed by two pairs of weights: four 32-bit channel sums.
template <int Bpp>
inline __m128i Block(const uint8_t* p, int32_t pair01, int32_t pair23) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return _mm_add_epi32(_mm_madd_epi16(_mm_shuffle_epi8(block, PairMask<Bpp, 0>()), _mm_set1_epi32(pair01)),
                         _mm_madd_epi16(_mm_shuffle_epi8(block, PairMask<Bpp, 2>()), _mm_set1_epi32(pair23)));
}

template <int Bpp>
inline __m128i CellSum(const ColumnTap& tap, const uint8_t* p) {
    __m128i sum = Block<Bpp>(p, tap.pair01, tap.pair23);
    if (tap.count >= 4) {
        // Cells longer than four pixels: whole blocks at 256, then the block with the last pixel.
        const int32_t inner = 256 | (256 << 16);
        const int32_t lastBlock = tap.count / 4;
        for (int32_t b = 1; b < lastBlock; ++b) {
            sum = _mm_add_epi32(sum, Block<Bpp>(p + 4 * b * Bpp, inner, inner));
        }
        sum = _mm_add_epi32(sum, Block<Bpp>(p + 4 * lastBlock * Bpp, tap.tail01, tap.tail23));
    }
    return sum;
}

template <int Bpp>
void Pass(uint8_t* out, const ColumnTap* taps, int width, const uint8_t* scratch) {
    // The low byte of each 32-bit result (all below 256) into one pixel.
    const __m128i gather =
        _mm_setr_epi8(0, 4, 8, 12, -128, -128, -128, -128, -128, -128, -128, -128, -128, -128, -128, -128);
    for (int j = 0; j < width; ++j, out += 4) {
        const ColumnTap& tap = taps[j];
        if (tap.offset < 0) {
            out[0] = out[1] = out[2] = tap.guardGrey;
            out[3] = Bpp == 4 ? 0 : 255;
            continue;
        }
        const uint8_t* p = scratch + tap.offset;
        if (!VectorTap(tap)) {
            HorizontalBoxPassSse2(out, &tap, 1, scratch, Bpp);
            continue;
        }
        const __m128i scaled =
            _mm_srli_epi32(_mm_mullo_epi32(CellSum<Bpp>(tap, p), _mm_set1_epi32(tap.reciprocal)), 20);
        int32_t bytes = _mm_cvtsi128_si32(_mm_shuffle_epi8(scaled, gather));
        if (Bpp == 3) {
            bytes |= static_cast<int32_t>(0xFF000000u);
        }
        std::memcpy(out, &bytes, 4);
    }
}

}  // namespace

void HorizontalBoxPassSse41(uint8_t* out, const ColumnTap* taps, int width, const uint8_t* scratch, int bpp) {
    if (bpp == 4) {
        Pass<4>(out, taps, width, scratch);
    } else {
        Pass<3>(out, taps, width, scratch);
    }
}
