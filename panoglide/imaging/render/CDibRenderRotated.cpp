// RenderRotated: windows turned in the picture plane or tilted into a trapezoid. Each target
// row is a straight line between two source points; each pixel is sampled bilinearly from
// four source pixels half a sampling step apart (at least one pixel), which also averages
// away aliasing when the window shrinks the picture, or taken from the nearest pixel.
// Filtered pixels go two at a time in pairs of doubles (or, with AVX2, one pixel's four
// channels at once); either way every double operation of the pixel's sample is the same
// and in the same order, so the bytes do not depend on the path.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Renderers.h"
#include "RenderRows.h"
#include "RotatedSampling.h"
#include "RowRenderers.h"

namespace {

// The constants the show has always used for 1/90 and for degrees to radians.
constexpr double kOneNinetieth = 0.0111111;
constexpr double kRadiansPerDegree = 0.0174532;

// Columns of one tile of a stripe (an even number: the sampler takes pixels in pairs).
constexpr int kTileColumns = 128;

using Point = SamplePoint;

struct Rotation {
    double cx, cy, cosA, sinA;
    Point Apply(Point p) const {
        const double ox = p.x - cx, oy = p.y - cy;
        return {cx + cosA * ox + sinA * oy, cy - sinA * ox + cosA * oy};
    }
};

// Neighbour distance: half the sampling step, at least one pixel.
double NeighbourDistance(double step) {
    return std::fmax(1.0, std::fabs(static_cast<double>(TruncSaturated(0.5 * step))));
}

#if defined(__SSE2__)

// Four bytes of a pixel; a 24-bit pixel is read from the byte before it (every usable
// position lies at least one pixel from the left edge), so no read passes the row's end.
template <int Bpp>
inline __m128i PixelBytes(const uint8_t* p) {
    int32_t v;
    if (Bpp == 4) {
        std::memcpy(&v, p, 4);
        return _mm_cvtsi32_si128(v);
    }
    std::memcpy(&v, p - 1, 4);
    return _mm_srli_epi32(_mm_cvtsi32_si128(v), 8);
}

// The bytes of one neighbour of two pixels as 32-bit channel pairs: `low` holds channels
// 0 and 1 (pixel j, pixel j + 1, pixel j, pixel j + 1), `high` channels 2 and 3.
struct ChannelPairs {
    __m128i low, high;
};

template <int Bpp>
inline ChannelPairs Neighbour(const uint8_t* first, const uint8_t* second) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i words = _mm_unpacklo_epi8(_mm_unpacklo_epi8(PixelBytes<Bpp>(first), PixelBytes<Bpp>(second)), zero);
    return {_mm_unpacklo_epi16(words, zero), _mm_unpackhi_epi16(words, zero)};
}

// top + fy × (bottom − top) for one channel of both pixels, with top = a + fx × (b − a) and
// bottom = c + fx × (d − c): the scalar sampler's operations in its order, lane by lane.
inline __m128d Blend(__m128i a, __m128i bMinusA, __m128i c, __m128i dMinusC, __m128d fx, __m128d fy) {
    const __m128d top = _mm_add_pd(_mm_cvtepi32_pd(a), _mm_mul_pd(fx, _mm_cvtepi32_pd(bMinusA)));
    const __m128d bottom = _mm_add_pd(_mm_cvtepi32_pd(c), _mm_mul_pd(fx, _mm_cvtepi32_pd(dMinusC)));
    return _mm_add_pd(top, _mm_mul_pd(fy, _mm_sub_pd(bottom, top)));
}

