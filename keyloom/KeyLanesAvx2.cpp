// The key lanes in 32-byte AVX2 steps of eight pixels; chosen at run time only on
// processors and systems that have it (this file is compiled with -mavx2). The entry point
// realigns the stack: 32-bit Windows promises only 4 bytes, and spilled registers need 32.
#include "KeyLanes.h"

#if defined(__AVX2__)
#include <immintrin.h>

namespace keyloom {

namespace {

__attribute__((force_align_arg_pointer)) void Lanes(const uint32_t* argb, int n, int bpp, const KeyBox& box,
                                                    uint8_t* alpha, uint8_t* colour, uint8_t* inside) {
    const __m256i lo = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(box.lo)));
    const __m256i hi = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(box.hi)));
    const __m256i pick = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1,  //
                                          0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    const int keyed = box.keySet ? 0xFF : 0;
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(argb + i));
        const __m256i in = _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_max_epu8(p, lo), p),
                                            _mm256_cmpeq_epi8(_mm256_min_epu8(p, hi), p));
        inside[i / 8] = static_cast<uint8_t>(
            _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(in, _mm256_set1_epi32(-1)))) & keyed);
        const __m256i c = _mm256_and_si256(p, _mm256_set1_epi32(0x00FFFFFF));
        const __m256i a0 = _mm256_srli_epi32(p, 24);
        const __m256i a = _mm256_or_si256(a0, _mm256_or_si256(_mm256_slli_epi32(a0, 8), _mm256_slli_epi32(a0, 16)));
        const size_t at = static_cast<size_t>(i) * bpp;
        if (bpp == 4) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(alpha + at), a);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(colour + at), c);
        } else {
            // Each half to twelve bytes; the second store covers the first's four spare ones.
            const __m256i ca = _mm256_shuffle_epi8(a, pick), cc = _mm256_shuffle_epi8(c, pick);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(alpha + at), _mm256_castsi256_si128(ca));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(alpha + at + 12), _mm256_extracti128_si256(ca, 1));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(colour + at), _mm256_castsi256_si128(cc));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(colour + at + 12), _mm256_extracti128_si256(cc, 1));
        }
    }
    KeyLanesFrom(i, argb, n, bpp, box, alpha, colour, inside);
}

}  // namespace

const KeyLaneKernels* Avx2KeyLaneKernels() {
    static const KeyLaneKernels kernels = {&Lanes};
    return &kernels;
}

}  // namespace keyloom

#else

namespace keyloom {
const KeyLaneKernels* Avx2KeyLaneKernels() { return nullptr; }
}  // namespace keyloom

#endif
