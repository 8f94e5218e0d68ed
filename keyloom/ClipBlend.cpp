#include "ClipBlend.h"

#include <vector>

#include "BlendPlan.h"
#include "Resample.h"

namespace keyloom {

void BlendKeyedClip(const overlay::ImageView& out, const ClipFrame& clip, const overlay::FrameRect& placement,
                    const KeyRule& rule) {
    if (!out.Valid()) return;
    // The clip is scaled straight into the placement's part of the frame, one row at a
    // time, and each row keyed and blended while it is at hand.
    overlay::Rows24Scaler scaler({clip.rows.data(), clip.width, clip.height, clip.stride}, placement, out.width,
                                 out.height);
    const overlay::FrameRect area = scaler.Area();
    if (area.Empty()) return;
    std::vector<uint32_t> row(static_cast<size_t>(area.width));
    overlay::RowBlender blend(out.bytesPerPixel, area.width);
    for (int y = area.y; y < area.y + area.height; ++y) {
        scaler.Row(y, row.data());
        // Neighbours of one colour are common (a backdrop, flat areas): they share a result.
        uint32_t last = 0;  // never a scaled pixel, which is opaque
        overlay::BlendSource keyed{};
        for (int i = 0; i < area.width; ++i) {
            const uint32_t p = row[i];
            if (p != last) {
                const KeyedPixel k = rule.Apply(static_cast<uint8_t>(p >> 24), static_cast<uint8_t>(p >> 16),
                                                static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p));
                keyed = overlay::BlendSource{k.alpha, k.red, k.green, k.blue};
                last = p;
            }
            blend.Set(i, keyed);
        }
        blend.Blend(out.Row(y) + static_cast<size_t>(area.x) * out.bytesPerPixel, area.width);
    }
}

}  // namespace keyloom
