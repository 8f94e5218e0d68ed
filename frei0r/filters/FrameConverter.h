// Decoded frames converted to the byte layouts the overlay core takes, at their own size.
#pragma once

#include <cstdint>
#include <vector>

#include "FfmpegHandles.h"

namespace frei0r_filters {

class FrameConverter {
public:
    // `frame` as rows of `format` (AV_PIX_FMT_BGR24 or AV_PIX_FMT_BGRA) of `stride` bytes;
    // false when no converter can be made for it.
    bool Convert(const AVFrame* frame, AVPixelFormat format, int stride, std::vector<uint8_t>& rows);

private:
    ScalerPtr scaler_;
    // What the converter was made for.
    int scalerWidth_ = 0, scalerHeight_ = 0;
    int scalerIn_ = -1, scalerOut_ = -1;
};

}  // namespace frei0r_filters
