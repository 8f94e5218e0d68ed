#include "ClipBlend.h"

#include <vector>

#include "BlendPlan.h"
#include "Resample.h"

namespace keyloom {

namespace {

// A clip as large as its placement, read straight from its rows: the scaler's same-size copy
// gives these pixels exactly, so the scale is skipped.
class SameSizeRows {
public:
    SameSizeRows(const ClipFrame& clip, const overlay::PlacedRect& placement, int frameWidth, int frameHeight)
        : clip_(clip), placement_(placement), area_(overlay::VisiblePart(placement, frameWidth, frameHeight)) {}
    const overlay::FrameRect& Area() const { return area_; }
    // Frame row `y` of the area as opaque ARGB pixels.
    void Row(int y, uint32_t* argb) const {
        const uint8_t* s = clip_.Pixel(static_cast<int>(area_.x - placement_.x), static_cast<int>(y - placement_.y));
        for (int i = 0; i < area_.width; ++i, s += 3)
            argb[i] = 0xFF000000u | static_cast<uint32_t>(s[2]) << 16 | static_cast<uint32_t>(s[1]) << 8 | s[0];
    }

private:
    const ClipFrame& clip_;
    overlay::PlacedRect placement_;
    overlay::FrameRect area_;
};

// RedFirst: the frame's bytes run red, green, blue (hosts that work in RGBA); the clip's
// rows and the key rule stay blue first, and only the blended lanes change places.
template <int Bpp, bool RedFirst, class Source>
void BlendRows(const overlay::ImageView& out, Source& source, const KeyRule& rule) {
    // The clip is scaled straight into the placement's part of the frame, one row at a
    // time, and each row keyed and blended while it is at hand.
    const overlay::FrameRect area = source.Area();
    std::vector<uint32_t> row(static_cast<size_t>(area.width));
    overlay::RowBlender blend(Bpp, area.width);
    for (int y = area.y; y < area.y + area.height; ++y) {
        source.Row(y, row.data());
        // Neighbours of one colour are common (a backdrop, flat areas): they share a result.
        uint32_t last = 0;  // never a scaled pixel, which is opaque
        overlay::RowBlender::Lanes lanes;
        for (int i = 0; i < area.width; ++i) {
            const uint32_t p = row[i];
            if (p != last) {
                const KeyedPixel k = rule.Apply(static_cast<uint8_t>(p >> 24), static_cast<uint8_t>(p >> 16),
                                                static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p));
                lanes = RedFirst ? overlay::RowBlender::LanesOf({k.alpha, k.blue, k.green, k.red})
                                 : overlay::RowBlender::LanesOf({k.alpha, k.red, k.green, k.blue});
                last = p;
            }
            blend.Set<Bpp>(i, lanes);
        }
        blend.Blend(out.Row(y) + static_cast<size_t>(area.x) * Bpp, area.width);
    }
}

template <class Source>
void BlendFrom(const overlay::ImageView& out, Source& source, const KeyRule& rule, ChannelOrder order) {
    if (source.Area().Empty()) return;
    const bool redFirst = order == ChannelOrder::RedFirst;
    if (out.bytesPerPixel == 4)
        redFirst ? BlendRows<4, true>(out, source, rule) : BlendRows<4, false>(out, source, rule);
    else
        redFirst ? BlendRows<3, true>(out, source, rule) : BlendRows<3, false>(out, source, rule);
}

}  // namespace

void BlendKeyedClip(const overlay::ImageView& out, const ClipFrame& clip, const overlay::PlacedRect& placement,
                    const KeyRule& rule, ChannelOrder order) {
    if (!out.Valid() || clip.width <= 0 || clip.height <= 0) return;
    const bool whole =
        clip.stride >= clip.width * 3 && clip.rows.size() >= static_cast<size_t>(clip.stride) * clip.height;
    if (whole && placement.width == clip.width && placement.height == clip.height) {
        SameSizeRows rows(clip, placement, out.width, out.height);
        return BlendFrom(out, rows, rule, order);
    }
    overlay::Rows24Scaler scaler({clip.rows.data(), clip.width, clip.height, clip.stride}, placement, out.width,
                                 out.height);
    BlendFrom(out, scaler, rule, order);
}

}  // namespace keyloom
