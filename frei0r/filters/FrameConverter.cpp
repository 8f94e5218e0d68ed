/*
 * Converts a decoded frame to packed rows with swscale. The scaler is kept between calls and
 * rebuilt when the size or a pixel format changes; the colour settings are applied again on every
 * call for YUV input, because they come from the frame and are not part of that comparison.
 */
#include "FrameConverter.h"

#include <string>

extern "C" {
#include <libavutil/pixdesc.h>
}

namespace frei0r_filters {

bool FrameConverter::Convert(const AVFrame* frame, AVPixelFormat format, int stride, std::vector<uint8_t>& rows) {
    if (!scaler_ || scalerWidth_ != frame->width || scalerHeight_ != frame->height || scalerIn_ != frame->format ||
        scalerOut_ != format) {
        // The same size out as in: only the pixel format changes. Chroma is interpolated at
        // full resolution and rounded accurately.
        scaler_.reset(sws_getContext(frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                                     frame->width, frame->height, format,
                                     SWS_BILINEAR | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr));
        // A failure leaves scaler_ null, so the next call tries again.
        if (!scaler_) return false;
        scalerWidth_ = frame->width;
        scalerHeight_ = frame->height;
        scalerIn_ = frame->format;
        scalerOut_ = format;
    }
    const AVPixFmtDescriptor* in = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame->format));
    if (in && !(in->flags & AV_PIX_FMT_FLAG_RGB) && in->nb_components >= 3) {
        // YUV pictures in the matrix and range they say they use.
        const int space = frame->colorspace == AVCOL_SPC_BT709 ? SWS_CS_ITU709 : SWS_CS_DEFAULT;
        // The "yuvj" formats mean full range by their name, even when the frame's range field does
        // not say so.
        const bool full =
            frame->color_range == AVCOL_RANGE_JPEG || (in->name && std::string(in->name).rfind("yuvj", 0) == 0);
        // Full-range output; brightness 0 and contrast and saturation of 1 << 16, which is 1.0 in
        // 16.16 fixed point, leave the levels alone.
        sws_setColorspaceDetails(scaler_.get(), sws_getCoefficients(space), full, sws_getCoefficients(SWS_CS_DEFAULT),
                                 1, 0, 1 << 16, 1 << 16);
    }
    // The stride must hold a whole row: 3 pixels of BGR24 need at least 9 bytes.
    rows.assign(static_cast<size_t>(stride) * frame->height, 0);
    uint8_t* planes[4] = {rows.data(), nullptr, nullptr, nullptr};
    int strides[4] = {stride, 0, 0, 0};
    return sws_scale(scaler_.get(), frame->data, frame->linesize, 0, frame->height, planes, strides) == frame->height;
}

}  // namespace frei0r_filters
