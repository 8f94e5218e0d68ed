// panoglide: a frei0r source rendering a Panoglide show's frames, on the entry points every
// plug-in of this tree shares.
#include <climits>

#include "FrameRate.h"
#include "Frei0rPlugin.h"
#include "HostTime.h"
#include "ShowSource.h"

namespace {

using frei0r_plugin::Bool;
using frei0r_plugin::SecondName;
using frei0r_plugin::Text;

enum Parameter { kShow, kFrameRate, kMotionBlur, kDraft, kShowInProject, kParameterCount };

// Motion blur and draft start from the user's settings ("BlurFrames", "DraftRender"), which
// each instance reads: the rows hold the values of empty settings.
const frei0r_plugin::ParamSpec kParameters[kParameterCount] = {
    Text("show", "", "The show: a .pgx show file or a 4096-byte record file"),
    Text("frame rate", kDefaultShowRateText, "Show frames per second of host time, as \"25\" or \"30000/1001\""),
    Bool("motion blur", false, "Average each frame with the moment one field earlier"),
    Bool("draft", false, "Nearest-pixel sampling: faster, with jagged edges"),
    // The show's name in MLT projects (Frei0rPlugin.h).
    SecondName("resource", kShow, "The show, under the name MLT projects keep relative to the project"),
};

const frei0r_plugin::PluginSpec kSpec = {
    "panoglide",
    "Moves a view window over one still picture along the keyframes of a Panoglide show",
    F0R_PLUGIN_TYPE_SOURCE,
    F0R_COLOR_MODEL_BGRA8888,
    F0R_COLOR_MODEL_RGBA8888,
    kParameters,
    kParameterCount};

class PanoglideSource final : public frei0r_plugin::EffectBase {
public:
    PanoglideSource(unsigned w, unsigned h) : EffectBase(kSpec, w, h), source_(width_, height_) {
        values_[kMotionBlur].number = source_.MotionBlur() ? 1.0 : 0.0;
        values_[kDraft].number = source_.Draft() ? 1.0 : 0.0;
    }

    void Update(double time, const void* caller, const uint32_t*, uint32_t* out) override {
        if (applied_ != changes_) {
            applied_ = changes_;
            // A show or a rate of "0" or nothing is not given: no show, the default rate.
            source_.SetShow(frei0r_plugin::GivenText(values_[kShow].text));
            const std::string rate = frei0r_plugin::GivenText(values_[kFrameRate].text);
            source_.SetFrameRate(rate.empty() ? kDefaultShowRateText : rate);
            source_.SetMotionBlur(values_[kMotionBlur].number >= 0.5);
            source_.SetDraft(values_[kDraft].number >= 0.5);
            // Red and blue change places in the copy into the host's frame, for a host told
            // RGBA8888, rather than in a pass of the host's own over the frame.
            source_.SetRedFirst(redFirst_);
        }
        source_.Render(clock_.Seconds(time, caller), out);
    }

private:
    ShowSource source_;
    HostClock clock_;
    unsigned long applied_ = ULONG_MAX;
};

}  // namespace

NODERA_FREI0R_PLUGIN(PanoglideSource, kSpec)
