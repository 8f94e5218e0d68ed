#include "Resample.h"

#include <algorithm>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace overlay {

Rows24Scaler::Tap Rows24Scaler::TapAt(long long u, long long dst, int src) {
    // (u + 0.5) * src / dst - 0.5 in 1/256ths of a source pixel, rounded down, held to
    // 0 .. src - 1. Products stay far inside 64 bits: u, dst < 2^31, src <= 2^15.
    const long long num = ((2 * u + 1) * src - dst) * 256;
    if (num <= 0) return {0, 0, 0};
    const long long at = num / (2 * dst);
    if (at >= static_cast<long long>(src - 1) * 256) return {src - 1, 0, 0};
    return {static_cast<int>(at >> 8), 1, static_cast<int>(at & 255)};
}

Rows24Scaler::Rows24Scaler(const Rows24& source, const FrameRect& placement, int frameWidth, int frameHeight)
    : source_(source), placement_(placement) {
    if (!source.Valid() || placement.Empty() || source.width > 32767 || source.height > 32767) return;
    const long long x0 = std::max<long long>(placement.x, 0), y0 = std::max<long long>(placement.y, 0);
    const long long x1 = std::min<long long>(static_cast<long long>(placement.x) + placement.width, frameWidth);
    const long long y1 = std::min<long long>(static_cast<long long>(placement.y) + placement.height, frameHeight);
    if (x1 <= x0 || y1 <= y0) return;
    area_ = {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
    // Each column reads source pixels x and x + 1 with weights (256 - w, w) in every lane;
    // at the right edge x + 1 is a spare pixel of the widened row, weighed 0.
    firstColumn_.resize(static_cast<size_t>(area_.width));
    columnWeights_.resize(static_cast<size_t>(area_.width) * 8);
    for (int i = 0; i < area_.width; ++i) {
        const Tap t = TapAt(static_cast<long long>(area_.x) + i - placement.x, placement.width, source.width);
        firstColumn_[i] = t.offset * 4;
        uint16_t* weights = &columnWeights_[static_cast<size_t>(i) * 8];
        for (int k = 0; k < 4; ++k) {
            weights[k] = static_cast<uint16_t>(256 - t.weight);
            weights[k + 4] = static_cast<uint16_t>(t.weight);
        }
    }
    // Blue, green, red and a fourth lane of 255, which becomes the opaque alpha byte.
    wide_.assign(static_cast<size_t>(source.width + 1) * 4, 0);
    for (size_t i = 3; i < wide_.size(); i += 4) wide_[i] = 255;
    for (auto& r : rows_) r.assign(static_cast<size_t>(area_.width) * 4, 0);
}

void Rows24Scaler::ScaleAcross(int r, uint16_t* out) {
    // The source row widened to four 16-bit lanes a pixel, then each column is the weighed
    // sum of two neighbouring pixels, halved: seven bits of fraction that fit the signed
    // 16-bit multiply of the pass down the rows.
    const uint8_t* row = source_.rows + static_cast<size_t>(r) * source_.stride;
    uint16_t* wide = wide_.data();
    for (int x = 0; x < source_.width; ++x) {
        wide[4 * x] = row[3 * x];
        wide[4 * x + 1] = row[3 * x + 1];
        wide[4 * x + 2] = row[3 * x + 2];
    }
    const int* first = firstColumn_.data();
    const uint16_t* weights = columnWeights_.data();
    for (int i = 0; i < area_.width; ++i, out += 4, weights += 8) {
        const uint16_t* p = wide + first[i];
#if defined(__SSE2__)
        // Both pixels in one load; each product is at most 255 x 256, the sum too.
        const __m128i products = _mm_mullo_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights)));
        const __m128i sum = _mm_add_epi16(products, _mm_srli_si128(products, 8));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_srli_epi16(sum, 1));
#else
        for (int k = 0; k < 4; ++k) out[k] = static_cast<uint16_t>((p[k] * weights[k] + p[k + 4] * weights[k + 4]) >> 1);
#endif
    }
}

void Rows24Scaler::Row(int y, uint32_t* argb) {
    if (area_.Empty() || y < area_.y || y >= area_.y + area_.height) return;
    const Tap t = TapAt(static_cast<long long>(y) - placement_.y, placement_.height, source_.height);
    const int first = t.offset, second = t.offset + t.next;
    if (rowOf_[0] != first) {
        if (rowOf_[1] == first) {
            std::swap(rows_[0], rows_[1]);  // moving down: the lower row becomes the upper
            std::swap(rowOf_[0], rowOf_[1]);
        } else {
            ScaleAcross(first, rows_[0].data());
            rowOf_[0] = first;
        }
    }
    if (second != first && rowOf_[1] != second) {
        ScaleAcross(second, rows_[1].data());
        rowOf_[1] = second;
    }
    const uint16_t* a = rows_[0].data();
    const uint16_t* b = second != first ? rows_[1].data() : a;
    const int w = t.weight, v = 256 - w;
    // The lanes carry 128 times the colour, this pass 256 times that: a sample of one colour
    // c comes back as c * 32768 exactly, so flat areas and same-size copies stay exact. The
    // bytes blue, green, red, 255 are the ARGB pixel in the little-endian memory of every
    // machine this runs on.
    uint8_t* bytes = reinterpret_cast<uint8_t*>(argb);
    const int n = area_.width * 4;
    int j = 0;
#if defined(__SSE2__)
    const __m128i weights = _mm_set1_epi32(w << 16 | v);  // (v, w) in each pair of lanes
    const __m128i half = _mm_set1_epi32(16384);
    auto down = [&](__m128i upper, __m128i lower) {
        const __m128i lo = _mm_madd_epi16(_mm_unpacklo_epi16(upper, lower), weights);
        const __m128i hi = _mm_madd_epi16(_mm_unpackhi_epi16(upper, lower), weights);
        return _mm_packs_epi32(_mm_srli_epi32(_mm_add_epi32(lo, half), 15), _mm_srli_epi32(_mm_add_epi32(hi, half), 15));
    };
    for (; j + 16 <= n; j += 16) {
        const __m128i* pa = reinterpret_cast<const __m128i*>(a + j);
        const __m128i* pb = reinterpret_cast<const __m128i*>(b + j);
        const __m128i low = down(_mm_loadu_si128(pa), _mm_loadu_si128(pb));
        const __m128i high = down(_mm_loadu_si128(pa + 1), _mm_loadu_si128(pb + 1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + j), _mm_packus_epi16(low, high));
    }
#endif
    for (; j < n; ++j) bytes[j] = static_cast<uint8_t>((a[j] * v + b[j] * w + 16384) >> 15);
}

LayerPixels ScaleRows24(const Rows24& source, const FrameRect& placement, int frameWidth, int frameHeight) {
    Rows24Scaler scaler(source, placement, frameWidth, frameHeight);
    LayerPixels out;
    const FrameRect& a = scaler.Area();
    if (a.Empty()) return out;
    out.area = a;
    out.argb.resize(static_cast<size_t>(a.width) * a.height);
    for (int y = 0; y < a.height; ++y) scaler.Row(a.y + y, out.argb.data() + static_cast<size_t>(y) * a.width);
    return out;
}

}  // namespace overlay