// Two pixels that both read usable positions, filtered: out gets eight bytes.
template <int Bpp>
inline void FilteredPair(uint8_t* out, const SourceRows& source, __m128d sx, __m128d sy, int nx, size_t below) {
    const __m128i ixy = _mm_unpacklo_epi64(_mm_cvttpd_epi32(sx), _mm_cvttpd_epi32(sy));
    const __m128d fx = _mm_sub_pd(sx, _mm_cvtepi32_pd(ixy));
    const __m128d fy = _mm_sub_pd(sy, _mm_cvtepi32_pd(_mm_srli_si128(ixy, 8)));
    int32_t at[4];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), ixy);
    const uint8_t* a0 = source.bottom + static_cast<size_t>(at[2]) * source.stride + at[0] * Bpp;
    const uint8_t* a1 = source.bottom + static_cast<size_t>(at[3]) * source.stride + at[1] * Bpp;
    const ChannelPairs a = Neighbour<Bpp>(a0, a1), b = Neighbour<Bpp>(a0 + nx, a1 + nx);
    const ChannelPairs c = Neighbour<Bpp>(a0 + below, a1 + below);
    const ChannelPairs d = Neighbour<Bpp>(a0 + below + nx, a1 + below + nx);
    const __m128i baLow = _mm_sub_epi32(b.low, a.low), baHigh = _mm_sub_epi32(b.high, a.high);
    const __m128i dcLow = _mm_sub_epi32(d.low, c.low), dcHigh = _mm_sub_epi32(d.high, c.high);
    // Each channel's pair in the low half of its register.
    auto upper = [](__m128i v) { return _mm_srli_si128(v, 8); };
    const __m128i ch0 = _mm_cvttpd_epi32(Blend(a.low, baLow, c.low, dcLow, fx, fy));
    const __m128i ch1 = _mm_cvttpd_epi32(Blend(upper(a.low), upper(baLow), upper(c.low), upper(dcLow), fx, fy));
    const __m128i ch2 = _mm_cvttpd_epi32(Blend(a.high, baHigh, c.high, dcHigh, fx, fy));
    __m128i ch3;
    if (Bpp == 4) {
        ch3 = _mm_cvttpd_epi32(Blend(upper(a.high), upper(baHigh), upper(c.high), upper(dcHigh), fx, fy));
    } else {
        ch3 = _mm_set1_epi32(255);
    }
    // (pixel j, pixel j + 1) per channel into the pixels' bytes, each the low byte of its
    // integer as the scalar sampler's conversion keeps it.
    const __m128i lowBytes = _mm_set1_epi32(0xFF);
    // ch01 = (channel 0 of j, channel 1 of j, channel 0 of j + 1, channel 1 of j + 1).
    const __m128i ch01 = _mm_and_si128(_mm_unpacklo_epi32(ch0, ch1), lowBytes);
    const __m128i ch23 = _mm_and_si128(_mm_unpacklo_epi32(ch2, ch3), lowBytes);
    const __m128i pixelJ = _mm_unpacklo_epi64(ch01, ch23);
    const __m128i pixelNext = _mm_unpackhi_epi64(ch01, ch23);
    const __m128i words = _mm_packs_epi32(pixelJ, pixelNext);
    const __m128i bytes = _mm_packus_epi16(words, words);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), bytes);
}

#endif

RowLimits LimitsOf(const RowLine& line, const SourceRows& source, double hy, int bpp) {
    RowLimits l;
    l.hx = line.hx;
    l.hy = hy;
    l.maxX = source.width - l.hx - 1;
    l.maxY = source.height - hy - 1;
    // Only usable positions read the neighbours, and those need hx below the width.
    l.nx = l.hx < source.width ? static_cast<int>(l.hx) * bpp : 0;
    // Likewise hy: a larger one leaves no usable position.
    l.below = hy < source.height ? static_cast<size_t>(hy) * source.stride : 0;
    return l;
}

// The nearest pixel as it is; a 24-bit picture's pixel is opaque.
template <int Bpp>
inline void CopyNearest(uint8_t* out, const uint8_t* a) {
    out[0] = a[0];
    out[1] = a[1];
    out[2] = a[2];
    out[3] = Bpp == 4 ? a[3] : 255;
}

template <int Bpp>
void SampleEdge(uint8_t* out, const SourceRows& source, const RowLimits& l, double sx, double sy, bool filtered) {
    // Pixel i covers [i, i + 1): a position in [0, width) x [0, height) lies in the picture.
    if (!(sx >= 0 && sx < source.width && sy >= 0 && sy < source.height)) {
        out[0] = out[1] = out[2] = kOutsideGrey;
        out[3] = Bpp == 4 ? 0 : 255;
        return;
    }
    const int ix = static_cast<int>(sx), iy = static_cast<int>(sy);
    const uint8_t* a = source.bottom + static_cast<size_t>(iy) * source.stride + ix * Bpp;
    if (!filtered) {
        CopyNearest<Bpp>(out, a);
        return;
    }
    // The same operations as inside, with the neighbours held at the last column and row.
    const int nx = static_cast<int>(std::fmin(ix + l.hx, source.width - 1.0) - ix) * Bpp;
    const size_t below = static_cast<size_t>(std::fmin(iy + l.hy, source.height - 1.0) - iy) * source.stride;
    const uint8_t* c = a + below;
    const double fx = sx - ix, fy = sy - iy;
    for (int k = 0; k < Bpp; ++k) {
        const double top = a[k] + fx * (a[nx + k] - a[k]);
        const double bottom = c[k] + fx * (c[nx + k] - c[k]);
        out[k] = static_cast<uint8_t>(static_cast<int>(top + fy * (bottom - top)));
    }
    if (Bpp == 3) {
        out[3] = 255;
    }
}

