// Plateon's picture scaled to its placement, as much of it as the frame can show.
#pragma once

#include "GdiPlusObjects.h"
#include "PixelRules.h"

namespace plateon {

// A placement of up to kMaxLayerPixels is scaled by GDI+ from its top-left corner as far as
// the frame's right and bottom edges: the pixels every render of such a placement has always
// given, without the part past those edges. A larger placement, which no bitmap could hold,
// is scaled by the portable bilinear scaler for the frame's part alone.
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

private:
    overlay::PlacedRect at_;
    int frameWidth_ = 0, frameHeight_ = 0;
    bool nothing_ = false;         // no picture: nothing to draw anywhere
    overlay::BitmapPtr bitmap_;    // the GDI+ scaling: placement pixels from its top-left corner
    bool whole_ = false;           // bitmap_ holds the whole placement
    overlay::LayerPixels pixels_;  // the portable scaling: the visible part in frame pixels
};

}  // namespace plateon
