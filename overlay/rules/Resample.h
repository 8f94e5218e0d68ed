// Bilinear scaling of pictures straight into a placement of the frame. Only the part of the
// placement inside the frame is worked out, so a placement of any size costs no more than
// the frame.
//
// Sampling is pixel-centre aligned: destination pixel u of a placement d pixels wide reads
// the source at (u + 0.5) * s / d - 0.5, held to the source's edges. A same-size copy is
// therefore exact, and so is any area of one flat colour at any scale.
#pragma once

#include <cstdint>
#include <vector>

#include "LayerBlend.h"

namespace overlay {

// Top-down rows of blue, green, red bytes, `stride` bytes apart.
struct Rows24 {
    const uint8_t* rows = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
    bool Valid() const { return rows != nullptr && width > 0 && height > 0 && stride >= width * 3; }
};

// Top-down 32-bit ARGB pixels (alpha in the top byte, not premultiplied), `stride` bytes apart.
struct Rows32 {
    const uint8_t* rows = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
    bool Valid() const { return rows != nullptr && width > 0 && height > 0 && stride >= width * 4; }
};

// Sources up to this many pixels a side; placements with edges within +-kPlacedEdgeLimit.
constexpr int kMaxScaledSide = 32767;

class Rows24Scaler {
public:
    // `source` drawn at `placement`, clipped to a frameWidth x frameHeight frame.
    Rows24Scaler(const Rows24& source, const PlacedRect& placement, int frameWidth, int frameHeight);

    // The frame pixels the scaled source covers; empty when it misses the frame.
    const FrameRect& Area() const { return area_; }

    // Frame row `y` of the area (Area().y <= y < Area().y + Area().height) as Area().width
    // opaque ARGB pixels. Rows in increasing order reuse the source rows they share.
    void Row(int y, uint32_t* argb);

    // Where destination pixel u of a placement dst pixels long samples a source of src pixels.
    struct Tap {
        int offset;  // first of the two source samples
        int next;    // distance to the second sample (0 at the edge)
        int weight;  // of the second sample, 0..255
    };
    static Tap TapAt(int64_t u, int64_t dst, int src);

private:
    // Source row `r` scaled across the area's columns into `out` (four lanes a pixel).
    void ScaleAcross(int r, uint16_t* out);

    Rows24 source_;
    PlacedRect placement_;
    FrameRect area_;
    std::vector<int> firstColumn_;         // per area column: its first lane in wide_
    std::vector<uint16_t> columnWeights_;  // per area column: 4 x (256 - w), 4 x w
    std::vector<uint16_t> wide_;           // one source row, four lanes a pixel and a spare pixel
    std::vector<uint16_t> rows_[2];        // the two source rows of the current output row, scaled across
    int rowOf_[2] = {-1, -1};
};

// The whole area at once, for callers that want a layer; empty when the area would hold more
// than kMaxLayerPixels.
LayerPixels ScaleRows24(const Rows24& source, const PlacedRect& placement, int frameWidth, int frameHeight);

// An ARGB picture scaled the same way, the part inside the frame as a layer. Colours are
// weighed by their alpha, so a transparent pixel lends none of its colour to its neighbours.
// Empty when nothing is visible or the area would hold more than kMaxLayerPixels.
LayerPixels ScaleArgb(const Rows32& source, const PlacedRect& placement, int frameWidth, int frameHeight);

}  // namespace overlay
