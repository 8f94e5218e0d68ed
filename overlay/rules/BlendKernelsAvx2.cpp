// The blend in 32-byte AVX2 registers; chosen at run time only on processors and systems
// that have it (this file is compiled with -mavx2). The entry points realign the stack:
// 32-bit Windows promises only 4 bytes, and spilled registers need 32.
#include "BlendKernels.h"
#include "BlendPlan.h"

#if defined(__AVX2__)
#include <immintrin.h>

namespace overlay {

namespace {

struct V {
    using R = __m256i;
    static constexpr int kBytes = 32;
    static R Load(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
    static void Store(uint8_t* p, R v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
    static R Zero() { return _mm256_setzero_si256(); }
    static R Set16(int v) { return _mm256_set1_epi16(static_cast<short>(v)); }
    static R Set8(int v) { return _mm256_set1_epi8(static_cast<char>(v)); }
    // Within each 16-byte half, as Pack16 packs back.
    static R Lo8(R v) { return _mm256_unpacklo_epi8(v, _mm256_setzero_si256()); }
    static R Hi8(R v) { return _mm256_unpackhi_epi8(v, _mm256_setzero_si256()); }
    static R Mul16(R a, R b) { return _mm256_mullo_epi16(a, b); }
    static R Add16(R a, R b) { return _mm256_add_epi16(a, b); }
    static R Sub16(R a, R b) { return _mm256_sub_epi16(a, b); }
    static R Add8(R a, R b) { return _mm256_add_epi8(a, b); }
    static R Div255(R v) {
        return _mm256_srli_epi16(_mm256_mulhi_epu16(v, _mm256_set1_epi16(static_cast<short>(0x8081))), 7);
    }
    static R Pack16(R a, R b) { return _mm256_packus_epi16(a, b); }
    static R PackMask16(R a, R b) { return _mm256_packs_epi16(a, b); }
    static R Eq8(R a, R b) { return _mm256_cmpeq_epi8(a, b); }
    static R Eq16(R a, R b) { return _mm256_cmpeq_epi16(a, b); }
    static R And(R a, R b) { return _mm256_and_si256(a, b); }
    static R AndNot(R a, R b) { return _mm256_andnot_si256(a, b); }
    static R Or(R a, R b) { return _mm256_or_si256(a, b); }
    static uint32_t Mask(R v) { return static_cast<uint32_t>(_mm256_movemask_epi8(v)); }
};

#include "BlendLanes.inc"

#define ENTRY __attribute__((force_align_arg_pointer))
#include "BlendEntries.inc"
#undef ENTRY

}  // namespace

const BlendKernels* Avx2BlendKernels() {
    static const BlendKernels kernels = {&Run, &Uniform};
    return &kernels;
}

}  // namespace overlay

#else

namespace overlay {
const BlendKernels* Avx2BlendKernels() { return nullptr; }
}  // namespace overlay

#endif
