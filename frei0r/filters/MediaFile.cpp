#include "MediaFile.h"

#include <cstdio>
#include <cstring>

extern "C" {
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

namespace frei0r_filters {

namespace {

// FFmpeg's demuxers of still pictures (image2 with the file's name as it is, not a pattern,
// and the ones that tell a format by its bytes) and of video files that hold their pictures
// themselves. Playlists (hls, dash), lists (concat), network streams, devices and formats
// that name other files are not among them.
const char* const kMediaFormats[] = {
    "image2", "apng", "gif", "gif_pipe", "bmp_pipe", "dds_pipe", "dpx_pipe", "exr_pipe", "j2k_pipe", "jpeg_pipe",
    "jpegls_pipe", "jpegxl_pipe", "pam_pipe", "pbm_pipe", "pcx_pipe", "pgm_pipe", "pgx_pipe", "png_pipe", "ppm_pipe",
    "psd_pipe", "qoi_pipe", "sgi_pipe", "sunrast_pipe", "tiff_pipe", "webp_pipe", "xbm_pipe", "xpm_pipe", "xwd_pipe",
    "avi", "asf", "dv", "flv", "h264", "hevc", "ivf", "m4v", "matroska", "mjpeg", "mov", "mpeg", "mpegts", "mpegvideo",
    "mxf", "nut", "ogg", "yuv4mpegpipe",
};

// How long FFmpeg may take to open a file and find its streams, and to read one frame or
// seek: far more than a sound file needs on a slow disk, far less than a host waits.
constexpr std::chrono::seconds kOpenDeadline{10};
constexpr std::chrono::seconds kReadDeadline{5};
constexpr int kReadBufferBytes = 32768;

// Refuses every file FFmpeg would open by name on its own (a playlist's entries, a
// reference in a container): only the file the plug-in opened is read.
int OpenNothing(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) { return AVERROR(EPERM); }

}  // namespace

std::string ErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

bool IsMediaFileFormat(const char* name) {
    if (!name) return false;
    // A demuxer of several formats is named by all of them, the first being its own.
    const std::string first = std::string(name).substr(0, std::string(name).find(','));
    for (const char* allowed : kMediaFormats)
        if (first == allowed) return true;
    return false;
}

void MediaFile::IoFreer::operator()(AVIOContext* io) const {
    if (io) av_freep(&io->buffer);
    avio_context_free(&io);
}

MediaFile::~MediaFile() {
    // The format, then the reader it reads through, then the file.
    codec_.reset();
    format_.reset();
    io_.reset();
}

int MediaFile::Read(void* self, uint8_t* into, int size) {
    auto* m = static_cast<MediaFile*>(self);
    if (Interrupted(self)) return AVERROR_EXIT;
    const long got = m->file_.ReadAt(m->position_, into, static_cast<size_t>(size));
    if (got < 0) return AVERROR(EIO);
    if (got == 0) return AVERROR_EOF;
    m->position_ += got;
    return static_cast<int>(got);
}

int64_t MediaFile::SeekBytes(void* self, int64_t offset, int whence) {
    auto* m = static_cast<MediaFile*>(self);
    const int64_t size = m->file_.Size();
    switch (whence & ~AVSEEK_FORCE) {
        case AVSEEK_SIZE: return size;
        case SEEK_SET: break;
        case SEEK_CUR: offset += m->position_; break;
        case SEEK_END: offset += size; break;
        default: return AVERROR(EINVAL);
    }
    if (offset < 0) return AVERROR(EINVAL);
    m->position_ = offset;
    return offset;
}

int MediaFile::Interrupted(void* self) {
    return std::chrono::steady_clock::now() > static_cast<MediaFile*>(self)->deadline_ ? 1 : 0;
}

void MediaFile::StartDeadline(std::chrono::seconds allowed) { deadline_ = std::chrono::steady_clock::now() + allowed; }

bool MediaFile::Open(const std::string& path, std::string& why) {
    if (!file_.Open(path, why)) return false;
    StartDeadline(kOpenDeadline);
    auto* buffer = static_cast<unsigned char*>(av_malloc(kReadBufferBytes));
    if (!buffer) {
        why = "out of memory";
        return false;
    }
    io_.reset(avio_alloc_context(buffer, kReadBufferBytes, 0, this, Read, nullptr, SeekBytes));
    if (!io_) {
        av_free(buffer);
        why = "out of memory";
        return false;
    }
    // The format is told by the file's bytes and name, and checked before the demuxer reads
    // anything: a refused format says so in one line, not in FFmpeg's log.
    const AVInputFormat* format = nullptr;
    int r = av_probe_input_buffer2(io_.get(), &format, path.c_str(), nullptr, 0, 0);
    if (r < 0 || !format) {
        why = r == AVERROR_EXIT ? "it took too long to read" : "its format is not known";
        return false;
    }
    if (!IsMediaFileFormat(format->name)) {
        why = std::string("it is no picture or video file (FFmpeg reads it as ") + format->long_name + ")";
        return false;
    }
    AVFormatContext* raw = avformat_alloc_context();
    if (!raw) {
        why = "out of memory";
        return false;
    }
    raw->pb = io_.get();
    raw->flags |= AVFMT_FLAG_CUSTOM_IO;
    raw->io_open = OpenNothing;
    raw->interrupt_callback = AVIOInterruptCB{Interrupted, this};
    AVDictionary* options = nullptr;
    // The file's name as it is: image2 would take "%d" or "*" in it for a numbered series.
    av_dict_set(&options, "pattern_type", "none", 0);
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    r = avformat_open_input(&raw, path.c_str(), format, &options);
    av_dict_free(&options);
    if (r < 0) {
        // avformat_open_input frees the context it was given when it fails.
        why = r == AVERROR_EXIT ? "it took too long to open" : ErrorText(r);
        return false;
    }
    format_.reset(raw);
    r = avformat_find_stream_info(format_.get(), nullptr);
    if (r < 0) {
        why = r == AVERROR_EXIT ? "it took too long to open" : ErrorText(r);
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
    StartDeadline(kReadDeadline);
    for (;;) {
        int r = avcodec_receive_frame(codec_.get(), frame);
        if (r >= 0) return 1;
        if (r == AVERROR_EOF) return 0;
        if (r != AVERROR(EAGAIN)) return r;
        if (draining_) return 0;
        r = av_read_frame(format_.get(), packet_.get());
        if (r < 0) {
            // End of the file (or a read error, or the deadline): what the decoder still
            // holds comes out.
            draining_ = true;
            avcodec_send_packet(codec_.get(), nullptr);
            continue;
        }
        if (packet_->stream_index == stream_) avcodec_send_packet(codec_.get(), packet_.get());
        av_packet_unref(packet_.get());
    }
}

int MediaFile::Seek(int stream, int64_t timestamp, int flags) {
    StartDeadline(kReadDeadline);
    return av_seek_frame(format_.get(), stream, timestamp, flags);
}

void MediaFile::Flush() {
    avcodec_flush_buffers(codec_.get());
    draining_ = false;
}

}  // namespace frei0r_filters
