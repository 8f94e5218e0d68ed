#include "ScaledPicture.h"

#include <algorithm>

#include "Resample.h"

namespace plateon {

namespace {

// Whether GDI+ scales the placement: width x height within kGdiPlusScaledPixels or four
// frames, worked out without overflow.
bool GdiPlusScales(const overlay::PlacedRect& at, int frameWidth, int frameHeight) {
    const int64_t limit = std::min(overlay::kMaxLayerPixels,
                                   std::max(kGdiPlusScaledPixels, 4 * int64_t{frameWidth} * std::max(frameHeight, 0)));
    return !at.Empty() && at.width <= limit && at.height <= limit / at.width;
}

}  // namespace

ScaledPicture::ScaledPicture(const overlay::Bitmap* picture, const overlay::PlacedRect& at, int frameWidth,
                             int frameHeight)
    : at_(at), frameWidth_(frameWidth), frameHeight_(frameHeight) {
    if (!picture || !*picture) {
        nothing_ = true;
        return;
    }
    const overlay::FrameRect seen = overlay::VisiblePart(at, frameWidth, frameHeight);
    if (seen.Empty()) return;
    if (GdiPlusScales(at, frameWidth, frameHeight)) {
        // Both sides fit in int here. GDI+ clips the drawing to the bitmap, and the pixels it
        // does draw are those of the whole placement's bitmap.
        const int w = static_cast<int>(seen.x + seen.width - at.x), h = static_cast<int>(seen.y + seen.height - at.y);
        bitmap_ = overlay::NewLayer(w, h);
        if (*bitmap_) {
            overlay::Graphics g(*bitmap_);
            g.DrawImage(*picture, 0, 0, static_cast<int>(at.width), static_cast<int>(at.height));
            scaledPixels_ = at.width * at.height;
            if (g.status() == Gdiplus::Ok) {
                whole_ = w == at.width && h == at.height;
                return;
            }
        }
        bitmap_.reset();  // GDI+ could not scale it (memory): the portable scaler can
    }
    const overlay::LayerPixels source = overlay::ReadPixels(*picture, {0, 0, picture->Width(), picture->Height()});
    if (source.argb.empty()) return;
    const overlay::Rows32 rows{reinterpret_cast<const uint8_t*>(source.argb.data()), source.area.width,
                               source.area.height, source.area.width * 4};
    scaledPixels_ += int64_t{seen.width} * seen.height;
    pixels_ = overlay::TrimTransparent(overlay::ScaleArgb(rows, at, frameWidth, frameHeight));
}

bool ScaledPicture::Serves(const overlay::PlacedRect& at, int frameWidth, int frameHeight) const {
    if (nothing_ || (at == at_ && frameWidth == frameWidth_ && frameHeight == frameHeight_)) return true;
    return bitmap_ && whole_ && GdiPlusScales(at, frameWidth, frameHeight);
}

overlay::LayerPixels ScaledPicture::Place(const overlay::PlacedRect& at, int frameWidth, int frameHeight) const {
    const overlay::FrameRect seen = overlay::VisiblePart(at, frameWidth, frameHeight);
    if (nothing_ || seen.Empty()) return {};
    if (!bitmap_) return pixels_;
    if (at == at_ && frameWidth == frameWidth_ && frameHeight == frameHeight_) {
        // A same-size copy of the visible part, into a layer of that part alone.
        overlay::BitmapPtr layer = overlay::NewLayer(seen.width, seen.height);
        {
            overlay::Graphics g(*layer);
            g.DrawImage(*bitmap_, static_cast<int>(at.x - seen.x), static_cast<int>(at.y - seen.y), bitmap_->Width(),
                        bitmap_->Height());
        }
        overlay::LayerPixels pixels = overlay::ReadPixels(*layer, {0, 0, seen.width, seen.height});
        pixels.area.x += seen.x;
        pixels.area.y += seen.y;
        return overlay::TrimTransparent(std::move(pixels));
    }
    // The whole placement drawn stretched to a new placement in a frame of another size.
    overlay::BitmapPtr layer = overlay::NewLayer(frameWidth, frameHeight);
    {
        overlay::Graphics g(*layer);
        g.DrawImage(*bitmap_, static_cast<int>(at.x), static_cast<int>(at.y), static_cast<int>(at.width),
                    static_cast<int>(at.height));
    }
    return overlay::TrimTransparent(overlay::ReadPixels(*layer, {0, 0, frameWidth, frameHeight}));
}

}  // namespace plateon
