// libFuzzer target: the movie file check over arbitrary bytes, as a damaged or hostile
// movie file hands them over (FUZZ_MOVIE 0: AVI, 1: MPEG).
#include <cstddef>
#include <cstdint>

#include "MovieFileCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    keyloom::MemoryMovieBytes bytes(data, size);
#if FUZZ_MOVIE == 0
    keyloom::CheckAviFile(bytes);
    if (size >= 40) keyloom::CheckDecodedFrameHeader(data, 32, 24);
#else
    keyloom::CheckMpegFile(bytes);
#endif
    return 0;
}
