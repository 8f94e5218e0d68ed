// libFuzzer target: the picture file check over arbitrary bytes, as a damaged or hostile
// picture file hands them over.
#include <cstddef>
#include <cstdint>

#include "PictureFileCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    overlay::MemoryPictureBytes bytes(data, size);
    overlay::CheckPictureFile(bytes);
    return 0;
}
