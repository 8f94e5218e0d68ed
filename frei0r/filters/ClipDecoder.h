// Keyloom's clip decoded by FFmpeg's libraries. Frame n is the clip's frame n by its time
// stamps: the frame shown n frame durations after the clip's start. Frames are decoded
// forward; the file is sought only when a request jumps back (a loop wraps) or far ahead.
#pragma once

#include <string>

#include "ClipFrame.h"
#include "FrameConverter.h"
#include "MediaFile.h"

namespace frei0r_filters {

class ClipDecoder {
public:
    bool Open(const std::string& path, std::string& why);

    // Frames per second and frame count as the file gives them; the count is lowered at
    // open when the stream ends before it (and later, should a frame still fail).
    double FrameRate() const { return av_q2d(rate_); }
    long long FrameCount() const { return count_; }

    // Frame n at the clip's own size, or null when the clip has no frame there. The frame
    // stays valid until the next call.
    const keyloom::ClipFrame* Frame(long long n);

    // How often the file was sought, for tests of the decoding order.
    long long Seeks() const { return seeks_; }

private:
    void CheckLength();
    long long IndexOf(const AVFrame* frame) const;
    bool Seek(long long n);
    bool DecodeAhead();

    MediaFile file_;
    FrameConverter converter_;
    AVRational rate_{25, 1};
    AVRational timeBase_{1, 25};
    int64_t start_ = 0;
    long long count_ = 0;
    long long seeks_ = 0;

    // The newest decoded frame at or before the last request, and the one decoded after it.
    FramePtr last_, ahead_;
    long long lastIndex_ = -1, aheadIndex_ = -1;
    bool ended_ = false;
    // last_ as rows, once converted.
    keyloom::ClipFrame rows_;
    long long rowsIndex_ = -1;
};

}  // namespace frei0r_filters
