// plateon: a still picture laid over the video with an opacity, as the Windows Plateon
// module lays it, from parameters or from the module's own record.
#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>

#include "BlendPlan.h"
#include "FrameCopy.h"
#include "Frei0rPlugin.h"
#include "PictureDecoder.h"
#include "RecordFile.h"
#include "Settings.h"
#include "StoredPath.h"

namespace frei0r_filters {

namespace {

// Indexes both kParams and values_, so the two orders must match. The numbers from kLeft to
// kOpacity stay together just before kRecord because Resolve checks them as one run. The last two
// are second names; Resolve reads kPicture and kRecord.
enum { kPicture, kLeft, kTop, kRight, kBottom, kOpacity, kRecord, kPictureInProject, kRecordInProject, kParamCount };

using frei0r_plugin::Double;
using frei0r_plugin::kAnyNumber;
using frei0r_plugin::SecondName;
using frei0r_plugin::Text;

const frei0r_plugin::ParamSpec kParams[kParamCount] = {
    Text("picture", "", "Picture file (PNG, BMP, GIF, JPEG, TIFF or Targa)"),
    Double("left", 0, -kAnyNumber, kAnyNumber, "Left edge of the picture, as a fraction of the frame's width"),
    Double("top", 0, -kAnyNumber, kAnyNumber, "Top edge of the picture, as a fraction of the frame's height"),
    Double("right", 1, -kAnyNumber, kAnyNumber, "Right edge of the picture, as a fraction of the frame's width"),
    Double("bottom", 1, -kAnyNumber, kAnyNumber, "Bottom edge of the picture, as a fraction of the frame's height"),
    Double("opacity", 1, 0, 1, "Opacity of the picture, 0 to 1 for 0 to 100 %"),
    Text("record", "", "Plateon record file (532 bytes); when given, its settings are used"),
    // The picture's and the record's names in MLT projects (Frei0rPlugin.h).
    SecondName("resource", kPicture, "The picture, under the name MLT projects keep relative to the project"),
    SecondName("filename", kRecord, "The record, under the name MLT projects keep relative to the project"),
};

// Both colour models take four bytes a pixel, which the sizes and strides in Update rest on. They
// differ in the places of red and blue, which Prepare settles through redFirst_.
const frei0r_plugin::PluginSpec kSpec = {"plateon",
                                         "Lays a still picture over the video with an opacity",
                                         F0R_PLUGIN_TYPE_FILTER,
                                         F0R_COLOR_MODEL_BGRA8888,
                                         F0R_COLOR_MODEL_RGBA8888,
                                         kParams,
                                         kParamCount};

// Works in stages, each kept until its input changes: settings, decoded picture, scaled layer,
// blend plan. Resolve compares new settings with the kept ones and clears the flags of stale
// stages; Prepare rebuilds those, in that order. Going from opacity 100 to 50 rebuilds the plan
// alone, while a new placement also rescales the layer but does not decode again.
class PlateonFilter final : public frei0r_plugin::EffectBase {
public:
    // Touches no file: the first Update resolves the settings and decodes the picture.
    PlateonFilter(unsigned w, unsigned h) : EffectBase(kSpec, w, h) {}

    void Update(double, const void*, const uint32_t* in, uint32_t* out) override {
        // Widened before multiplying: a 32768 by 32768 frame needs 4294967296 bytes, more than a
        // 32-bit int holds.
        const size_t bytes = static_cast<size_t>(width_) * height_ * 4;
        if (applied_ != changes_) Resolve();
        // Prepare must not run after a failed Resolve, as the kept path and placement would then
        // be those of earlier settings. Either failure leaves its reason in why_.
        if (!ok_ || !Prepare()) {
            // When the host works in place the frame is already in `out`, and memcpy must not be
            // given overlapping buffers.
            if (in && in != out) std::memcpy(out, in, bytes);
            return Report(why_ + "; the frames pass through unchanged");
        }
        const overlay::ImageView frame{reinterpret_cast<uint8_t*>(out), width_, height_, width_ * 4, 4, false};
        // A null source stands for working in place: the pixels to blend over are in `out`
        // already.
        CopyWithPlan(in != out ? reinterpret_cast<const uint8_t*>(in) : nullptr, frame, plan_);
    }

private:
    // The picture, placement and opacity the parameters or the record name.
    void Resolve() {
        // Marked as applied before anything can fail, so bad settings are tried once per change
        // and not again for each frame.
        applied_ = changes_;
        // Each early return below leaves this false, and the frames pass through. The picture,
        // layer and plan stay as they were, so going back to the former settings costs no new
        // decoding.
        ok_ = false;
        std::string path, tried;
        overlay::PlacedRect at;
        int opacity = 100;
        const std::string recordFile = frei0r_plugin::GivenText(values_[kRecord].text);
        if (!recordFile.empty()) {
            overlay::PlateonRecord record;
            if (!ReadRecordFile(recordFile, record, why_)) return;
            const std::string stored = Utf8Path(overlay::PathText(record.path));
            if (stored.empty()) {
                why_ = "the record '" + recordFile + "' names no picture";
                return;
            }
            path = FindStoredFile(stored, FolderOf(recordFile), "", IsRegularFile, &tried);
            if (path.empty()) {
                why_ = "cannot find the record's picture '" + stored + "' (looked for " + tried + ")";
                return;
            }
            at = RecordPlacement(record.placement, width_, height_);
            // As the Windows module takes it: a stored opacity outside 0..100 is held there.
            opacity = std::clamp<int32_t>(record.opacity, 0, 100);
        } else {
            const std::string picture = frei0r_plugin::GivenText(values_[kPicture].text);
            if (picture.empty()) {
                why_ = "no picture given";
                return;
            }
            path = FindStoredFile(picture, "", "", IsRegularFile, &tried);
            if (path.empty()) {
                why_ = "cannot find the picture '" + picture + "' (looked for " + tried + ")";
                return;
            }
            // Checked before the conversions below, so a bad number is reported by the range test
            // first.
            if (!frei0r_plugin::InRange(kParams, values_.data(), kLeft, kRecord, why_)) return;
            if (!PlacementOf(values_[kLeft].number, values_[kTop].number, values_[kRight].number,
                             values_[kBottom].number, width_, height_, at, why_))
                return;
            // The fraction becomes a whole percentage, 0.5 giving 50, the same unit the record
            // stores.
            if (!PercentOf(values_[kOpacity].number, opacity)) {
                why_ = "the opacity must lie in 0..1";
                return;
            }
        }
        if (overlay::VisiblePart(at, width_, height_).Empty()) {
            why_ = at.Empty() ? "the record's placement is empty" : "the placement lies outside the frame";
            return;
        }
        // The kept picture goes by its path alone. A new path makes all three later stages stale;
        // the same path keeps the decoded pixels, even if the file has since been rewritten.
        if (path != picturePath_) {
            picturePath_ = path;
            pictureTried_ = false;
            layerValid_ = planValid_ = false;
        }
        // The layer is scaled for one placement, and the plan is made from the layer, so both go;
        // the decoded picture stays.
        if (!(at == at_)) {
            at_ = at;
            layerValid_ = planValid_ = false;
        }
        if (opacity != opacity_) {
            opacity_ = opacity;
            planValid_ = false;
        }
        ok_ = true;
    }

