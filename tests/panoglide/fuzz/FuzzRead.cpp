// libFuzzer target: one picture reader (or ReadFrom's dispatch) over arbitrary bytes.
// Built once per reader with FUZZ_READER naming it.
#include <cstddef>
#include <cstdint>

#include "StreamBytes.h"
#include "CDib.h"
#include "MemoryStream.h"
#include "PictureReaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MemoryStream stream(data, size);
    CDib picture(16, 16, 8);
#if FUZZ_READER == 0 || FUZZ_READER == 5
    picture.ReadFrom(stream);
#else
    StreamBytes streamBytes(stream);
    ByteCursor file(streamBytes);
#if FUZZ_READER == 1
    ReadBmp(picture, file);
#elif FUZZ_READER == 2
    ReadTarga(picture, file);
#elif FUZZ_READER == 3
    ReadTiff(picture, file);
#elif FUZZ_READER == 4
    ReadPhotoshop(picture, file);
#endif
#endif
    // Touch every row the reader claims, so a picture larger than its memory shows.
    volatile uint8_t sink = 0;
    for (int row = 0; row < picture.Height(); ++row) {
        const uint8_t* p = picture.RowPtr(row);
        if (p) sink = sink + p[picture.RowBytes() - 1];
    }
    return 0;
}
