/*
 * Splits ARGB pixels into alpha and colour lanes one by one, and picks the kernel table that does
 * so for whole rows. The scalar loop serves as the plain table's kernel and finishes the AVX2
 * kernel's last pixels, so both must agree byte for byte.
 */
#include "KeyLanes.h"

namespace keyloom {

void KeyLanesFrom(int from, const uint32_t* argb, int n, int bpp, const KeyBox& box, uint8_t* alpha,
                  uint8_t* colour, uint8_t* inside) {
    for (int i = from; i < n; ++i) {
        const uint32_t p = argb[i];
        const uint8_t bytes[3] = {static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p >> 16)};
        bool in = box.keySet;
        for (int c = 0; c < 3; ++c) in = in && bytes[c] >= box.lo[c] && bytes[c] <= box.hi[c];
        // Clears each mask byte at its first pixel; a `from` inside a byte keeps the bits already
        // there. Pixel 10 sets bit 2 of byte 1.
        if (i % 8 == 0) inside[i / 8] = 0;
        if (in) inside[i / 8] |= static_cast<uint8_t>(1u << (i % 8));
        uint8_t* a = alpha + static_cast<size_t>(i) * bpp;
        uint8_t* k = colour + static_cast<size_t>(i) * bpp;
        a[0] = a[1] = a[2] = static_cast<uint8_t>(p >> 24);
        k[0] = bytes[0], k[1] = bytes[1], k[2] = bytes[2];
        if (bpp == 4) a[3] = k[3] = 0;
    }
}

namespace {

void PlainLanes(const uint32_t* argb, int n, int bpp, const KeyBox& box, uint8_t* alpha, uint8_t* colour,
                uint8_t* inside) {
    KeyLanesFrom(0, argb, n, bpp, box, alpha, colour, inside);
}

}  // namespace

const KeyLaneKernels& KeyLaneKernelsAt(SimdLevel level) {
    static const KeyLaneKernels plain = {&PlainLanes};
    // Instructions the processor lacks would fault, so the level is capped; a null table falls
    // through to the next lower one.
    if (level > ProcessorSimdLevel()) level = ProcessorSimdLevel();
    const KeyLaneKernels* best = nullptr;
    if (level >= SimdLevel::Avx2) best = Avx2KeyLaneKernels();
    if (!best && level >= SimdLevel::Sse41) best = Sse41KeyLaneKernels();
    if (!best) best = Sse2KeyLaneKernels();
    return best ? *best : plain;
}

const KeyLaneKernels& ActiveKeyLaneKernels() {
    static const KeyLaneKernels& active = KeyLaneKernelsAt(ActiveSimdLevel());
    return active;
}

}  // namespace keyloom
