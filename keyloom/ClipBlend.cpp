#include "ClipBlend.h"

#include <vector>

#include "BlendPlan.h"
#include "KeyLanes.h"
#include "Resample.h"

namespace keyloom {

namespace {

template <int Bpp>
void BlendRows(const overlay::ImageView& out, overlay::Rows24Scaler& scaler, const KeyRule& rule) {
    // The clip is scaled straight into the placement's part of the frame, one row at a
    // time, and each row keyed and blended while it is at hand. Pixels outside the widened
    // key box keep their own lanes, found in vector steps; the rule works out the rest.
    const overlay::FrameRect area = scaler.Area();
    std::vector<uint32_t> row(static_cast<size_t>(area.width));
    const size_t lanes = static_cast<size_t>(area.width) * Bpp + 16;
    std::vector<uint8_t> alpha(lanes), colour(lanes), inside(static_cast<size_t>(area.width + 7) / 8);
    uint8_t lo[3], hi[3];
    rule.WidenedBox(lo, hi);
    const KeyBox box = KeyBox::Of(rule.keySet(), lo, hi);
    const KeyLaneKernels& kernels = ActiveKeyLaneKernels();
    for (int y = area.y; y < area.y + area.height; ++y) {
        scaler.Row(y, row.data());
        kernels.lanes(row.data(), area.width, Bpp, box, alpha.data(), colour.data(), inside.data());
        // Neighbours of one colour are common (a backdrop, flat areas): they share a result.
        uint32_t last = 0;  // never a scaled pixel, which is opaque
        KeyedPixel k{};
        for (size_t g = 0; g < inside.size(); ++g) {
            for (unsigned bits = inside[g]; bits != 0; bits &= bits - 1) {
                const size_t i = g * 8 + static_cast<size_t>(__builtin_ctz(bits));
                const uint32_t p = row[i];
                if (p != last) {
                    k = rule.Apply(static_cast<uint8_t>(p >> 24), static_cast<uint8_t>(p >> 16),
                                   static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p));
                    last = p;
                }
                uint8_t* a = &alpha[i * Bpp];
                uint8_t* c = &colour[i * Bpp];
                a[0] = a[1] = a[2] = k.alpha;
                c[0] = k.blue, c[1] = k.green, c[2] = k.red;
            }
        }
        overlay::BlendRun(out.Row(y) + static_cast<size_t>(area.x) * Bpp, alpha.data(), colour.data(),
                          static_cast<size_t>(area.width) * Bpp);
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
