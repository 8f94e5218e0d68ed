// The 24-bit frame row copy with SSE4.1's byte shuffle: four pixels' colour bytes from
// each 16-byte load, three stores of 16 bytes for every sixteen pixels.
#include <smmintrin.h>

#include "FrameRowCopy.h"

void CopyFrameRowTo24Sse41(uint8_t* destination, const uint8_t* frameRow, int width) {
    // Blue, green and red of four pixels into the low twelve bytes.
    const __m128i packColour = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -128, -128, -128, -128);
    for (int x = 0; x + 16 <= width; x += 16, frameRow += 64, destination += 48) {
        const __m128i* in = reinterpret_cast<const __m128i*>(frameRow);
        const __m128i a = _mm_shuffle_epi8(_mm_loadu_si128(in), packColour);
        const __m128i b = _mm_shuffle_epi8(_mm_loadu_si128(in + 1), packColour);
        const __m128i c = _mm_shuffle_epi8(_mm_loadu_si128(in + 2), packColour);
        const __m128i d = _mm_shuffle_epi8(_mm_loadu_si128(in + 3), packColour);
        __m128i* out = reinterpret_cast<__m128i*>(destination);
        _mm_storeu_si128(out, _mm_or_si128(a, _mm_slli_si128(b, 12)));
        _mm_storeu_si128(out + 1, _mm_or_si128(_mm_srli_si128(b, 4), _mm_slli_si128(c, 8)));
        _mm_storeu_si128(out + 2, _mm_or_si128(_mm_srli_si128(c, 8), _mm_slli_si128(d, 4)));
    }
}
