// Which vector instructions the processor and the operating system let code use, for the
// render paths that pick one at run time. SSE2 is the baseline every build assumes.
#pragma once

#include <cpuid.h>
#include <cstdlib>
#include <cstring>

enum class SimdLevel { Sse2 = 0, Sse41 = 1, Avx2 = 2 };

// What this processor runs: SSE4.1 by its CPUID bit, AVX2 only when the operating system
// also saves the YMM registers (OSXSAVE and XCR0 bits 1 and 2).
inline SimdLevel ProcessorSimdLevel() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d)) {
        return SimdLevel::Sse2;
    }
    const bool sse41 = (c & bit_SSE4_1) != 0;
    const bool osxsave = (c & bit_OSXSAVE) != 0;
    const bool avx = (c & bit_AVX) != 0;
    bool avx2 = false;
    if (osxsave && avx) {
        unsigned lo = 0, hi = 0;
        __asm__("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
        if ((lo & 6) == 6 && __get_cpuid_count(7, 0, &a, &b, &c, &d)) {
            avx2 = (b & bit_AVX2) != 0;
        }
    }
    if (avx2 && sse41) {
        return SimdLevel::Avx2;
    }
    return sse41 ? SimdLevel::Sse41 : SimdLevel::Sse2;
}

// The level "sse2", "sse41" or "avx2" names; false for anything else.
inline bool ParseSimdLevel(const char* text, SimdLevel& level) {
    if (text == nullptr) {
        return false;
    }
    if (std::strcmp(text, "sse2") == 0) {
        level = SimdLevel::Sse2;
    } else if (std::strcmp(text, "sse41") == 0) {
        level = SimdLevel::Sse41;
    } else if (std::strcmp(text, "avx2") == 0) {
        level = SimdLevel::Avx2;
    } else {
        return false;
    }
    return true;
}

// The level the render paths use: the processor's, lowered (never raised) by NODERA_SIMD
// so that each path can be compared and timed on one machine.
inline SimdLevel ActiveSimdLevel() {
    static const SimdLevel level = [] {
        SimdLevel best = ProcessorSimdLevel();
        SimdLevel asked = best;
        if (ParseSimdLevel(std::getenv("NODERA_SIMD"), asked) && asked < best) {
            best = asked;
        }
        return best;
    }();
    return level;
}
