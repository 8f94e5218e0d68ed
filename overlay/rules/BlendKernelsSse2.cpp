// The blend in 16-byte SSE2 registers: the baseline every build runs.
#include "BlendKernels.h"
#include "BlendPlan.h"

#if defined(__SSE2__)
#include <emmintrin.h>

namespace overlay {

namespace {

// Each operation is one intrinsic or a short sequence on a 16-byte register. The two included
// files follow this struct inside the unnamed namespace, so the same names in another instruction
// level's source stay separate from these.
struct V {
    using R = __m128i;
    static constexpr int kBytes = 16;
    static R Load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static void Store(uint8_t* p, R v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
    static R Zero() { return _mm_setzero_si128(); }
    static R Set16(int v) { return _mm_set1_epi16(static_cast<short>(v)); }
    static R Set8(int v) { return _mm_set1_epi8(static_cast<char>(v)); }
    static R Lo8(R v) { return _mm_unpacklo_epi8(v, _mm_setzero_si128()); }
    static R Hi8(R v) { return _mm_unpackhi_epi8(v, _mm_setzero_si128()); }
    static R Mul16(R a, R b) { return _mm_mullo_epi16(a, b); }
    static R Add16(R a, R b) { return _mm_add_epi16(a, b); }
    static R Sub16(R a, R b) { return _mm_sub_epi16(a, b); }
    // Wraps modulo 256 instead of saturating, so adding a byte of 0xFF lowers a lane by one.
    static R Add8(R a, R b) { return _mm_add_epi8(a, b); }
    // v * 0x8081 >> 23 is v / 255 rounded down for every v up to 255 * 255.
    static R Div255(R v) { return _mm_srli_epi16(_mm_mulhi_epu16(v, _mm_set1_epi16(static_cast<short>(0x8081))), 7); }
    // Takes words as signed and clamps them to 0..255; a's eight words land in the low half, b's
    // in the high half, which undoes Lo8 and Hi8.
    static R Pack16(R a, R b) { return _mm_packus_epi16(a, b); }
    // Signed saturation keeps a mask word of 0xFFFF (-1) as 0xFF; Pack16 would clamp it to 0.
    static R PackMask16(R a, R b) { return _mm_packs_epi16(a, b); }
    static R Eq8(R a, R b) { return _mm_cmpeq_epi8(a, b); }
    static R Eq16(R a, R b) { return _mm_cmpeq_epi16(a, b); }
    static R And(R a, R b) { return _mm_and_si128(a, b); }
    // Inverts the first operand, not the second: (~a) & b.
    static R AndNot(R a, R b) { return _mm_andnot_si128(a, b); }
    static R Or(R a, R b) { return _mm_or_si128(a, b); }
    static uint32_t Mask(R v) { return static_cast<uint32_t>(_mm_movemask_epi8(v)); }
};

#include "BlendLanes.inc"

#include "BlendEntries.inc"

}  // namespace

const BlendKernels* Sse2BlendKernels() {
    static const BlendKernels kernels = {&Run, &Uniform};
    return &kernels;
}

}  // namespace overlay

#else

namespace overlay {
// Null makes BlendKernelsAt fall back to its plain byte loops.
const BlendKernels* Sse2BlendKernels() { return nullptr; }
}  // namespace overlay

#endif
