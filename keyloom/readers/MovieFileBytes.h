// A movie file on disk through the file check.
#pragma once

namespace keyloom {

// Null when the file at `path` passes the check for its kind (AVI or MPEG); otherwise why not.
const char* CheckMovieFileAt(const wchar_t* path, bool avi);

}  // namespace keyloom
