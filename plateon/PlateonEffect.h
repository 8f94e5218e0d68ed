// Plateon: a still picture laid over the video with an opacity.
#pragma once

#include <memory>

#include "BlendPlan.h"
#include "EffectObject.h"
#include "OverlayRecord.h"
#include "ScaledPicture.h"

namespace plateon {

extern const overlay::EffectIdentity kIdentity;

class PlateonEffect final : public overlay::EffectObject {
public:
    PlateonEffect();
    const overlay::PlateonRecord& record() const { return record_; }
    overlay::PlateonRecord& record() { return record_; }

private:
    void ResetToDefaults() override;
    void RenderOverlay(const overlay::ImageView& out, RTFx::IParameterSet* parameters, RTFx::IPosition*) override;
    // The picture's pixels at the placement in the frame.
    const overlay::LayerPixels& PlacedPicture(int frameWidth, int frameHeight, const overlay::PlacedRect& at);

    BOOL RunSettingsWindow(RTFx::IParameterSet* parameters, RTFx::IServices* services,
                           RTFx::ICustomUICallback* callback) override;

    overlay::PlateonRecord record_;
    // The picture scaled to the placement in frame pixels; kept while path and placement stay
    // and it serves the frame size.
    std::unique_ptr<ScaledPicture> renderCache_;
    // What placing the cache in the frame gives: it depends only on the cache, the frame size
    // and the placement, so it is kept with them and blended every frame.
    struct PlacedLayer {
        bool valid = false;
        int frameWidth = 0, frameHeight = 0;
        overlay::PlacedRect at;
        overlay::LayerPixels pixels;
    } placed_;
    // The placed picture's blend at one opacity, for frames of one pixel width.
    struct PreparedBlend {
        bool valid = false;
        int opacity = -1;
        overlay::BlendPlan plan;
    } prepared_;
};

}  // namespace plateon