    // The picture decoded once per path, scaled once per placement, and its blend made once
    // per opacity: per frame only the blend runs.
    bool Prepare() {
        // Set before decoding, so a file that cannot be read is not opened again on each frame; a
        // different path clears the flag.
        if (!pictureTried_) {
            pictureTried_ = true;
            picture_ = Picture{};
            std::string why;
            pictureOk_ = DecodePicture(picturePath_, picture_, why);
            if (!pictureOk_) pictureWhy_ = "cannot read the picture '" + picturePath_ + "': " + why;
        }
        if (!pictureOk_) {
            // Put back from its own copy, since a later Resolve may have overwritten why_. With an
            // unreadable picture, an opacity of 2 reports the opacity; once it is corrected, the
            // picture's reason must show again.
            why_ = pictureWhy_;
            return false;
        }
        if (!layerValid_) {
            layer_ = overlay::ScaleArgb(picture_.View(), at_, width_, height_);
            layerValid_ = true;
            // A plan made from the former layer no longer fits the new one.
            planValid_ = false;
        }
        if (!planValid_) {
            // Copied to locals so the lambda captures plain values and not `this`. The byte order
            // is fixed into the plan here, and a later change of redFirst_ alone would not rebuild
            // it.
            const int opacity = opacity_;
            const bool redFirst = redFirst_;
            // The plan's bytes in the frame's order: each byte blends on its own, so red and
            // blue changing places gives the same bytes in the other places.
            plan_ = overlay::MakeBlendPlan(layer_, width_, height_, 4, [opacity, redFirst](uint32_t p) {
                // The top byte of an ARGB pixel is its own alpha: 0x80FF0000 gives 128, which is
                // combined with the opacity, so clear parts of the picture are weighed by both.
                overlay::BlendSource s =
                    overlay::SplitArgb(p, overlay::OpacityAlpha(static_cast<int>(p >> 24), opacity));
                if (redFirst) std::swap(s.red, s.blue);
                return s;
            });
            planValid_ = true;
        }
        return true;
    }

    // A start value the change count is not expected to hold, so the first frame resolves.
    unsigned long applied_ = ULONG_MAX;
    // Tells that the settings resolved, not that the picture could be read; pictureOk_ tells that.
    bool ok_ = false;
    std::string why_;

    std::string picturePath_;
    bool pictureTried_ = false, pictureOk_ = false;
    std::string pictureWhy_;
    // Kept at full size so a new placement scales from the original pixels and not from an already
    // scaled layer.
    Picture picture_;
    overlay::PlacedRect at_;
    // Outside 0..100, so the first resolved opacity always counts as a change.
    int opacity_ = -1;
    // A valid plan implies a valid layer: wherever layerValid_ is cleared, planValid_ must be
    // cleared too.
    bool layerValid_ = false, planValid_ = false;
    overlay::LayerPixels layer_;
    overlay::BlendPlan plan_;
};

}  // namespace

}  // namespace frei0r_filters

// Stands outside the namespaces, hence the full names; the unnamed namespace's members can still
// be reached because this is the same source file.
NODERA_FREI0R_PLUGIN(frei0r_filters::PlateonFilter, frei0r_filters::kSpec)
