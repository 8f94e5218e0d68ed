// The rotated sampler's filtered rows with AVX2: each channel of a pixel in one lane of four
// doubles. Positions, tests and conversions are the scalar sampler's, and every lane does
// its operations in its order (no fused multiply-add: this file is built without FMA), so
// the bytes are the same.
#include <immintrin.h>

#include <cstring>

#include "RenderRows.h"
#include "RotatedSampling.h"

namespace {

// The four bytes of a pixel as four 32-bit lanes; a 24-bit pixel is read from the byte before
// it (every usable position lies at least one pixel from the left edge), so no read passes
// the row's end.
template <int Bpp>
inline __m128i Channels(const uint8_t* p) {
    int32_t v;
    if (Bpp == 4) {
        std::memcpy(&v, p, 4);
    } else {
        std::memcpy(&v, p - 1, 4);
        v = static_cast<int32_t>(static_cast<uint32_t>(v) >> 8);
    }
    return _mm_cvtepu8_epi32(_mm_cvtsi32_si128(v));
}

inline bool Usable(const RowLimits& l, double sx, double sy) {
    return sx >= l.hx && sx <= l.maxX && sy >= l.hy && sy <= l.maxY;
}

template <int Bpp>
void Row(const RowLine& line, const SourceRows& source, const RowLimits& l, int from, int to) {
    const __m128i lowBytes = _mm_set1_epi32(0xFF);
    uint8_t* out = line.out + 4 * from;
    for (int j = from; j < to; ++j, out += 4) {
        const double ax = line.left.x + (j + kPrefetchAhead) * line.stepX;
        const double ay = line.left.y + (j + kPrefetchAhead) * line.stepY;
        if (Usable(l, ax, ay)) {
            const char* p = reinterpret_cast<const char*>(source.bottom) +
                            static_cast<size_t>(static_cast<int>(ay)) * source.stride + static_cast<int>(ax) * Bpp;
            _mm_prefetch(p, _MM_HINT_T0);
            _mm_prefetch(p + l.below, _MM_HINT_T0);
            _mm_prefetch(p + l.nx + Bpp, _MM_HINT_T0);
            _mm_prefetch(p + l.below + l.nx + Bpp, _MM_HINT_T0);
        }
        const double sx = line.left.x + j * line.stepX;
        const double sy = line.left.y + j * line.stepY;
        if (!Usable(l, sx, sy)) {
            SampleEdgePixel(out, source, l, Bpp, sx, sy, true);
            continue;
        }
        const int ix = static_cast<int>(sx), iy = static_cast<int>(sy);
        const uint8_t* a = source.bottom + static_cast<size_t>(iy) * source.stride + ix * Bpp;
        const uint8_t* c = a + l.below;
        const __m256d fx = _mm256_set1_pd(sx - ix), fy = _mm256_set1_pd(sy - iy);
        const __m128i av = Channels<Bpp>(a), bv = Channels<Bpp>(a + l.nx);
        const __m128i cv = Channels<Bpp>(c), dv = Channels<Bpp>(c + l.nx);
        const __m256d top =
            _mm256_add_pd(_mm256_cvtepi32_pd(av), _mm256_mul_pd(fx, _mm256_cvtepi32_pd(_mm_sub_epi32(bv, av))));
        const __m256d bottom =
            _mm256_add_pd(_mm256_cvtepi32_pd(cv), _mm256_mul_pd(fx, _mm256_cvtepi32_pd(_mm_sub_epi32(dv, cv))));
        const __m256d value = _mm256_add_pd(top, _mm256_mul_pd(fy, _mm256_sub_pd(bottom, top)));
        // Each byte the low byte of its integer, as the scalar conversion keeps it.
        const __m128i ints = _mm_and_si128(_mm256_cvttpd_epi32(value), lowBytes);
        const __m128i words = _mm_packus_epi32(ints, ints);
        int32_t bytes = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
        if (Bpp == 3) {
            bytes |= static_cast<int32_t>(0xFF000000u);
        }
        std::memcpy(out, &bytes, 4);
    }
}

}  // namespace

// The caller's stack may be aligned to 4 bytes only (32-bit Windows); spilled 32-byte
// registers need it realigned.
__attribute__((force_align_arg_pointer)) void SampleFilteredRowAvx2(const RowLine& line, const SourceRows& source,
                                                                    const RowLimits& limits, int bytesPerPixel,
                                                                    int from, int to) {
    if (bytesPerPixel == 4) {
        Row<4>(line, source, limits, from, to);
    } else {
        Row<3>(line, source, limits, from, to);
    }
}