template <int Bpp>
inline void SamplePixel(uint8_t* out, const SourceRows& source, const RowLimits& l, double sx, double sy,
                        bool filtered) {
    if (!(sx >= l.hx && sx <= l.maxX && sy >= l.hy && sy <= l.maxY)) {
        SampleEdge<Bpp>(out, source, l, sx, sy, filtered);
        return;
    }
    const int ix = static_cast<int>(sx), iy = static_cast<int>(sy);
    const uint8_t* a = source.bottom + static_cast<size_t>(iy) * source.stride + ix * Bpp;
    if (!filtered) {
        CopyNearest<Bpp>(out, a);
        return;
    }
    const uint8_t* c = a + l.below;
    const int nx = l.nx;
    const double fx = sx - ix, fy = sy - iy;
    for (int k = 0; k < Bpp; ++k) {
        const double top = a[k] + fx * (a[nx + k] - a[k]);
        const double bottom = c[k] + fx * (c[nx + k] - c[k]);
        out[k] = static_cast<uint8_t>(static_cast<int>(top + fy * (bottom - top)));
    }
    if (Bpp == 3) {
        out[3] = 255;
    }
}

#if defined(__SSE2__)
// Asks for the four neighbours' bytes of a position, when it is usable.
template <int Bpp>
inline void Prefetch(const SourceRows& source, const RowLimits& l, double sx, double sy) {
    if (!(sx >= l.hx && sx <= l.maxX && sy >= l.hy && sy <= l.maxY)) {
        return;
    }
    const char* a = reinterpret_cast<const char*>(source.bottom) +
                    static_cast<size_t>(static_cast<int>(sy)) * source.stride + static_cast<int>(sx) * Bpp;
    _mm_prefetch(a, _MM_HINT_T0);
    _mm_prefetch(a + l.below, _MM_HINT_T0);
    _mm_prefetch(a + l.nx + Bpp, _MM_HINT_T0);
    _mm_prefetch(a + l.below + l.nx + Bpp, _MM_HINT_T0);
}
#endif

// Columns [from, to) of one row.
template <int Bpp>
void SampleRow(const RowLine& line, const SourceRows& source, double hy, bool filtered, int from, int to,
               SimdLevel simd) {
    const RowLimits l = LimitsOf(line, source, hy, Bpp);
    if (filtered && simd == SimdLevel::Avx2) {
        SampleFilteredRowAvx2(line, source, l, Bpp, from, to);
        return;
    }
    uint8_t* out = line.out;
    int j = from;
#if defined(__SSE2__)
    if (filtered) {
        // Two pixels a step; a pair with a position outside the usable area goes one by one.
        const __m128d hx = _mm_set1_pd(l.hx), maxX = _mm_set1_pd(l.maxX);
        const __m128d hyv = _mm_set1_pd(l.hy), maxY = _mm_set1_pd(l.maxY);
        const __m128d leftX = _mm_set1_pd(line.left.x), leftY = _mm_set1_pd(line.left.y);
        const __m128d stepX = _mm_set1_pd(line.stepX), stepY = _mm_set1_pd(line.stepY);
        const __m128d two = _mm_set1_pd(2.0);
        __m128d column = _mm_setr_pd(from, from + 1.0);
        for (; j + 1 < to; j += 2, column = _mm_add_pd(column, two)) {
            const __m128d sx = _mm_add_pd(leftX, _mm_mul_pd(column, stepX));
            const __m128d sy = _mm_add_pd(leftY, _mm_mul_pd(column, stepY));
            const __m128d usable = _mm_and_pd(_mm_and_pd(_mm_cmpge_pd(sx, hx), _mm_cmple_pd(sx, maxX)),
                                              _mm_and_pd(_mm_cmpge_pd(sy, hyv), _mm_cmple_pd(sy, maxY)));
            Prefetch<Bpp>(source, l, line.left.x + (j + kPrefetchAhead) * line.stepX,
                          line.left.y + (j + kPrefetchAhead) * line.stepY);
            if (_mm_movemask_pd(usable) == 3) {
                FilteredPair<Bpp>(out + 4 * j, source, sx, sy, l.nx, l.below);
                continue;
            }
            double x[2], y[2];
            _mm_storeu_pd(x, sx);
            _mm_storeu_pd(y, sy);
            SamplePixel<Bpp>(out + 4 * j, source, l, x[0], y[0], true);
            SamplePixel<Bpp>(out + 4 * j + 4, source, l, x[1], y[1], true);
        }
    }
#endif
    for (; j < to; ++j) {
        SamplePixel<Bpp>(out + 4 * j, source, l, line.left.x + j * line.stepX, line.left.y + j * line.stepY, filtered);
    }
}

}  // namespace

