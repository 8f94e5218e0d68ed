/*
 * Decodes the first frame of a picture file into packed 32-bit rows. DecodePicture has MediaFile
 * open and decode the file, holds the size to the scaler's limits, and lets FrameConverter write
 * the rows. Width and height are filled in last, so `out` is complete only after a true return.
 */
#include "PictureDecoder.h"

#include "LayerBlend.h"
#include "FrameConverter.h"
#include "MediaFile.h"

namespace frei0r_filters {

bool DecodePicture(const std::string& path, Picture& out, std::string& why) {
    MediaFile file;
    if (!file.Open(path, why)) return false;
    const AVCodecParameters* p = file.stream()->codecpar;
    // Sizes are checked before anything of the picture's size is allocated.
    if (p->width > overlay::kMaxScaledSide || p->height > overlay::kMaxScaledSide ||
        int64_t{p->width} * p->height > overlay::kMaxLayerPixels) {
        why = "the picture is larger than " + std::to_string(overlay::kMaxScaledSide) + " pixels a side";
        return false;
    }
    FramePtr frame(av_frame_alloc());
    if (!frame) {
        why = "out of memory";
        return false;
    }
    const int got = file.NextFrame(frame.get());
    if (got <= 0) {
        why = got == 0 ? "no picture could be decoded" : ErrorText(got);
        return false;
    }
    // The size is checked again because a decoder can set a frame size that differs from the
    // stream's header, and the output rows are sized from the frame.
    if (frame->width <= 0 || frame->height <= 0 || frame->width > overlay::kMaxScaledSide ||
        frame->height > overlay::kMaxScaledSide || int64_t{frame->width} * frame->height > overlay::kMaxLayerPixels) {
        why = "the picture's size is out of range";
        return false;
    }
    FrameConverter converter;
    // The stride of width * 4 has to agree with Picture::View, which assumes rows without padding.
    if (!converter.Convert(frame.get(), AV_PIX_FMT_BGRA, frame->width * 4, out.rows)) {
        why = "its pixel format cannot be converted";
        return false;
    }
    out.width = frame->width;
    out.height = frame->height;
    return true;
}

}  // namespace frei0r_filters
