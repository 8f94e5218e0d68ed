#include "ClipBlend.h"

#include <vector>

#include "BlendPlan.h"
#include "Resample.h"

namespace keyloom {

namespace {

template <int Bpp>
void BlendRows(const overlay::ImageView& out, overlay::Rows24Scaler& scaler, const KeyRule& rule) {
    // The clip is scaled straight into the placement's part of the frame, one row at a
    // time, and each row keyed and blended while it is at hand.
    const overlay::FrameRect area = scaler.Area();
    std::vector<uint32_t> row(static_cast<size_t>(area.width));
    overlay::RowBlender blend(Bpp, area.width);
    for (int y = area.y; y < area.y + area.height; ++y) {
        scaler.Row(y, row.data());
        // Neighbours of one colour are common (a backdrop, flat areas): they share a result.
        uint32_t last = 0;  // never a scaled pixel, which is opaque
        overlay::RowBlender::Lanes lanes;
        for (int i = 0; i < area.width; ++i) {
            const uint32_t p = row[i];
            if (p != last) {
                const KeyedPixel k = rule.Apply(static_cast<uint8_t>(p >> 24), static_cast<uint8_t>(p >> 16),
                                                static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p));
                lanes = overlay::RowBlender::LanesOf({k.alpha, k.red, k.green, k.blue});
                last = p;
            }
            blend.Set<Bpp>(i, lanes);
        }
        blend.Blend(out.Row(y) + static_cast<size_t>(area.x) * Bpp, area.width);
    }
}

}  // namespace

void BlendKeyedClip(const overlay::ImageView& out, const ClipFrame& clip, const overlay::PlacedRect& placement,
                    const KeyRule& rule) {
    if (!out.Valid()) return;
    overlay::Rows24Scaler scaler({clip.rows.data(), clip.width, clip.height, clip.stride}, placement, out.width,
                                 out.height);
    if (scaler.Area().Empty()) return;
    if (out.bytesPerPixel == 4)
        BlendRows<4>(out, scaler, rule);
    else
        BlendRows<3>(out, scaler, rule);
}

}  // namespace keyloom
