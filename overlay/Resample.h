// Bilinear scaling of 24-bit rows straight into a placement of the frame, for overlays
// that change every frame. Only the part of the placement inside the frame is worked out.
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

class Rows24Scaler {
public:
    // `source` drawn at `placement`, clipped to a frameWidth x frameHeight frame.
    Rows24Scaler(const Rows24& source, const FrameRect& placement, int frameWidth, int frameHeight);

    // The frame pixels the scaled source covers; empty when it misses the frame.
    const FrameRect& Area() const { return area_; }

    // Frame row `y` of the area (Area().y <= y < Area().y + Area().height) as Area().width
    // opaque ARGB pixels. Rows in increasing order reuse the source rows they share.
    void Row(int y, uint32_t* argb);

private:
    struct Tap {
        int offset;  // first of the two source samples
        int next;    // distance to the second sample (0 at the edge)
        int weight;  // of the second sample, 0..255
    };
    static Tap TapAt(long long u, long long dst, int src);
    // Source row `r` scaled across the area's columns into `out` (four lanes a pixel).
    void ScaleAcross(int r, uint16_t* out);

    Rows24 source_;
    FrameRect placement_;
    FrameRect area_;
    std::vector<int> firstColumn_;         // per area column: its first lane in wide_
    std::vector<uint16_t> columnWeights_;  // per area column: 4 x (256 - w), 4 x w
    std::vector<uint16_t> wide_;           // one source row, four lanes a pixel and a spare pixel
    std::vector<uint16_t> rows_[2];        // the two source rows of the current output row, scaled across
    int rowOf_[2] = {-1, -1};
};

// The whole area at once, for callers that want a layer.
LayerPixels ScaleRows24(const Rows24& source, const FrameRect& placement, int frameWidth, int frameHeight);

}  // namespace overlay
