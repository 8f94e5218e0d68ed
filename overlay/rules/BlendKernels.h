// The vector code paths of the blend, one set per instruction level, chosen at run time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "SimdLevel.h"

namespace overlay {

struct BlendSource;

// One colour and alpha laid out as the bytes of a frame row, for any register width: the
// lanes repeat every 96 bytes of 3-byte pixels and every 32 bytes of 4-byte ones. The frame
// byte values the double formula rounds down are listed per lane (value0 and value1 where
// their mask byte is 0xFF) when each channel has at most two; otherwise the lanes whose
// quotient is whole are looked up one by one.
struct UniformPattern {
    enum Rounding : uint8_t { kNone, kValues, kEachByte };
    static constexpr int kBytes = 96;
    uint8_t alpha[kBytes];
    uint8_t colour[kBytes];
    uint8_t value0[kBytes];
    uint8_t mask0[kBytes];
    uint8_t value1[kBytes];
    uint8_t mask1[kBytes];
    Rounding rounding = kNone;
};

// The pattern of a source for frames of `bytesPerPixel` (3 or 4) bytes a pixel;
// `roundsDown` false promises that no frame byte rounds down (none are then looked for).
void MakeUniformPattern(const BlendSource& source, int bytesPerPixel, UniformPattern& pattern, bool roundsDown = true);

struct BlendKernels {
    // Blends n bytes with per-byte alpha and colour.
    void (*run)(uint8_t* dst, const uint8_t* alpha, const uint8_t* colour, size_t n);
    // Blends `pixels` pixels of one pattern.
    void (*uniform)(uint8_t* dst, int pixels, int bytesPerPixel, const UniformPattern& pattern);
};

// The kernels of a level; a level this build or processor lacks gives the best one below it
// that it has. Every level gives the same bytes.
const BlendKernels& BlendKernelsAt(SimdLevel level);
// The kernels of ActiveSimdLevel().
const BlendKernels& ActiveBlendKernels();

// The kernels of each level, in their own files (compiled for those instructions).
const BlendKernels* Sse2BlendKernels();
const BlendKernels* Avx2BlendKernels();

}  // namespace overlay
