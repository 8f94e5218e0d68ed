#include "Resample.h"

#include <algorithm>
#include <utility>

namespace overlay {

Rows24Scaler::Tap Rows24Scaler::TapAt(long long u, long long dst, int src) {
    // (u + 0.5) * src / dst - 0.5 in 1/256ths of a source pixel, rounded down, held to
    // 0 .. src - 1. Products stay far inside 64 bits: u, dst < 2^31, src <= 2^15.
    const long long num = ((2 * u + 1) * src - dst) * 256;
    if (num <= 0) return {0, 0, 0};
    const long long at = num / (2 * dst);
    if (at >= static_cast<long long>(src - 1) * 256) return {src - 1, 0, 0};
    return {static_cast<int>(at >> 8), 1, static_cast<int>(at & 255)};
}

Rows24Scaler::Rows24Scaler(const Rows24& source, const FrameRect& placement, int frameWidth, int frameHeight)
    : source_(source), placement_(placement) {
    if (!source.Valid() || placement.Empty() || source.width > 32767 || source.height > 32767) return;
    const long long x0 = std::max<long long>(placement.x, 0), y0 = std::max<long long>(placement.y, 0);
    const long long x1 = std::min<long long>(static_cast<long long>(placement.x) + placement.width, frameWidth);
    const long long y1 = std::min<long long>(static_cast<long long>(placement.y) + placement.height, frameHeight);
    if (x1 <= x0 || y1 <= y0) return;
    area_ = {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
    columns_.resize(static_cast<size_t>(area_.width));
    for (int i = 0; i < area_.width; ++i) {
        Tap t = TapAt(static_cast<long long>(area_.x) + i - placement.x, placement.width, source.width);
        t.offset *= 3;
        t.next *= 3;
        columns_[i] = t;
    }
    for (auto& r : rows_) r.resize(static_cast<size_t>(area_.width) * 3);
    bgr_.resize(static_cast<size_t>(area_.width) * 3);
}

void Rows24Scaler::ScaleAcross(int r, uint16_t* out) const {
    const uint8_t* row = source_.rows + static_cast<size_t>(r) * source_.stride;
    const Tap* tap = columns_.data();
    for (int i = 0; i < area_.width; ++i, out += 3) {
        const uint8_t* a = row + tap[i].offset;
        const uint8_t* b = a + tap[i].next;
        const int w = tap[i].weight, v = 256 - w;
        out[0] = static_cast<uint16_t>(a[0] * v + b[0] * w);
        out[1] = static_cast<uint16_t>(a[1] * v + b[1] * w);
        out[2] = static_cast<uint16_t>(a[2] * v + b[2] * w);
    }
}

void Rows24Scaler::Row(int y, uint32_t* argb) {
    if (area_.Empty() || y < area_.y || y >= area_.y + area_.height) return;
    const Tap t = TapAt(static_cast<long long>(y) - placement_.y, placement_.height, source_.height);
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
    const unsigned w = static_cast<unsigned>(t.weight), v = 256 - w;
    // Both passes weigh by 256, so a sample of one colour c comes back as c * 65536. One
    // flat run over the row's channels, which the compiler vectorises, then the packing.
    uint8_t* bgr = bgr_.data();
    const int n = area_.width * 3;
    for (int j = 0; j < n; ++j) bgr[j] = static_cast<uint8_t>((a[j] * v + b[j] * w + 32768u) >> 16);
    for (int i = 0; i < area_.width; ++i, bgr += 3)
        argb[i] = 0xFF000000u | static_cast<uint32_t>(bgr[2]) << 16 | static_cast<uint32_t>(bgr[1]) << 8 | bgr[0];
}

LayerPixels ScaleRows24(const Rows24& source, const FrameRect& placement, int frameWidth, int frameHeight) {
    Rows24Scaler scaler(source, placement, frameWidth, frameHeight);
    LayerPixels out;
    const FrameRect& a = scaler.Area();
    if (a.Empty()) return out;
    out.area = a;
    out.argb.resize(static_cast<size_t>(a.width) * a.height);
    for (int y = 0; y < a.height; ++y) scaler.Row(a.y + y, out.argb.data() + static_cast<size_t>(y) * a.width);
    return out;
}

}  // namespace overlay
