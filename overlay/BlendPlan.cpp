/*
 * Splits rows of blend sources into spans, then blends those spans over a frame. AddPlanRow turns
 * long equal runs into uniform spans with a single source, leaves out transparent runs and hands
 * the rest to AddMixed, which stores alpha and colour lanes in the plan. ApplyBlendPlan sends each
 * span to BlendUniform or BlendRun. The SSE2 paths divide in integers and lower the bytes where
 * BlendRoundsDown says the double formula gives one less.
 */
#include "BlendPlan.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace overlay {

namespace {

// Colour counts even at alpha 0, so neighbouring transparent pixels of different colours do not
// form a run.
bool Same(const BlendSource& a, const BlendSource& b) {
    return a.alpha == b.alpha && a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// Expands pixels to one alpha and one colour byte per frame byte, blue first. With 4-byte pixels
// the fourth lane keeps alpha 0, which leaves that frame byte as it was.
void AddMixed(BlendPlan& plan, int x, int y, const BlendSource* pixels, int count) {
    BlendSpan span;
    span.x = x;
    span.y = y;
    span.length = count;
    // An offset, not a pointer, because later rows may reallocate the vectors. It must be taken
    // before the resize, while the size still marks where the new lanes start.
    span.lanes = plan.alpha.size();
    const int bpp = plan.bytesPerPixel;
    plan.alpha.resize(plan.alpha.size() + static_cast<size_t>(count) * bpp, 0);
    plan.colour.resize(plan.alpha.size(), 0);
    for (int i = 0; i < count; ++i) {
        const size_t at = span.lanes + static_cast<size_t>(i) * bpp;
        const BlendSource& s = pixels[i];
        plan.alpha[at] = plan.alpha[at + 1] = plan.alpha[at + 2] = static_cast<uint8_t>(s.alpha);
        plan.colour[at] = s.blue;
        plan.colour[at + 1] = s.green;
        plan.colour[at + 2] = s.red;
    }
    plan.spans.push_back(span);
}

}  // namespace

// Runs too short for a span of their own gather from mixedFrom. With distinct A B T T C, T
// transparent and kUniformRun above 1, A and B become a mixed span of 2, T T yields nothing, and C
// is a mixed span of 1 at x0 + 4.
void AddPlanRow(BlendPlan& plan, int x0, int y, const BlendSource* pixels, int count) {
    int mixedFrom = -1;
    int i = 0;
    while (i < count) {
        int j = i + 1;
        while (j < count && Same(pixels[j], pixels[i])) ++j;
        const bool transparent = pixels[i].alpha == 0;
        if (j - i >= kUniformRun || (transparent && j - i >= 2)) {
            if (mixedFrom >= 0) AddMixed(plan, x0 + mixedFrom, y, pixels + mixedFrom, i - mixedFrom);
            mixedFrom = -1;
            if (!transparent) {
                BlendSpan span;
                span.x = x0 + i;
                span.y = y;
                span.length = j - i;
                span.uniform = true;
                span.source = pixels[i];
                span.roundsDown = SourceRoundsDown(span.source);
                plan.spans.push_back(span);
            }
        } else if (mixedFrom < 0) {
            mixedFrom = i;
        }
        i = j;
    }
    if (mixedFrom >= 0) AddMixed(plan, x0 + mixedFrom, y, pixels + mixedFrom, count - mixedFrom);
}

// Tries the three channels against all 256 frame values, so a false answer lets BlendUniform skip
// the rounding check whatever the frame holds.
bool SourceRoundsDown(const BlendSource& s) {
    if (s.alpha <= 0 || s.alpha >= 255) return false;
    for (int d = 0; d < 256; ++d)
        if (BlendRoundsDown(s.alpha, static_cast<uint8_t>(d), s.blue) ||
            BlendRoundsDown(s.alpha, static_cast<uint8_t>(d), s.green) ||
            BlendRoundsDown(s.alpha, static_cast<uint8_t>(d), s.red))
            return true;
    return false;
}

void BlendRunPlain(uint8_t* dst, const uint8_t* alpha, const uint8_t* colour, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (alpha[i] != 0) dst[i] = BlendChannel(alpha[i], dst[i], colour[i]);
}

#if defined(__SSE2__)

namespace {

// (v + 1 + (v >> 8)) >> 8 on eight 16-bit lanes: v / 255 for v up to 255 * 255.
inline __m128i Div255(__m128i v) {
    // No lane overflows: at v = 65025 the sum is 65025 + 1 + 254 = 65280, still below 65536, and
    // the shift gives 255.
    const __m128i one = _mm_set1_epi16(1);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, one), _mm_srli_epi16(v, 8)), 8);
}

// Sixteen frame bytes blended with per-lane (255 - a) and s * a in 16-bit halves. Lanes
// whose exact quotient is whole are checked against the double formula's rounding; alpha
// 0 and 255 (`ends`) never round down.
template <bool Check>
inline void Blend16(uint8_t* dst, __m128i ia0, __m128i ia1, __m128i sa0, __m128i sa1, __m128i ends,
                    const uint8_t* alpha, const uint8_t* colour) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    // For d = 100, s = 200, a = 128: 100 * 127 + 25600 = 38300, and Div255 gives 150. As 150 * 255
    // = 38250, the quotient is not whole and the lane needs no check.
    const __m128i v0 = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), ia0), sa0);
    const __m128i v1 = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), ia1), sa1);
    const __m128i q0 = Div255(v0), q1 = Div255(v1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(q0, q1));
    if (!Check) return;
    const __m128i whole =
        _mm_packs_epi16(_mm_cmpeq_epi16(_mm_mullo_epi16(q0, full), v0), _mm_cmpeq_epi16(_mm_mullo_epi16(q1, full), v1));
    const int check = _mm_movemask_epi8(_mm_andnot_si128(ends, whole));
    if (check) {
        // dst already holds the new bytes, so the rounding lookup takes the old ones from d.
        alignas(16) uint8_t before[16];
        _mm_store_si128(reinterpret_cast<__m128i*>(before), d);
        for (int k = 0; k < 16; ++k)
            if (((check >> k) & 1) && BlendRoundsDown(alpha[k], before[k], colour[k])) --dst[k];
    }
}

