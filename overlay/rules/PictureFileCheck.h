// The structure of a picture file, checked before GDI+ decodes it. GDI+ (Wine's among them)
// trusts the sizes and counts in a picture's headers: a BMP a billion pixels wide makes it
// read far outside its buffers. A file it is handed must already be self-consistent: its
// headers agreeing with each other, its size within what a picture can be, its parts
// inside the file.
//
// Portable: no Windows in here, every byte comes through a PictureBytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "FileBytes.h"

namespace overlay {

using PictureBytes = FileBytes;
using MemoryPictureBytes = MemoryFileBytes;

// Pictures up to this many pixels a side and in all: 256 MB decoded at 32 bits a pixel.
constexpr int64_t kMaxPictureSide = 65535;
constexpr int64_t kMaxPicturePixels = int64_t{1} << 26;

// Null when the file's structure is sound for its kind, known by its first bytes (BMP, PNG,
// GIF, JPEG, TIFF, placeable WMF), or when it is none of these: GDI+ then refuses it or
// reads it by its own checks. Otherwise why not.
const char* CheckPictureFile(PictureBytes& file);

}  // namespace overlay
