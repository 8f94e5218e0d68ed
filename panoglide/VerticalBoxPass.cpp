/*
 * Averages a run of source rows into one scratch row, byte by byte over the given range, with
 * partial weights for the two end rows.
 */
#include "VerticalBoxPass.h"

void VerticalBoxPass(uint8_t* scratch, const VerticalBox& box, size_t begin, size_t end) {
    const uint8_t* top = box.firstRow;
    const uint8_t* bottom = box.firstRow + box.count * box.stride;
    for (size_t k = begin; k < end; ++k) {
        int32_t inner = 0;
        for (int32_t i = 1; i < box.count; ++i) {
            inner += top[i * box.stride + k];
        }
        // With count 1, both weights 256 and reciprocal 2048, bytes 100 and 200 give 76800 × 2048
        // >> 20 = 150.
        const int32_t sum = box.first * top[k] + 256 * inner + box.last * bottom[k];
        scratch[k] = static_cast<uint8_t>((sum * box.reciprocal) >> 20);
    }
}
