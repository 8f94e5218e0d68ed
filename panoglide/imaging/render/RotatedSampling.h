// What the rotated sampler's row kernels share: one target row as a line over the source,
// where the source pixels are, and the usable area. Plain structures only: the AVX2 kernel
// includes this header, and no inline function of it may be kept in an AVX2 copy.
#pragma once

#include <cstddef>
#include <cstdint>

struct SamplePoint {
    double x, y;
};

// One target row as the sampler walks it: the line between two source points.
struct RowLine {
    uint8_t* out;
    SamplePoint left;
    double stepX, stepY;
    double hx;
};

// Where the source pixels are, without a call per pixel (that call cost more than the
// sampling at the usual sizes).
struct SourceRows {
    const uint8_t* bottom;
    size_t stride;
    int width, height;
};

// What the sampler needs of one row beyond its line: the usable area and the neighbours.
struct RowLimits {
    double hx, hy, maxX, maxY;
    int nx;        // bytes to the neighbour across
    size_t below;  // bytes to the neighbour up
};

// A position outside the usable area (too near an edge for the neighbours): inside the
// picture it is sampled with the neighbours beyond the edge taken at the edge, elsewhere it
// is the outside colour.
void SampleEdgePixel(uint8_t* out, const SourceRows& source, const RowLimits& limits, int bytesPerPixel, double sx,
                     double sy, bool filtered);

// The sampler's columns from the pixel this many columns ahead are asked for early: a turned
// row reads them in no order the processor's own prefetching can follow.
constexpr int kPrefetchAhead = 64;

// Columns [from, to) of one filtered row with AVX2: the four bytes of a pixel as four
// doubles, each operation of the scalar sampler once for all four, in its order.
void SampleFilteredRowAvx2(const RowLine& line, const SourceRows& source, const RowLimits& limits, int bytesPerPixel,
                           int from, int to);
