// One video stream of a media file opened for decoding, frame after frame. Shared by the
// picture and the clip decoders.
#pragma once

#include <string>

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

private:
    FormatPtr format_;
    CodecPtr codec_;
    PacketPtr packet_;
    int stream_ = -1;
    bool draining_ = false;
};

}  // namespace frei0r_filters
