// The vector code paths of Rows24Scaler, one set per instruction level, chosen at run time.
// Every level gives the same numbers.
#pragma once

#include <cstdint>

#include "SimdLevel.h"

namespace overlay {

struct ScaleKernels {
    // `width` pixels of blue, green, red bytes as four 16-bit lanes each: the three colours
    // and 255. Reads no byte past the row's width * 3.
    void (*widen)(const uint8_t* row, int width, uint16_t* wide);
    // For each of `columns` columns, four lanes: the two pixels at wide + first[i] weighed
    // by weights[8i .. 8i + 7] (four lanes each), summed and halved.
    void (*across)(const uint16_t* wide, const int* first, const uint16_t* weights, int columns, uint16_t* out);
    // n bytes: (a[j] * (256 - w) + b[j] * w + 16384) >> 15.
    void (*down)(const uint16_t* a, const uint16_t* b, int w, int n, uint8_t* bytes);
};

// The kernels of a level; a level this build or processor lacks gives the best one below it.
const ScaleKernels& ScaleKernelsAt(SimdLevel level);
const ScaleKernels& ActiveScaleKernels();

const ScaleKernels* Sse2ScaleKernels();
const ScaleKernels* Sse41ScaleKernels();
const ScaleKernels* Avx2ScaleKernels();

}  // namespace overlay
