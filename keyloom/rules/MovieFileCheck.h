// The structure of a movie file, checked before any system library sees it. Wine's AVI
// library and its media graph parsers trust the sizes and counts in a file's headers and
// crash or hang on damaged ones, so a file they are handed must already be self-consistent:
// every chunk inside its list, the stream and format headers agreeing with each other and
// within the readers' limits, every index entry naming the chunk it points at.
//
// Portable: no Windows in here, every byte comes through a MovieBytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "FileBytes.h"

namespace keyloom {

using MovieBytes = overlay::FileBytes;
using MemoryMovieBytes = overlay::MemoryFileBytes;

// Null when the AVI file's RIFF structure, headers and index are sound; otherwise why not.
const char* CheckAviFile(MovieBytes& file);

// Null when the file holds an MPEG video sequence header with a plausible picture size,
// aspect ratio and frame rate near its start; otherwise why not.
const char* CheckMpegFile(MovieBytes& file);

// Null when a decoded frame's bitmap header (40 bytes at least) describes an uncompressed
// frame of the stream's width and height that the frame drawing can read; otherwise why not.
const char* CheckDecodedFrameHeader(const uint8_t* header, int width, int height);

}  // namespace keyloom
