// The horizontal pass with AVX2: a cell's first four pixels in one register, the pairs of
// pixels 0 and 1 in the low half and of pixels 2 and 3 in the high half, so one shuffle and
// one multiply-add weigh all four.
#include <immintrin.h>

#include <cstring>

#include "BoxPassKernels.h"

namespace {

template <int Bpp>
inline __m256i PairMasks() {
    const char z = -128;                                                                         // a zero byte
    return _mm256_setr_epi8(0, z, Bpp, z, 1, z, Bpp + 1, z, 2, z, Bpp + 2, z, 3, z, Bpp + 3, z,  //
                            2 * Bpp, z, 3 * Bpp, z, 2 * Bpp + 1, z, 3 * Bpp + 1, z, 2 * Bpp + 2, z, 3 * Bpp + 2, z,
                            2 * Bpp + 3, z, 3 * Bpp + 3, z);
}

// Four pixels from p with the weight pairs (low: pixels 0, 1; high: pixels 2, 3) in the
// halves of `weights`: eight partial sums, each channel's in both halves.
template <int Bpp>
inline __m256i Block(const uint8_t* p, __m256i weights) {
    const __m256i block = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    return _mm256_madd_epi16(_mm256_shuffle_epi8(block, PairMasks<Bpp>()), weights);
}

// Two adjacent 32-bit weight pairs, the first spread over the low half, the second over the high.
inline __m256i SpreadPairs(const int32_t* pairs) {
    const __m256i two = _mm256_castsi128_si256(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(pairs)));
    return _mm256_permutevar8x32_epi32(two, _mm256_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1));
}

template <int Bpp>
inline __m128i CellSum(const ColumnTap& tap, const uint8_t* p) {
    __m256i sum = Block<Bpp>(p, SpreadPairs(&tap.pair01));
    if (tap.count >= 4) {
        const __m256i inner = _mm256_set1_epi32(256 | (256 << 16));
        const int32_t lastBlock = tap.count / 4;
        for (int32_t b = 1; b < lastBlock; ++b) {
            sum = _mm256_add_epi32(sum, Block<Bpp>(p + 4 * b * Bpp, inner));
        }
        sum = _mm256_add_epi32(sum, Block<Bpp>(p + 4 * lastBlock * Bpp, SpreadPairs(&tap.tail01)));
    }
    return _mm_add_epi32(_mm256_castsi256_si128(sum), _mm256_extracti128_si256(sum, 1));
}

// A cell of one or two pixels (the window enlarged, or scaled down less than twice): its
// eight bytes and the pair weights of pixels 0 and 1 are all there is to weigh.
inline bool ShortTap(const ColumnTap& tap) { return tap.offset >= 0 && tap.count <= 1 && VectorTap(tap); }

// Two short cells side by side, one in each half of the register: the same sums as
// CellSum's (its pixels 2 and 3 weigh 0 here), two columns a multiply-add.
template <int Bpp>
inline void ShortPair(uint8_t* out, const ColumnTap& a, const ColumnTap& b, const uint8_t* scratch) {
    const char z = -128;
    const __m256i pairs = _mm256_setr_epi8(0, z, Bpp, z, 1, z, Bpp + 1, z, 2, z, Bpp + 2, z, 3, z, Bpp + 3, z,  //
                                           0, z, Bpp, z, 1, z, Bpp + 1, z, 2, z, Bpp + 2, z, 3, z, Bpp + 3, z);
    const __m256i bytes = _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(scratch + a.offset))),
        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(scratch + b.offset)), 1);
    const __m256i weights =
        _mm256_setr_epi32(a.pair01, a.pair01, a.pair01, a.pair01, b.pair01, b.pair01, b.pair01, b.pair01);
    const __m256i reciprocals = _mm256_setr_epi32(a.reciprocal, a.reciprocal, a.reciprocal, a.reciprocal, b.reciprocal,
                                                  b.reciprocal, b.reciprocal, b.reciprocal);
    const __m256i sums = _mm256_madd_epi16(_mm256_shuffle_epi8(bytes, pairs), weights);
    const __m256i scaled = _mm256_srli_epi32(_mm256_mullo_epi32(sums, reciprocals), 20);
    // The low byte of each channel's sum, the two pixels side by side.
    const __m256i gather = _mm256_setr_epi8(0, 4, 8, 12, z, z, z, z, z, z, z, z, z, z, z, z,  //
                                            0, 4, 8, 12, z, z, z, z, z, z, z, z, z, z, z, z);
    const __m256i packed =
        _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(scaled, gather), _mm256_setr_epi32(0, 4, 1, 1, 1, 1, 1, 1));
    __m128i two = _mm256_castsi256_si128(packed);
    if (Bpp == 3) {
        two = _mm_or_si128(two, _mm_set1_epi32(static_cast<int32_t>(0xFF000000u)));
    }
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), two);
}

template <int Bpp>
void Pass(uint8_t* out, const ColumnTap* taps, int width, const uint8_t* scratch) {
    const __m128i gather =
        _mm_setr_epi8(0, 4, 8, 12, -128, -128, -128, -128, -128, -128, -128, -128, -128, -128, -128, -128);
    for (int j = 0; j < width; ++j, out += 4) {
        const ColumnTap& tap = taps[j];
        if (j + 1 < width && ShortTap(tap) && ShortTap(taps[j + 1])) {
            ShortPair<Bpp>(out, tap, taps[j + 1], scratch);
            ++j;
            out += 4;
            continue;
        }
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

// The caller's stack may be aligned to 4 bytes only (32-bit Windows); spilled 32-byte
// registers need it realigned.
__attribute__((force_align_arg_pointer)) void HorizontalBoxPassAvx2(uint8_t* out, const ColumnTap* taps, int width,
                                                                    const uint8_t* scratch, int bpp) {
    if (bpp == 4) {
        Pass<4>(out, taps, width, scratch);
    } else {
        Pass<3>(out, taps, width, scratch);
    }
}
