// A still picture decoded by FFmpeg's libraries into the 32-bit ARGB rows Plateon's scaler
// takes: PNG, BMP, GIF (its first image), JPEG, TIFF and Targa files.
#pragma once

#include <string>

#include "Resample.h"

namespace frei0r_filters {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rows;  // top-down, blue, green, red, alpha per pixel
    overlay::Rows32 View() const { return {rows.data(), width, height, width * 4}; }
};

// False, with the reason in `why`, when the file holds no picture FFmpeg can decode or one
// larger than the scaler takes.
bool DecodePicture(const std::string& path, Picture& out, std::string& why);

}  // namespace frei0r_filters
