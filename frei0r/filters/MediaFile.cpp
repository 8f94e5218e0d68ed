/*
 * Opens a file's best video stream with FFmpeg's libraries and pulls decoded frames from it one by
 * one. Open must succeed before NextFrame or Flush, which use the codec and packet it sets up.
 * NextFrame alternates between asking the decoder for a frame and feeding it packets; draining_
 * records that reading has ended, until Flush clears it.
 */
#include "MediaFile.h"

extern "C" {
#include <libavutil/error.h>
}

namespace frei0r_filters {

std::string ErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

bool MediaFile::Open(const std::string& path, std::string& why) {
    AVFormatContext* raw = nullptr;
    int r = avformat_open_input(&raw, path.c_str(), nullptr, nullptr);
    if (r < 0) {
        why = ErrorText(r);
        return false;
    }
    // Owned from here on, so the later returns need no cleanup. A failed avformat_open_input has
    // already freed its context.
    format_.reset(raw);
    r = avformat_find_stream_info(format_.get(), nullptr);
    if (r < 0) {
        why = ErrorText(r);
        return false;
    }
    const AVCodec* decoder = nullptr;
    stream_ = av_find_best_stream(format_.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (stream_ < 0 || !decoder) {
        why = stream_ == AVERROR_DECODER_NOT_FOUND ? "no decoder for its pictures" : "no pictures in it";
        return false;
    }
    codec_.reset(avcodec_alloc_context3(decoder));
    packet_.reset(av_packet_alloc());
    if (!codec_ || !packet_) {
        why = "out of memory";
        return false;
    }
    r = avcodec_parameters_to_context(codec_.get(), stream()->codecpar);
    // One decoding thread: the host decides how work is spread, and frames come out in
    // order without the delay of frame threads.
    codec_->thread_count = 1;
    if (r >= 0) r = avcodec_open2(codec_.get(), decoder, nullptr);
    if (r < 0) {
        why = ErrorText(r);
        return false;
    }
    return true;
}

int MediaFile::NextFrame(AVFrame* frame) {
    for (;;) {
        int r = avcodec_receive_frame(codec_.get(), frame);
        if (r >= 0) return 1;
        if (r == AVERROR_EOF) return 0;
        // EAGAIN only means that the decoder wants another packet; other errors go to the caller.
        if (r != AVERROR(EAGAIN)) return r;
        if (draining_) return 0;
        r = av_read_frame(format_.get(), packet_.get());
        if (r < 0) {
            // End of the file (or a read error): what the decoder still holds comes out.
            draining_ = true;
            avcodec_send_packet(codec_.get(), nullptr);
            continue;
        }
        if (packet_->stream_index == stream_) avcodec_send_packet(codec_.get(), packet_.get());
        // The one packet is reused for each read, so its data is released even when it belonged to
        // another stream.
        av_packet_unref(packet_.get());
    }
}

void MediaFile::Flush() {
    avcodec_flush_buffers(codec_.get());
    draining_ = false;
}

}  // namespace frei0r_filters
