// One video stream of a media file opened for decoding, and its frames converted to the byte
// layouts the overlay core takes. Shared by the picture and the clip decoders.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "FfmpegHandles.h"

namespace frei0r_filters {

class MediaFile {
public:
    // Opens `path` and its best video stream with a decoder on one thread. False, with the
    // reason in `why`, when there is none.
    bool Open(const std::string& path, std::string& why);

    AVFormatContext* format() const { return format_.get(); }
    AVCodecContext* codec() const { return codec_.get(); }
    AVStream* stream() const { return format_->streams[stream_]; }
    int streamIndex() const { return stream_; }

    // The next decoded frame of the stream into `frame`: 1 got one, 0 end of the stream, < 0
    // an error. A packet the decoder rejects is skipped.
    int NextFrame(AVFrame* frame);
    // Back to the decoder's initial state after a seek.
    void Flush();

    // `frame` converted to rows of `format` (AV_PIX_FMT_BGR24 or AV_PIX_FMT_BGRA) of
    // `stride` bytes; false when the converter cannot be made.
    bool Convert(const AVFrame* frame, AVPixelFormat format, int stride, std::vector<uint8_t>& rows);

private:
    FormatPtr format_;
    CodecPtr codec_;
    PacketPtr packet_;
    ScalerPtr scaler_;
    int stream_ = -1;
    bool draining_ = false;
    // What the converter was made for.
    int scalerWidth_ = 0, scalerHeight_ = 0;
    int scalerIn_ = -1, scalerOut_ = -1;
};

}  // namespace frei0r_filters
