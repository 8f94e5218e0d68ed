// Plateon: a still picture laid over the video with an opacity.
#pragma once

#include "BlendPlan.h"
#include "EffectObject.h"
#include "OverlayRecord.h"

namespace plateon {

extern const overlay::EffectIdentity kIdentity;

class PlateonEffect final : public overlay::EffectObject {
public:
    PlateonEffect();
    const overlay::PlateonRecord& record() const { return record_; }

private:
    void ResetToDefaults() override;
    void RenderOverlay(const overlay::ImageView& out, RTFx::IParameterSet* parameters, RTFx::IPosition*) override;
    // The picture at the placement, drawn into a layer of the frame's size.
    const overlay::LayerPixels& PlacedPicture(int frameWidth, int frameHeight, const overlay::FrameRect& at);

    overlay::PlateonRecord record_;
    // The picture scaled to the placement in frame pixels; kept while path and placement stay.
    overlay::BitmapPtr renderCache_;
    // What drawing the cache into a frame-sized layer gives: it depends only on the cache,
    // the frame size and the placement, so it is kept with them and blended every frame.
    struct PlacedLayer {
        bool valid = false;
        int frameWidth = 0, frameHeight = 0;
        overlay::FrameRect at;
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
