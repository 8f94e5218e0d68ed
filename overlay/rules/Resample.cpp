#include "Resample.h"

#include <algorithm>
#include <utility>

#include "ResampleKernels.h"

namespace overlay {

namespace {

// The passes in plain code, for builds without SSE2.
void PlainWiden(const uint8_t* row, int width, uint16_t* wide) {
    for (int x = 0; x < width; ++x) {
        wide[4 * x] = row[3 * x];
        wide[4 * x + 1] = row[3 * x + 1];
        wide[4 * x + 2] = row[3 * x + 2];
        wide[4 * x + 3] = 255;
    }
}

void PlainAcross(const uint16_t* wide, const int* first, const uint16_t* weights, int columns, uint16_t* out) {
    for (int i = 0; i < columns; ++i, out += 4, weights += 8) {
        const uint16_t* p = wide + first[i];
        for (int k = 0; k < 4; ++k)
            out[k] = static_cast<uint16_t>((p[k] * weights[k] + p[k + 4] * weights[k + 4]) >> 1);
    }
}

void PlainDown(const uint16_t* a, const uint16_t* b, int w, int n, uint8_t* bytes) {
    const int v = 256 - w;
    for (int j = 0; j < n; ++j) bytes[j] = static_cast<uint8_t>((a[j] * v + b[j] * w + 16384) >> 15);
}

bool WithinLimits(const PlacedRect& p) {
    return p.x >= -kPlacedEdgeLimit && p.x <= kPlacedEdgeLimit && p.y >= -kPlacedEdgeLimit && p.y <= kPlacedEdgeLimit &&
           p.width <= 2 * kPlacedEdgeLimit && p.height <= 2 * kPlacedEdgeLimit;
}

}  // namespace

const ScaleKernels& ScaleKernelsAt(SimdLevel level) {
    static const ScaleKernels plain = {&PlainWiden, &PlainAcross, &PlainDown};
    if (level > ProcessorSimdLevel()) level = ProcessorSimdLevel();
    const ScaleKernels* best = nullptr;
    if (level >= SimdLevel::Avx2) best = Avx2ScaleKernels();
    if (!best && level >= SimdLevel::Sse41) best = Sse41ScaleKernels();
    if (!best) best = Sse2ScaleKernels();
    return best ? *best : plain;
}

const ScaleKernels& ActiveScaleKernels() {
    static const ScaleKernels& active = ScaleKernelsAt(ActiveSimdLevel());
    return active;
}

Rows24Scaler::Tap Rows24Scaler::TapAt(int64_t u, int64_t dst, int src) {
    // (u + 0.5) * src / dst - 0.5 in 1/256ths of a source pixel, rounded down, held to
    // 0 .. src - 1. Products stay inside 64 bits: 0 <= u < dst <= 2^39, src < 2^15.
    const int64_t num = ((2 * u + 1) * src - dst) * 128;
    if (num <= 0) return {0, 0, 0};
    const int64_t at = num / dst;
    if (at >= static_cast<int64_t>(src - 1) * 256) return {src - 1, 0, 0};
    return {static_cast<int>(at >> 8), 1, static_cast<int>(at & 255)};
}

Rows24Scaler::Rows24Scaler(const Rows24& source, const PlacedRect& placement, int frameWidth, int frameHeight)
    : source_(source), placement_(placement) {
    if (!source.Valid() || source.width > kMaxScaledSide || source.height > kMaxScaledSide || !WithinLimits(placement))
        return;
    area_ = VisiblePart(placement, frameWidth, frameHeight);
    if (area_.Empty()) return;
    // Each column reads source pixels x and x + 1 with weights (256 - w, w) in every lane;
    // at the right edge x + 1 is a spare pixel of the widened row, weighed 0.
    firstColumn_.resize(static_cast<size_t>(area_.width));
    columnWeights_.resize(static_cast<size_t>(area_.width) * 8);
    for (int i = 0; i < area_.width; ++i) {
        const Tap t = TapAt(int64_t{area_.x} + i - placement.x, placement.width, source.width);
        firstColumn_[i] = t.offset * 4;
        uint16_t* weights = &columnWeights_[static_cast<size_t>(i) * 8];
        for (int k = 0; k < 4; ++k) {
            weights[k] = static_cast<uint16_t>(256 - t.weight);
            weights[k + 4] = static_cast<uint16_t>(t.weight);
        }
    }
    // Blue, green, red and a fourth lane of 255, which becomes the opaque alpha byte.
    wide_.assign(static_cast<size_t>(source.width + 1) * 4, 0);
    for (size_t i = 3; i < wide_.size(); i += 4) wide_[i] = 255;
    for (auto& r : rows_) r.assign(static_cast<size_t>(area_.width) * 4, 0);
}

void Rows24Scaler::ScaleAcross(int r, uint16_t* out) {
    // The source row widened to four 16-bit lanes a pixel, then each column is the weighed
    // sum of two neighbouring pixels, halved: seven bits of fraction that fit the signed
    // 16-bit multiply of the pass down the rows.
    const ScaleKernels& kernels = ActiveScaleKernels();
    kernels.widen(source_.rows + static_cast<size_t>(r) * source_.stride, source_.width, wide_.data());
    kernels.across(wide_.data(), firstColumn_.data(), columnWeights_.data(), area_.width, out);
}

void Rows24Scaler::Row(int y, uint32_t* argb) {
    if (area_.Empty() || y < area_.y || y >= area_.y + area_.height) return;
    const Tap t = TapAt(y - placement_.y, placement_.height, source_.height);
    const int first = t.offset, second = t.offset + t.next;
    if (rowOf_[0] != first) {
        if (rowOf_[1] == first) {
            std::swap(rows_[0], rows_[1]);  // moving down: the lower row becomes the upper
            std::swap(rowOf_[0], rowOf_[1]);
        } else {
            ScaleAcross(first, rows_[0].data());
            rowOf_[0] = first;
        }
    }
    if (second != first && rowOf_[1] != second) {
        ScaleAcross(second, rows_[1].data());
        rowOf_[1] = second;
    }
    const uint16_t* a = rows_[0].data();
    const uint16_t* b = second != first ? rows_[1].data() : a;
    // The lanes carry 128 times the colour, this pass 256 times that: a sample of one colour
    // c comes back as c * 32768 exactly, so flat areas and same-size copies stay exact. The
    // bytes blue, green, red, 255 are the ARGB pixel in the little-endian memory of every
    // machine this runs on.
    ActiveScaleKernels().down(a, b, t.weight, area_.width * 4, reinterpret_cast<uint8_t*>(argb));
}

LayerPixels ScaleRows24(const Rows24& source, const PlacedRect& placement, int frameWidth, int frameHeight) {
    Rows24Scaler scaler(source, placement, frameWidth, frameHeight);
    LayerPixels out;
    const FrameRect& a = scaler.Area();
    if (a.Empty() || int64_t{a.width} * a.height > kMaxLayerPixels) return out;
    out.area = a;
    out.argb.resize(static_cast<size_t>(a.width) * a.height);
    for (int y = 0; y < a.height; ++y) scaler.Row(a.y + y, out.argb.data() + static_cast<size_t>(y) * a.width);
    return out;
}

namespace {

// One source pixel: alpha, red, green, blue.
struct Channels {
    uint32_t c[4];
};

inline Channels ChannelsAt(const Rows32& s, int x, int y) {
    const uint8_t* p = s.rows + static_cast<size_t>(y) * s.stride + static_cast<size_t>(x) * 4;
    return {{p[3], p[2], p[1], p[0]}};
}

// The colour weighed by its alpha, for neighbours of different alphas.
inline void Weigh(Channels& p) {
    for (int k = 1; k < 4; ++k) p.c[k] = (p.c[k] * p.c[0] + 127) / 255;
}

}  // namespace

LayerPixels ScaleArgb(const Rows32& source, const PlacedRect& placement, int frameWidth, int frameHeight) {
    LayerPixels out;
    if (!source.Valid() || source.width > kMaxScaledSide || source.height > kMaxScaledSide || !WithinLimits(placement))
        return out;
    const FrameRect area = VisiblePart(placement, frameWidth, frameHeight);
    if (area.Empty() || int64_t{area.width} * area.height > kMaxLayerPixels) return out;
    std::vector<Rows24Scaler::Tap> columns(static_cast<size_t>(area.width));
    for (int i = 0; i < area.width; ++i)
        columns[i] = Rows24Scaler::TapAt(int64_t{area.x} + i - placement.x, placement.width, source.width);
    out.area = area;
    out.argb.resize(static_cast<size_t>(area.width) * area.height);
    uint32_t* dst = out.argb.data();
    for (int j = 0; j < area.height; ++j) {
        const Rows24Scaler::Tap r =
            Rows24Scaler::TapAt(int64_t{area.y} + j - placement.y, placement.height, source.height);
        const uint32_t wy = static_cast<uint32_t>(r.weight), vy = 256 - wy;
        for (int i = 0; i < area.width; ++i) {
            const Rows24Scaler::Tap& t = columns[i];
            const uint32_t wx = static_cast<uint32_t>(t.weight), vx = 256 - wx;
            Channels p00 = ChannelsAt(source, t.offset, r.offset),
                     p01 = ChannelsAt(source, t.offset + t.next, r.offset);
            Channels p10 = ChannelsAt(source, t.offset, r.offset + r.next);
            Channels p11 = ChannelsAt(source, t.offset + t.next, r.offset + r.next);
            // Neighbours of one alpha mix their colours as they are (the weighing would cancel
            // out), so areas of one colour stay exact at any alpha.
            const bool oneAlpha = p00.c[0] == p01.c[0] && p00.c[0] == p10.c[0] && p00.c[0] == p11.c[0];
            if (!oneAlpha) {
                Weigh(p00);
                Weigh(p01);
                Weigh(p10);
                Weigh(p11);
            }
            uint32_t v[4];
            for (int k = 0; k < 4; ++k) {
                const uint32_t top = p00.c[k] * vx + p01.c[k] * wx, bottom = p10.c[k] * vx + p11.c[k] * wx;
                v[k] = (top * vy + bottom * wy + 32768) >> 16;  // weights sum to 65536: one colour stays exact
            }
            const uint32_t a = v[0];
            uint32_t px = 0;
            if (a != 0) {
                px = a << 24;
                for (int k = 1; k < 4; ++k)
                    px |= (oneAlpha ? v[k] : std::min<uint32_t>(255, (v[k] * 255 + a / 2) / a)) << (8 * (3 - k));
            }
            *dst++ = px;
        }
    }
    return out;
}

}  // namespace overlay
