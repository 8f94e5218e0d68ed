// One video stream of a media file opened for decoding, frame after frame. Shared by the
// picture and the clip decoders.
//
// A picture or a clip is opened as what it must be: a plain file (PlainFile.h) read through
// the plug-in's own reader, in one of the still picture or video file formats below. FFmpeg
// opens nothing by name for it, so a playlist, a list of files, a network address or a pipe
// named inside a file is never followed; and every open, read and seek has a deadline after
// which FFmpeg is told to give up.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "FfmpegHandles.h"
#include "PlainFile.h"

namespace frei0r_filters {

// Whether FFmpeg's demuxer `name` ("avi", "png_pipe", "mov,mp4,m4a,3gp,3g2,mj2") reads still
// pictures or video files from one file of its own: no playlists, lists, devices or streams.
bool IsMediaFileFormat(const char* name);

class MediaFile {
public:
    MediaFile() = default;
    ~MediaFile();
    MediaFile(const MediaFile&) = delete;
    MediaFile& operator=(const MediaFile&) = delete;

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
    // Seeks as av_seek_frame does, within the deadline.
    int Seek(int stream, int64_t timestamp, int flags);
    // Back to the decoder's initial state after a seek.
    void Flush();

private:
    struct IoFreer {
        void operator()(AVIOContext* io) const;
    };
    static int Read(void* self, uint8_t* into, int size);
    static int64_t SeekBytes(void* self, int64_t offset, int whence);
    static int Interrupted(void* self);
    void StartDeadline(std::chrono::seconds allowed);

    // Declared in the order they are made: the format is closed before its reader.
    PlainFile file_;
    int64_t position_ = 0;
    std::unique_ptr<AVIOContext, IoFreer> io_;
    FormatPtr format_;
    CodecPtr codec_;
    PacketPtr packet_;
    int stream_ = -1;
    bool draining_ = false;
    std::chrono::steady_clock::time_point deadline_{};
};

}  // namespace frei0r_filters
