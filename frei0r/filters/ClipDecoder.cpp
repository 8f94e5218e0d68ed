#include "ClipDecoder.h"

#include <cmath>

extern "C" {
#include <libavutil/mathematics.h>
}

namespace frei0r_filters {

namespace {

// A request this many frames past the decoded ones is sought rather than decoded through.
constexpr long long kDecodeThrough = 32;

}  // namespace

bool ClipDecoder::Open(const std::string& path, std::string& why) {
    if (!file_.Open(path, why)) return false;
    AVStream* s = file_.stream();
    const AVCodecParameters* p = s->codecpar;
    if (p->width <= 0 || p->height <= 0 || p->width > keyloom::kMaxFrameSide || p->height > keyloom::kMaxFrameSide) {
        why = "its frames are not 1 to " + std::to_string(keyloom::kMaxFrameSide) + " pixels a side";
        return false;
    }
    rate_ = s->avg_frame_rate.num > 0 && s->avg_frame_rate.den > 0 ? s->avg_frame_rate : s->r_frame_rate;
    if (rate_.num <= 0 || rate_.den <= 0) rate_ = AVRational{25, 1};
    timeBase_ = s->time_base;
    start_ = s->start_time != AV_NOPTS_VALUE ? s->start_time : 0;
    if (s->nb_frames > 0) {
        count_ = s->nb_frames;
    } else if (s->duration != AV_NOPTS_VALUE && s->duration > 0) {
        count_ = av_rescale_q_rnd(s->duration, timeBase_, av_inv_q(rate_), AV_ROUND_NEAR_INF);
    } else if (file_.format()->duration > 0) {
        count_ = av_rescale_q_rnd(file_.format()->duration, AV_TIME_BASE_Q, av_inv_q(rate_), AV_ROUND_NEAR_INF);
    }
    last_.reset(av_frame_alloc());
    ahead_.reset(av_frame_alloc());
    if (!last_ || !ahead_) {
        why = "out of memory";
        return false;
    }
    if (count_ <= 0) {
        why = "it holds no frames";
        return false;
    }
    CheckLength();
    return true;
}

void ClipDecoder::CheckLength() {
    // The count decides where a looping clip starts again, so it must not depend on which
    // frames this decoder happened to be asked for: MLT makes one instance per render
    // thread, each seeing other frames of the track. A count the header claims is checked
    // once here, by decoding the frames before it, and lowered when the stream ends first.
    const long long claimed = count_;
    long long last = -1;
    for (const long long from : {std::max(claimed - kDecodeThrough, 0LL), 0LL}) {
        if (!Seek(from)) continue;
        while (last < claimed - 1 && DecodeAhead()) last = std::max(last, aheadIndex_);
        // Nothing decoded from near the end (a seek into missing data): from the start.
        if (last >= 0 || from == 0) break;
    }
    if (last >= 0 && last + 1 < claimed) count_ = last + 1;
    Seek(0);
    seeks_ = 0;
}

long long ClipDecoder::IndexOf(const AVFrame* frame) const {
    const int64_t pts = frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp : frame->pts;
    // A frame without a time stamp counts as the one after last_, so Frame updates lastIndex_
    // before it decodes ahead.
    if (pts == AV_NOPTS_VALUE) return lastIndex_ + 1;
    return av_rescale_q_rnd(pts - start_, timeBase_, av_inv_q(rate_), AV_ROUND_NEAR_INF);
}

bool ClipDecoder::DecodeAhead() {
    if (ended_) return false;
    av_frame_unref(ahead_.get());
    if (file_.NextFrame(ahead_.get()) <= 0) {
        // An error ends the stream just as its real end does; only Seek clears the flag.
        ended_ = true;
        aheadIndex_ = -1;
        return false;
    }
    aheadIndex_ = IndexOf(ahead_.get());
    return true;
}

bool ClipDecoder::Seek(long long n) {
    ++seeks_;
    av_frame_unref(last_.get());
    av_frame_unref(ahead_.get());
    lastIndex_ = aheadIndex_ = -1;
    ended_ = false;
    const int64_t target = start_ + av_rescale_q(n, av_inv_q(rate_), timeBase_);
    int r = file_.Seek(file_.streamIndex(), target, AVSEEK_FLAG_BACKWARD);
    if (r < 0) r = file_.Seek(file_.streamIndex(), start_, AVSEEK_FLAG_BACKWARD);
    if (r < 0) r = file_.Seek(-1, 0, AVSEEK_FLAG_BYTE);
    file_.Flush();
    return r >= 0;
}

const keyloom::ClipFrame* ClipDecoder::Frame(long long n) {
    if (n < 0 || n >= count_) return nullptr;
    if (n == rowsIndex_) return &rows_;
    const long long reached = std::max(lastIndex_, aheadIndex_);
    // With last_ at 10 and ahead_ at 11, requests 10 to 43 need no seek; 9 and 44 do.
    if (n < lastIndex_ || n > reached + kDecodeThrough) {
        if (!Seek(n)) return nullptr;
        // A seek that lands after the frame asked for starts the clip again from its start.
        if (DecodeAhead() && aheadIndex_ > n && Seek(0)) DecodeAhead();
    } else if (aheadIndex_ < 0 && !ended_) {
        DecodeAhead();
    }
    // When the time stamps skip n, the earlier frame stands in: with frames 4 and 6, a request for
    // 5 shows 4.
    while (aheadIndex_ >= 0 && aheadIndex_ <= n) {
        av_frame_unref(last_.get());
        av_frame_move_ref(last_.get(), ahead_.get());
        lastIndex_ = aheadIndex_;
        // Cleared because the new last_ can carry the same index as the one it replaces.
        rowsIndex_ = -1;
        DecodeAhead();
    }
    // If the file promised 100 frames and the last has index 97, the count becomes 98, and
    // requests for 98 and 99 return null.
    if (ended_ && lastIndex_ >= 0 && lastIndex_ + 1 < count_) count_ = lastIndex_ + 1;
    if (lastIndex_ < 0 || !last_->data[0] || n >= count_) return nullptr;
    const AVFrame* f = last_.get();
    // Checked again for each frame, since the size can change within a stream after Open looked at
    // it.
    if (f->width <= 0 || f->height <= 0 || f->width > keyloom::kMaxFrameSide || f->height > keyloom::kMaxFrameSide)
        return nullptr;
    if (rowsIndex_ != lastIndex_) {
        const int stride = keyloom::Rows24Stride(f->width);
        if (!converter_.Convert(f, AV_PIX_FMT_BGR24, stride, rows_.rows)) return nullptr;
        rows_.width = f->width;
        rows_.height = f->height;
        rows_.stride = stride;
        rowsIndex_ = lastIndex_;
    }
    return &rows_;
}

}  // namespace frei0r_filters