void SampleEdgePixel(uint8_t* out, const SourceRows& source, const RowLimits& limits, int bytesPerPixel, double sx,
                     double sy, bool filtered) {
    if (bytesPerPixel == 4) {
        SampleEdge<4>(out, source, limits, sx, sy, filtered);
    } else {
        SampleEdge<3>(out, source, limits, sx, sy, filtered);
    }
}

bool RenderRotatedRows(const CDib& picture, CDib* target, const ViewWindow& window, int quality,
                       const RenderSettings& settings, RowStripes& stripes) {
    if (!RenderablePair(picture, target)) {
        return false;
    }
    const double x0 = window.x0, y0 = window.y0, w = window.w, h = window.h;
    const float rotZ = window.rotZ, rotX = window.rotX, rotY = window.rotY;
    const int width = target->Width(), height = target->Height();
    const bool filtered = quality >= 50;
    const bool deep = picture.BitCount() == 32;
    const SimdLevel simd = UsableSimdLevel(settings);

    // The trapezoid: a positive rotY narrows the top edge and widens the bottom one, a
    // positive rotX shortens the left edge and lengthens the right one.
    const double dx = rotY * kOneNinetieth * w * 0.25;
    const double dy = rotX * kOneNinetieth * h * 0.25;
    const double angle = rotZ * kRadiansPerDegree;
    const Rotation turn{x0 + 0.5 * w, y0 + 0.5 * h, std::cos(angle), std::sin(angle)};

    const double base = y0 + stripes.Shift() * h / height;
    const double leftRise = (h - 2 * dy) / height, rightRise = (h + 2 * dy) / height;
    const double hy = NeighbourDistance((h - 2 * dy) / height);
    const SourceRows source{picture.RowPtr(0), static_cast<size_t>(picture.RowBytes()), picture.Width(),
                            picture.Height()};
    RowLine lines[RowStripes::kMaxRowsPerStripe];
    int begin = 0, end = 0;
    while (stripes.Take(begin, end)) {
        int count = 0;
        for (int at = begin; at < end; ++at) {
            const int r = stripes.RowAt(at);
            if (r < 0) {
                continue;
            }
            // From the row number, not accumulated, so that both threads place their rows alike.
            const double leftX = x0 - dx + 2 * dx * r / height;
            const double rowWidth = w + 2 * dx - 4 * dx * r / height;
            const Point left = turn.Apply({leftX, base + dy + r * leftRise});
            const Point right = turn.Apply({leftX + rowWidth, base - dy + r * rightRise});
            lines[count++] = RowLine{TargetRow(target, settings, r), left, (right.x - left.x) / width,
                                     (right.y - left.y) / width, NeighbourDistance(rowWidth / width)};
        }
        // The stripe in tiles of a few columns: a turned row crosses hundreds of source rows,
        // and the stripe's other rows read the same ones while they are still cached.
        for (int from = 0; from < width; from += kTileColumns) {
            const int to = width - from < kTileColumns ? width : from + kTileColumns;
            for (int i = 0; i < count; ++i) {
                if (deep) {
                    SampleRow<4>(lines[i], source, hy, filtered, from, to, simd);
                } else {
                    SampleRow<3>(lines[i], source, hy, filtered, from, to, simd);
                }
            }
        }
    }
    return true;
}

bool RenderRotated(const CDib& picture, CDib* target, const ViewWindow& window, RenderPart part, int quality,
                   FieldChoice field, const RenderSettings& settings) {
    if (!target) {
        return false;
    }
    RowStripes stripes(target->Height(), part, field, settings.upperHalfRowLater);
    return RenderRotatedRows(picture, target, window, quality, settings, stripes);
}
