/*
 * Opens the path as windowed file bytes and returns the AVI or MPEG check's verdict on them.
 */
#include "MovieFileBytes.h"

#include "MovieFileCheck.h"
#include "WindowedFileBytes.h"

namespace keyloom {

const char* CheckMovieFileAt(const wchar_t* path, bool avi) {
    overlay::WindowedFileBytes bytes(path);
    if (!bytes.IsOpen()) return "the file cannot be opened";
    return avi ? CheckAviFile(bytes) : CheckMpegFile(bytes);
}

}  // namespace keyloom
