// keyloom: a movie clip laid over the video and keyed by colour, as the Windows Keyloom
// module lays it; the filter opens and decodes the clip itself.
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>

#include "ClipBlend.h"
#include "ClipDecoder.h"
#include "FrameSelection.h"
#include "HostTime.h"
#include "KeyloomSettings.h"
#include "RecordFile.h"
#include "StoredPath.h"

namespace frei0r_filters {

namespace {

// The clip, then the parameters keyloom-mix has too, then the clip's and the record's names
// in MLT projects (Frei0rPlugin.h).
constexpr int kClip = 0;
constexpr int kFirstKey = 1;
constexpr int kClipInProject = kFirstKey + kKeyParamCount;
constexpr int kRecordInProject = kClipInProject + 1;
constexpr int kParamCount = kRecordInProject + 1;

struct ParamTable {
    frei0r_plugin::ParamSpec specs[kParamCount];
    ParamTable() {
        specs[kClip] = frei0r_plugin::Text("clip", "", "Movie clip laid over the video (a video file FFmpeg reads)");
        for (int i = 0; i < kKeyParamCount; ++i) specs[kFirstKey + i] = kKeyParams[i];
        specs[kClipInProject] = frei0r_plugin::SecondName(
            "resource", kClip, "The clip, under the name MLT projects keep relative to the project");
        specs[kRecordInProject] = frei0r_plugin::SecondName(
            "filename", kFirstKey + kRecord, "The record, under the name MLT projects keep relative to the project");
    }
};
const ParamTable kTable;

const frei0r_plugin::PluginSpec kSpec = {"keyloom",
                                         "Lays a movie clip over the video and keys it by colour",
                                         F0R_PLUGIN_TYPE_FILTER,
                                         F0R_COLOR_MODEL_BGRA8888,
                                         F0R_COLOR_MODEL_RGBA8888,
                                         kTable.specs,
                                         kParamCount};

constexpr const char* kPassedThrough = "; the frames pass through unchanged";

class KeyloomFilter final : public frei0r_plugin::EffectBase {
public:
    KeyloomFilter(unsigned w, unsigned h) : EffectBase(kSpec, w, h) {}

    void Update(double time, const void* caller, const uint32_t* in, uint32_t* out) override {
        const long long asked = updates_++;
        if (in && in != out) std::memcpy(out, in, static_cast<size_t>(width_) * height_ * 4);
        if (applied_ != changes_) Resolve();
        if (!ok_) return Report(why_ + kPassedThrough);
        if (!clip_) {
            if (!clipTried_) OpenClip();
            if (!clip_) return Report(why_ + kPassedThrough);
        }

        // The clip runs on the host's clock: at time t its frame shown at t. When host and clip
        // have the same rate, host frame n gets clip frame n, as in the Windows module.
        double frames = clock_.Seconds(time, caller) * clip_->FrameRate();
        // A frame without a time stamp (ffmpeg hands those of some inputs as a huge negative
        // time): the frames are counted instead, the n-th one asked for getting clip frame n.
        if (!std::isfinite(frames) || frames < 0) frames = static_cast<double>(asked);
        if (frames > 1e15) return;
        const long long n = static_cast<long long>(std::floor(frames + 1e-4));
        const keyloom::ClipFrame* frame = nullptr;
        for (int attempt = 0; attempt < 2 && !frame; ++attempt) {
            const long long count = clip_->FrameCount();
            const int index = keyloom::SelectClipFrame(n, count, settings_.loop, settings_.hold);
            if (index == keyloom::kNoFrame) return;
            frame = clip_->Frame(index);
            // A clip shorter than its header said is known to be so now: asked again.
            if (!frame && clip_->FrameCount() == count) break;
        }
        if (!frame) return;
        const overlay::ImageView view{reinterpret_cast<uint8_t*>(out), width_, height_, width_ * 4, 4, false};
        keyloom::BlendKeyedClip(view, *frame, settings_.at, *rule_,
                                redFirst_ ? keyloom::ChannelOrder::RedFirst : keyloom::ChannelOrder::BlueFirst);
    }

private:
    void Resolve() {
        applied_ = changes_;
        ok_ = false;
        if (!ResolveKeyloom(&values_[kFirstKey], width_, height_, settings_, why_)) return;
        std::string path, tried;
        const std::string record = frei0r_plugin::GivenText(values_[kFirstKey + kRecord].text);
        const bool fromRecord = !record.empty();
        const std::string named = fromRecord ? settings_.recordPath : frei0r_plugin::GivenText(values_[kClip].text);
        if (named.empty()) {
            why_ = fromRecord ? "the record '" + record + "' names no clip" : "no clip given";
            return;
        }
        path = FindStoredFile(named, fromRecord ? settings_.recordFolder : "", "", IsRegularFile, &tried);
        if (path.empty()) {
            why_ = "cannot find the clip '" + named + "' (looked for " + tried + ")";
            return;
        }
        if (path != clipPath_) {
            clipPath_ = path;
            clip_.reset();
            clipTried_ = false;
        }
        rule_ = std::make_unique<keyloom::KeyRule>(settings_.key);
        ok_ = true;
    }

    void OpenClip() {
        clipTried_ = true;
        auto clip = std::make_unique<ClipDecoder>();
        std::string why;
        if (!clip->Open(clipPath_, why)) {
            why_ = "cannot read the clip '" + clipPath_ + "': " + why;
            return;
        }
        clip_ = std::move(clip);
    }

    unsigned long applied_ = ULONG_MAX;
    bool ok_ = false;
    std::string why_;
    KeyloomSettings settings_;
    std::unique_ptr<keyloom::KeyRule> rule_;
    std::string clipPath_;
    bool clipTried_ = false;
    std::unique_ptr<ClipDecoder> clip_;
    HostClock clock_;
    long long updates_ = 0;
};

}  // namespace

}  // namespace frei0r_filters

NODERA_FREI0R_PLUGIN(frei0r_filters::KeyloomFilter, frei0r_filters::kSpec)
