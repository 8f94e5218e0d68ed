// RenderRotated: windows turned in the picture plane or tilted into a trapezoid. Each target
// row is a straight line between two source points; each pixel is sampled bilinearly from
// four source pixels half a sampling step apart (at least one pixel), which also averages
// away aliasing when the window shrinks the picture, or taken from the nearest pixel.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "Renderers.h"
#include "RenderRows.h"

namespace {

// The constants the show has always used for 1/90 and for degrees to radians.
constexpr double kOneNinetieth = 0.0111111;
constexpr double kRadiansPerDegree = 0.0174532;

struct Point {
    double x, y;
};

struct Rotation {
    double cx, cy, cosA, sinA;
    Point Apply(Point p) const {
        const double ox = p.x - cx, oy = p.y - cy;
        return {cx + cosA * ox + sinA * oy, cy - sinA * ox + cosA * oy};
    }
};

// Neighbour distance: half the sampling step, at least one pixel.
double NeighbourDistance(double step) {
    return std::fmax(1.0, std::fabs(static_cast<double>(TruncSaturated(0.5 * step))));
}

// One target row as the sampler walks it: the line between two source points.
struct RowLine {
    uint8_t* out;
    Point left;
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

template <int Bpp>
void SampleRow(const RowLine& line, const SourceRows& source, double hy, bool filtered, int width) {
    const double hx = line.hx;
    const double maxX = source.width - hx - 1, maxY = source.height - hy - 1;
    // Only usable positions read the neighbours, and those need hx below the width.
    const int nx = hx < source.width ? static_cast<int>(hx) * Bpp : 0;
    // Likewise hy: a larger one leaves no usable position.
    const size_t below = hy < source.height ? static_cast<size_t>(hy) * source.stride : 0;
    uint8_t* out = line.out;
    for (int j = 0; j < width; ++j, out += 4) {
        const double sx = line.left.x + j * line.stepX;
        const double sy = line.left.y + j * line.stepY;
        if (!(sx >= hx && sx <= maxX && sy >= hy && sy <= maxY)) {
            out[0] = out[1] = out[2] = kOutsideGrey;
            out[3] = Bpp == 4 ? 0 : 255;
            continue;
        }
        const int ix = static_cast<int>(sx), iy = static_cast<int>(sy);
        const uint8_t* a = source.bottom + static_cast<size_t>(iy) * source.stride + ix * Bpp;
        if (!filtered) {
            out[0] = a[0];
            out[1] = a[1];
            out[2] = a[2];
            out[3] = Bpp == 4 ? a[3] : 255;
            continue;
        }
        const uint8_t* c = a + below;
        const double fx = sx - ix, fy = sy - iy;
        for (int k = 0; k < Bpp; ++k) {
            const double top = a[k] + fx * (a[nx + k] - a[k]);
            const double bottom = c[k] + fx * (c[nx + k] - c[k]);
            out[k] = static_cast<uint8_t>(static_cast<int>(top + fy * (bottom - top)));
        }
        if (Bpp == 3) {
            out[3] = 255;
        }
    }
}

}  // namespace

bool RenderRotated(const CDib& picture, CDib* target, const ViewWindow& window, int part, int quality, int fieldCode,
                   const RenderSettings& settings) {
    if (!RenderablePair(picture, target)) {
        return false;
    }
    const double x0 = window.x0, y0 = window.y0, w = window.w, h = window.h;
    const float rotZ = window.rotZ, rotX = window.rotX, rotY = window.rotY;
    const int width = target->Width(), height = target->Height();
    const bool filtered = quality >= 50;
    const bool deep = picture.BitCount() == 32;

    // The trapezoid: a positive rotY narrows the top edge and widens the bottom one, a
    // positive rotX shortens the left edge and lengthens the right one.
    const double dx = rotY * kOneNinetieth * w * 0.25;
    const double dy = rotX * kOneNinetieth * h * 0.25;
    const double angle = rotZ * kRadiansPerDegree;
    const Rotation turn{x0 + 0.5 * w, y0 + 0.5 * h, std::cos(angle), std::sin(angle)};

    const RenderRows rows = RowsOfPart(height, part, fieldCode, settings.upperHalfRowLater);
    const double base = y0 + rows.shift * h / height;
    const double leftRise = (h - 2 * dy) / height, rightRise = (h + 2 * dy) / height;
    const double hy = NeighbourDistance((h - 2 * dy) / height);
    const SourceRows source{picture.RowPtr(0), static_cast<size_t>(picture.RowBytes()), picture.Width(),
                            picture.Height()};
    for (int r = rows.first; r < rows.limit; r += rows.step) {
        if (r < 0) {
            continue;
        }
        // From the row number, not accumulated, so that both threads place their rows alike.
        const double leftX = x0 - dx + 2 * dx * r / height;
        const double rowWidth = w + 2 * dx - 4 * dx * r / height;
        const Point left = turn.Apply({leftX, base + dy + r * leftRise});
        const Point right = turn.Apply({leftX + rowWidth, base - dy + r * rightRise});
        const RowLine line{target->RowPtr(r), left, (right.x - left.x) / width, (right.y - left.y) / width,
                           NeighbourDistance(rowWidth / width)};
        if (deep) {
            SampleRow<4>(line, source, hy, filtered, width);
        } else {
            SampleRow<3>(line, source, hy, filtered, width);
        }
    }
    return true;
}
