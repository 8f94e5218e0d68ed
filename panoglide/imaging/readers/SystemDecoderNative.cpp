// The system decoder outside Windows: FFmpeg's image decoders, one packet holding the whole
// file, its first frame converted to blue, green, red, alpha.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <cstring>
#include <memory>
#include <new>

#include "SystemDecoder.h"

namespace {

// Decodes an in-memory PNG, GIF, TIFF or BMP file into top-down rows of four bytes a pixel.
// DecodeWithSystem picks the codec from the leading bytes, sends the packet, receives a frame and
// has the scaler change its pixel format. The deleters let unique_ptr free the FFmpeg objects on
// each early return. BufferWithinLimits runs during the decode and reports an oversized picture
// through the flag behind the context's opaque pointer.
struct CodecContextFree {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct PacketFree {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct FrameFree {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct ScalerFree {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};

// Reads up to four bytes of s. Prefixes shorter than KindOf's are enough, as ReadWithSystemDecoder
// has already matched the longer ones.
AVCodecID CodecOf(const uint8_t* s) {
    if (std::memcmp(s, "\x89PNG", 4) == 0) return AV_CODEC_ID_PNG;
    if (std::memcmp(s, "GIF8", 4) == 0) return AV_CODEC_ID_GIF;
    if (std::memcmp(s, "II", 2) == 0 || std::memcmp(s, "MM", 2) == 0) return AV_CODEC_ID_TIFF;
    if (std::memcmp(s, "BM", 2) == 0) return AV_CODEC_ID_BMP;
    return AV_CODEC_ID_NONE;
}

// Frames are allocated only for pictures the buffer can hold, so a header that claims a
// huge picture costs nothing.
int BufferWithinLimits(AVCodecContext* context, AVFrame* frame, int flags) {
    // The error code only makes the decode fail; the flag records that size was the cause.
    if (frame->width > kMaxPictureSide || frame->height > kMaxPictureSide) {
        *static_cast<bool*>(context->opaque) = true;
        return AVERROR(EINVAL);
    }
    return avcodec_default_get_buffer2(context, frame, flags);
}

}  // namespace

// Width and height are set last, so the picture counts only on kReadOk: a failed conversion leaves
// bgra already sized.
int DecodeWithSystem(const uint8_t* data, size_t size, const SystemDecodeHints& hints, DecodedPicture* picture) {
    const AVCodecID id = size >= 8 ? CodecOf(data) : AV_CODEC_ID_NONE;
    // This FFmpeg's TIFF decoder gives black pictures for JPEG-compressed strips: refused
    // rather than shown wrong.
    if (id == AV_CODEC_ID_NONE || size > static_cast<size_t>(INT32_MAX) - AV_INPUT_BUFFER_PADDING_SIZE ||
        (id == AV_CODEC_ID_TIFF && (hints.tiffCompression == 6 || hints.tiffCompression == 7))) {
        return kReadUnreadable;
    }
    const AVCodec* codec = avcodec_find_decoder(id);
    if (!codec) {
        return kReadUnreadable;
    }
    std::unique_ptr<AVCodecContext, CodecContextFree> context(avcodec_alloc_context3(codec));
    std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameFree> frame(av_frame_alloc());
    // av_new_packet adds zeroed padding that decoders may read into; the size limit above leaves
    // room for it within an int.
    if (!context || !packet || !frame || av_new_packet(packet.get(), static_cast<int>(size)) < 0) {
        return kReadNoMemory;
    }
    bool tooLarge = false;
    context->opaque = &tooLarge;
    context->get_buffer2 = BufferWithinLimits;
    context->max_pixels = static_cast<int64_t>(kMaxPictureSide + 64) * kMaxPictureSide;
    // One thread keeps BufferWithinLimits and its flag on the calling thread.
    context->thread_count = 1;
    context->thread_type = 0;
    // This level holds for the whole process, not just this context.
    av_log_set_level(AV_LOG_QUIET);
    if (avcodec_open2(context.get(), codec, nullptr) < 0) {
        return kReadUnreadable;
    }
    std::memcpy(packet->data, data, size);
    int result = avcodec_send_packet(context.get(), packet.get());
    if (result >= 0) {
        result = avcodec_receive_frame(context.get(), frame.get());
        if (result == AVERROR(EAGAIN)) {
            // Decoders that keep a frame back give it up at the end of the stream.
            avcodec_send_packet(context.get(), nullptr);
            result = avcodec_receive_frame(context.get(), frame.get());
        }
    }
    // Tested before result: a refused buffer makes result negative too, and would otherwise come
    // back as kReadUnreadable.
    if (tooLarge || context->width > kMaxPictureSide || context->height > kMaxPictureSide) {
        return kReadTooLarge;
    }
    if (result < 0 || frame->width <= 0 || frame->height <= 0) {
        return kReadUnreadable;
    }
    const int w = frame->width, h = frame->height;
    std::unique_ptr<SwsContext, ScalerFree> scaler(
        sws_getContext(w, h, static_cast<AVPixelFormat>(frame->format), w, h, AV_PIX_FMT_BGRA,
                       SWS_POINT | SWS_ACCURATE_RND | SWS_BITEXACT | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr));
    if (!scaler) {
        return kReadUnreadable;
    }
    try {
        picture->bgra.assign(static_cast<size_t>(w) * h * 4, 0);
    } catch (const std::bad_alloc&) {
        return kReadNoMemory;
    }
    // BGRA is packed, so only the first plane is used: a 100 x 50 picture has a stride of 400 and
    // takes 20000 bytes.
    uint8_t* planes[4] = {picture->bgra.data(), nullptr, nullptr, nullptr};
    int strides[4] = {w * 4, 0, 0, 0};
    if (sws_scale(scaler.get(), frame->data, frame->linesize, 0, h, planes, strides) != h) {
        return kReadUnreadable;
    }
    picture->width = w;
    picture->height = h;
    // ReadWithSystemDecoder then divides the colours by alpha when the hints say they are stored
    // multiplied.
    picture->alphaAsStored = true;
    return kReadOk;
}
