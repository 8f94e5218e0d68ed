// Plateon's picture scaled to its placement, as much of it as the frame can show.
#pragma once

#include "GdiPlusObjects.h"
#include "PixelRules.h"

namespace plateon {

// A placement of up to kGdiPlusScaledPixels (or four frames, if more) is scaled by GDI+ from
// its top-left corner as far as the frame's right and bottom edges: the pixels every render
// of such a placement has always given, without the part past those edges. GDI+ works out
// every pixel of the placement it draws, visible or not, so a larger placement is scaled by
// the portable bilinear scaler for the frame's part alone.
constexpr int64_t kGdiPlusScaledPixels = int64_t{1} << 22;

class ScaledPicture {
public:
    // `picture` may be null or undecoded: then nothing is drawn.
    ScaledPicture(const overlay::Bitmap* picture, const overlay::PlacedRect& at, int frameWidth, int frameHeight);
    ScaledPicture(const ScaledPicture&) = delete;
    ScaledPicture& operator=(const ScaledPicture&) = delete;

    // Whether it can be placed at `at` in a frame of that size without scaling the file again:
    // where it was made for, or anywhere when it holds the whole placement (it is then drawn
    // stretched, as a picture kept over a change of frame size always was).
    bool Serves(const overlay::PlacedRect& at, int frameWidth, int frameHeight) const;
    // The picture's pixels in the frame, trimmed of transparent edges; empty when none show.
    overlay::LayerPixels Place(const overlay::PlacedRect& at, int frameWidth, int frameHeight) const;
    // The pixels the scaling worked out: the whole placement for GDI+, the visible part for
    // the portable scaler.
    int64_t ScaledPixels() const { return scaledPixels_; }

private:
    overlay::PlacedRect at_;
    int frameWidth_ = 0, frameHeight_ = 0;
    int64_t scaledPixels_ = 0;
    bool nothing_ = false;         // no picture: nothing to draw anywhere
    overlay::BitmapPtr bitmap_;    // the GDI+ scaling: placement pixels from its top-left corner
    bool whole_ = false;           // bitmap_ holds the whole placement
    overlay::LayerPixels pixels_;  // the portable scaling: the visible part in frame pixels
};

}  // namespace plateon