// Weights for 16 bytes, independent of the frame: ia is 255 - a and sa is s * a, with 0 for the
// low eight bytes and 1 for the high eight.
struct LaneWeights {
    __m128i ia0, ia1, sa0, sa1, ends;
};

inline LaneWeights Weigh(__m128i a, __m128i s) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    const __m128i a0 = _mm_unpacklo_epi8(a, zero), a1 = _mm_unpackhi_epi8(a, zero);
    LaneWeights w;
    w.ia0 = _mm_sub_epi16(full, a0);
    w.ia1 = _mm_sub_epi16(full, a1);
    w.sa0 = _mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), a0);
    w.sa1 = _mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), a1);
    w.ends = _mm_or_si128(_mm_cmpeq_epi8(a, zero), _mm_cmpeq_epi8(a, _mm_set1_epi8(static_cast<char>(0xFF))));
    return w;
}

}  // namespace

// Whole blocks of 16 go through SSE2, the remaining 0 to 15 bytes through BlendRunPlain.
void BlendRun(uint8_t* dst, const uint8_t* alpha, const uint8_t* colour, size_t n) {
    size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const LaneWeights w = Weigh(_mm_loadu_si128(reinterpret_cast<const __m128i*>(alpha + i)),
                                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(colour + i)));
        Blend16<true>(dst + i, w.ia0, w.ia1, w.sa0, w.sa1, w.ends, alpha + i, colour + i);
    }
    BlendRunPlain(dst + i, alpha + i, colour + i, n - i);
}

template <bool Check>
void BlendUniformLanes(uint8_t* dst, int pixels, int bpp, const BlendSource& s) {
    // The lanes repeat every 48 bytes of 3-byte pixels and every 16 bytes of 4-byte ones.
    const int period = bpp == 3 ? 48 : 16;
    alignas(16) uint8_t alpha[48] = {}, colour[48] = {};
    for (int i = 0; i < period; i += bpp) {
        alpha[i] = alpha[i + 1] = alpha[i + 2] = static_cast<uint8_t>(s.alpha);
        colour[i] = s.blue;
        colour[i + 1] = s.green;
        colour[i + 2] = s.red;
    }
    // 4-byte pixels fill w[0] alone; 3-byte ones need all three, as 48 is the first multiple of
    // both 3 and 16.
    LaneWeights w[3];
    for (int k = 0; k < period / 16; ++k)
        w[k] = Weigh(_mm_load_si128(reinterpret_cast<const __m128i*>(alpha + 16 * k)),
                     _mm_load_si128(reinterpret_cast<const __m128i*>(colour + 16 * k)));
    const size_t n = static_cast<size_t>(pixels) * bpp;
    size_t i = 0;
    for (; i + period <= n; i += period)
        for (int k = 0; k < period / 16; ++k)
            Blend16<Check>(dst + i + 16 * k, w[k].ia0, w[k].ia1, w[k].sa0, w[k].sa1, w[k].ends, alpha + 16 * k,
                           colour + 16 * k);
    BlendRunPlain(dst + i, alpha, colour, n - i);  // less than one period: lanes from the start
}

void BlendUniform(uint8_t* dst, int pixels, int bpp, const BlendSource& s, bool roundsDown) {
    if (roundsDown)
        BlendUniformLanes<true>(dst, pixels, bpp, s);
    else
        BlendUniformLanes<false>(dst, pixels, bpp, s);
}

#else

void BlendRun(uint8_t* dst, const uint8_t* alpha, const uint8_t* colour, size_t n) {
    BlendRunPlain(dst, alpha, colour, n);
}

// The rounding flag is not needed here, since each channel goes through BlendChannel.
void BlendUniform(uint8_t* dst, int pixels, int bpp, const BlendSource& s, bool) {
    for (int i = 0; i < pixels; ++i, dst += bpp) {
        dst[0] = BlendChannel(s.alpha, dst[0], s.blue);
        dst[1] = BlendChannel(s.alpha, dst[1], s.green);
        dst[2] = BlendChannel(s.alpha, dst[2], s.red);
    }
}

#endif

// Spans are not clipped, so a plan is applied only to a frame of the size and pixel width it was
// built for; another frame is left untouched.
void ApplyBlendPlan(const ImageView& out, const BlendPlan& plan) {
    if (plan.Empty() || plan.bytesPerPixel != out.bytesPerPixel || plan.frameWidth != out.width ||
        plan.frameHeight != out.height)
        return;
    const int bpp = plan.bytesPerPixel;
    for (const BlendSpan& span : plan.spans) {
        uint8_t* dst = out.Row(span.y) + static_cast<size_t>(span.x) * bpp;
        if (span.uniform)
            BlendUniform(dst, span.length, bpp, span.source, span.roundsDown);
        else
            BlendRun(dst, plan.alpha.data() + span.lanes, plan.colour.data() + span.lanes,
                     static_cast<size_t>(span.length) * bpp);
    }
}

}  // namespace overlay
