// The blend lanes of a row of scaled clip pixels before the key: each pixel's alpha three
// times and its blue, green, red, laid out as the frame's bytes, with the pixels the key
// may change marked. Vector paths per instruction level, chosen at run time; every level
// gives the same bytes.
#pragma once

#include <cstdint>

#include "SimdLevel.h"

namespace keyloom {

// The key box widened by the smoothing, in frame byte order (blue, green, red, alpha): a
// pixel outside it keeps its own alpha and colour. `keySet` false: no pixel is inside.
// Both bounds repeat for four pixels, as vector registers take them.
struct KeyBox {
    bool keySet = false;
    uint8_t lo[16] = {};
    uint8_t hi[16] = {};
    // The box of blue, green and red bounds.
    static KeyBox Of(bool keySet, const uint8_t lo[3], const uint8_t hi[3]) {
        KeyBox b;
        b.keySet = keySet;
        for (int i = 0; i < 16; ++i) {
            b.lo[i] = i % 4 < 3 ? lo[i % 4] : 0;
            b.hi[i] = i % 4 < 3 ? hi[i % 4] : 255;
        }
        return b;
    }
};

struct KeyLaneKernels {
    // For n ARGB pixels: alpha and colour lanes at `bytesPerPixel` (3 or 4) bytes a pixel,
    // as overlay::RowBlender lays them out (the fourth byte of 4-byte pixels 0), and one
    // bit per pixel in `inside` (bit i % 8 of byte i / 8) for those inside the box, whose
    // lanes the caller replaces. The lane arrays take n * bytesPerPixel + 16 bytes.
    void (*lanes)(const uint32_t* argb, int n, int bytesPerPixel, const KeyBox& box, uint8_t* alpha,
                  uint8_t* colour, uint8_t* inside);
};

const KeyLaneKernels& KeyLaneKernelsAt(SimdLevel level);
const KeyLaneKernels& ActiveKeyLaneKernels();

// Pixels `from` to n - 1 one by one (the rest after the vector steps).
void KeyLanesFrom(int from, const uint32_t* argb, int n, int bytesPerPixel, const KeyBox& box, uint8_t* alpha,
                  uint8_t* colour, uint8_t* inside);

const KeyLaneKernels* Sse2KeyLaneKernels();
const KeyLaneKernels* Sse41KeyLaneKernels();
const KeyLaneKernels* Avx2KeyLaneKernels();

}  // namespace keyloom
