// keyloom-mix: for hosts that decode both tracks themselves (MLT transitions), the second
// input keyed and laid over the first with Keyloom's placement and key.
#include <climits>
#include <cstring>
#include <memory>

#include "ClipBlend.h"
#include "KeyloomSettings.h"

namespace frei0r_filters {

namespace {

// Keyloom's parameters less the clip, then the record's name in MLT projects (Frei0rPlugin.h).
struct ParamTable {
    frei0r_plugin::ParamSpec specs[kKeyParamCount + 1];
    ParamTable() {
        for (int i = 0; i < kKeyParamCount; ++i) specs[i] = kKeyParams[i];
        specs[kKeyParamCount] = frei0r_plugin::SecondName(
            "resource", kRecord, "The record, under the name MLT projects keep relative to the project");
    }
};
const ParamTable kTable;

const frei0r_plugin::PluginSpec kSpec = {"keyloom-mix",
                                         "Keys the second input by colour and lays it over the first",
                                         F0R_PLUGIN_TYPE_MIXER2,
                                         F0R_COLOR_MODEL_BGRA8888,
                                         F0R_COLOR_MODEL_RGBA8888,
                                         kTable.specs,
                                         kKeyParamCount + 1};

class KeyloomMixer final : public frei0r_plugin::EffectBase {
public:
    KeyloomMixer(unsigned w, unsigned h) : EffectBase(kSpec, w, h) {
        clip_.width = width_;
        clip_.height = height_;
        clip_.stride = keyloom::Rows24Stride(width_);
        clip_.rows.assign(static_cast<size_t>(clip_.stride) * height_, 0);
    }

    void Update2(double, const void*, const uint32_t* in1, const uint32_t* in2, uint32_t* out) override {
        if (in1 && in1 != out) std::memcpy(out, in1, static_cast<size_t>(width_) * height_ * 4);
        if (applied_ != changes_) {
            applied_ = changes_;
            // Loop and hold have no clip to act on here; a record's clip is not opened.
            ok_ = ResolveKeyloom(values_.data(), width_, height_, settings_, why_);
            if (ok_) rule_ = std::make_unique<keyloom::KeyRule>(settings_.key);
        }
        if (!ok_) return Report(why_ + "; the frames pass through unchanged");
        if (!in2) return;
        // The second input as the clip frame: rows of blue, green, red, whichever order the
        // host's frames have.
        const uint8_t* src = reinterpret_cast<const uint8_t*>(in2);
        const int blue = redFirst_ ? 2 : 0, red = 2 - blue;
        for (int y = 0; y < height_; ++y) {
            uint8_t* row = clip_.rows.data() + static_cast<size_t>(y) * clip_.stride;
            const uint8_t* s = src + static_cast<size_t>(y) * width_ * 4;
            for (int x = 0; x < width_; ++x, s += 4, row += 3) {
                row[0] = s[blue];
                row[1] = s[1];
                row[2] = s[red];
            }
        }
        const overlay::ImageView view{reinterpret_cast<uint8_t*>(out), width_, height_, width_ * 4, 4, false};
        keyloom::BlendKeyedClip(view, clip_, settings_.at, *rule_,
                                redFirst_ ? keyloom::ChannelOrder::RedFirst : keyloom::ChannelOrder::BlueFirst);
    }

private:
    unsigned long applied_ = ULONG_MAX;
    bool ok_ = false;
    std::string why_;
    KeyloomSettings settings_;
    std::unique_ptr<keyloom::KeyRule> rule_;
    keyloom::ClipFrame clip_;
};

}  // namespace

}  // namespace frei0r_filters

NODERA_FREI0R_PLUGIN(frei0r_filters::KeyloomMixer, frei0r_filters::kSpec)
