// JPEG decoding through the Windows Imaging Component, the work behind ijlRead.
#pragma once

#include "IjlInterface.h"

// Reads width, height and channel count of the JPEG file at `path`.
IJLERR ReadJpegParameters(const char* path, int* width, int* height, int* channels);

// Decodes the JPEG file at `path` into `pixels`: rows of width x channels bytes plus
// padBytes, `height` rows (positive: top line first, negative: bottom line first), in
// the colour order asked for. The image is clipped to the rows and columns given.
IJLERR DecodeJpeg(const char* path, unsigned char* pixels, int width, int height, int padBytes, int channels,
                  IJL_COLOR colour);
