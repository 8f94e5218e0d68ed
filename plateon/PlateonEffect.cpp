/*
 * Lays a still picture over each frame in three kept stages: scaling the file, placing it in the
 * frame, and building a blend for one opacity. RenderOverlay takes in the stored record, drops
 * what its changes make stale, rebuilds what is missing and applies the plan. Later stages depend
 * on earlier ones, so replacing the scaled picture must clear the placed layer, and placing anew
 * clears the blend.
 */
#include "PlateonEffect.h"

#include <algorithm>

#include "LayerBlend.h"

namespace plateon {

const overlay::EffectIdentity kIdentity = {
    L"Plateon",
    RTFx::EffectId_Plateon,
    "<RTFx-Certificate>C04E9606-3973-4612-A2C6-272F60605330</RTFx-Certificate>",
};

PlateonEffect::PlateonEffect() : EffectObject(kIdentity, &record_, sizeof record_) {}

void PlateonEffect::ResetToDefaults() {
    record_ = overlay::PlateonRecord{};
    renderCache_.reset();
    placed_ = PlacedLayer{};
    prepared_ = PreparedBlend{};
}

const overlay::LayerPixels& PlateonEffect::PlacedPicture(int frameWidth, int frameHeight,
                                                         const overlay::PlacedRect& at) {
    if (placed_.valid && placed_.frameWidth == frameWidth && placed_.frameHeight == frameHeight && placed_.at == at)
        return placed_.pixels;
    placed_ = PlacedLayer{};
    // The blend plan was built from the old pixels, so it cannot outlive them.
    prepared_ = PreparedBlend{};
    placed_.pixels = renderCache_->Place(at, frameWidth, frameHeight);
    placed_.frameWidth = frameWidth;
    placed_.frameHeight = frameHeight;
    placed_.at = at;
    placed_.valid = true;
    return placed_.pixels;
}

void PlateonEffect::RenderOverlay(const overlay::ImageView& out, RTFx::IParameterSet* parameters, RTFx::IPosition*) {
    overlay::PlateonRecord stored = record_;
    ReadStoredRecord(parameters, &stored);
    // Opacity is left out on purpose: it affects only the blend plan, so changing it needs no
    // decoding or scaling.
    const bool changed = !overlay::SamePath(stored.path, record_.path) || stored.placement != record_.placement;
    record_ = stored;

    // Any stored numbers map to edges inside 64 bits; only their part in the frame is scaled.
    const overlay::PlacedRect at = overlay::MapPlacementWide(record_.placement, out.width, out.height, previewScale_);
    if (changed || (renderCache_ && !renderCache_->Serves(at, out.width, out.height))) {
        renderCache_.reset();
        placed_ = PlacedLayer{};
    }
    if (!renderCache_) {
        const std::u16string path = overlay::PathText(record_.path);
        if (path.empty()) return;
        overlay::BitmapPtr decoded = overlay::FromFile(reinterpret_cast<const wchar_t*>(path.c_str()));
        // A picture that failed to decode still yields a cache object, which then serves every
        // placement. The file is therefore not tried again on each frame, only after the path or
        // placement changes.
        renderCache_ = std::make_unique<ScaledPicture>(decoded.get(), at, out.width, out.height);
        placed_ = PlacedLayer{};
    }

    const overlay::LayerPixels& picture = PlacedPicture(out.width, out.height, at);
    if (picture.argb.empty()) return;
    // Opacity outside 0..100 in a stored record would push alpha past 255.
    const int opacity = std::clamp<int32_t>(record_.opacity, 0, 100);
    // Frame size needs no test here, since a new size makes PlacedPicture clear prepared_.
    if (!prepared_.valid || prepared_.opacity != opacity || prepared_.plan.bytesPerPixel != out.bytesPerPixel) {
        prepared_.plan =
            overlay::MakeBlendPlan(picture, out.width, out.height, out.bytesPerPixel, [opacity](uint32_t p) {
                return overlay::SplitArgb(p, overlay::OpacityAlpha(static_cast<int>(p >> 24), opacity));
            });
        prepared_.opacity = opacity;
        prepared_.valid = true;
    }
    overlay::ApplyBlendPlan(out, prepared_.plan);
}

}  // namespace plateon
