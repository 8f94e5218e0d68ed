// RenderAxisAligned: pan and zoom without rotation or tilt. A fixed-point box filter: each
// target pixel is the area average of the source pixels under its cell, taken first down
// the rows into a scratch row (only over the columns the window touches) and then across,
// with per-column offsets and weights computed once per call. Weights are in 1/256 of a
// pixel; sums are scaled by a 20-bit reciprocal of the total weight. The passes' kernels
// are chosen by the processor's vector level; all give the same bytes.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "Renderers.h"
#include "RowRenderers.h"
#include "RenderRows.h"
#include "HorizontalBoxPass.h"
#include "VerticalBoxPass.h"

namespace {

constexpr int64_t kFixedOne = int64_t{1} << 20;
// Beyond the source row the scratch row holds this many bytes of outside colour.
constexpr int kGuardBytes = 64;
// Spare bytes after the guard for the vector loads of the passes.
constexpr int kScratchSlack = 32;

// The value a box of guard pixels averages to. The guard column's reads are not made:
// a window many times wider than the target would need a guard of any length.
uint8_t GuardAverage(int64_t total) {
    const int64_t reciprocal = kFixedOne / total;
    if (reciprocal == 0) {
        return 0;
    }
    return static_cast<uint8_t>((kOutsideGrey * total * reciprocal) >> 20);
}

void BuildColumnTaps(ColumnTap* taps, int width, double x0, double w, int sourceWidth, int bpp) {
    const double k = w / width;
    // Columns the vertical pass fills; the guard begins at the column sourceWidth.
    const int64_t passBegin = std::max<int64_t>(TruncSaturated(x0), 0);
    const int64_t passEnd = std::min<int64_t>(sourceWidth, TruncSaturated(x0 + w + 16.0));
    for (int j = 0; j < width; ++j) {
        const double l = x0 + j * k;
        const int64_t m = TruncSaturated(l);
        const double n = l + k;
        const int64_t nWhole = TruncSaturated(n);
        int64_t q = nWhole - m;
        int64_t a = TruncSaturated(256.0 * (1.0 - (l - static_cast<double>(m))));
        int64_t b = TruncSaturated(256.0 * (n - static_cast<double>(nWhole)));
        if (m + q == sourceWidth && q >= 1 && b == 0) {
            // A cell that ends exactly on the picture's right edge weighs nothing beyond it:
            // it is the same cell one pixel shorter, and lies inside the picture.
            q -= 1;
            b = q >= 1 ? 256 : 0;
        }
        // Beyond 2^20 the reciprocal is 0 whatever the count; keep the sum from overflowing.
        const int64_t middle = 256 * std::max<int64_t>(std::min<int64_t>(q, int64_t{1} << 22) - 1, 0);
        int64_t total = a + b + middle;
        if (total == 0) {
            // A cell narrower than 1/256 pixel whose two weights both round to 0.
            a += 1;
            total = 1;
        }
        // Columns that would read scratch bytes the vertical pass did not fill (windows of
        // negative width) see the guard, like columns outside the picture.
        const int64_t lastFilled = m + q;
        const bool readsPass = q >= 0 && m >= passBegin && lastFilled >= m && lastFilled < passEnd;
        const bool guard = m < 0 || m >= sourceWidth - q || !readsPass;
        ColumnTap& tap = taps[j];
        if (guard) {
            tap = ColumnTap{-1, 0, 0, 0, 0, GuardAverage(total), 0, 0, 0, 0, 0};
        } else {
            tap.offset = static_cast<int32_t>(bpp * m);
            tap.count = static_cast<int32_t>(q);
            // A cell inside one pixel: that pixel carries both weights.
            tap.first = static_cast<int32_t>(q == 0 ? a + b : a);
            tap.last = static_cast<int32_t>(q == 0 ? 0 : b);
            tap.reciprocal = static_cast<int32_t>(kFixedOne / total);
            tap.guardGrey = 0;
            PackColumnWeights(tap);
        }
    }
}

void NearestRow(uint8_t* out, const uint8_t* source, const int32_t* columns, int width, int bpp) {
    for (int j = 0; j < width; ++j, out += 4) {
        const int32_t at = columns[j];
        if (at < 0) {
            out[0] = out[1] = out[2] = kOutsideGrey;
            out[3] = bpp == 4 ? 0 : 255;
            continue;
        }
        out[0] = source[at];
        out[1] = source[at + 1];
        out[2] = source[at + 2];
        out[3] = bpp == 4 ? source[at + 3] : 255;
    }
}

// The scratch row's guard: what follows the last source pixel reads as the outside colour
// (alpha 0 at 32 bits).
void FillGuard(uint8_t* scratch, size_t bytes, int sourceWidth, int bpp) {
    std::memset(scratch, 0, bytes);
    for (size_t i = static_cast<size_t>(sourceWidth) * bpp; i < bytes; ++i) {
        const bool alphaByte = bpp == 4 && i % 4 == 3;
        scratch[i] = alphaByte ? 0 : kOutsideGrey;
    }
}

// Nearest sampling: each column's first source byte, -1 outside the picture.
void BuildNearestColumns(int32_t* columns, int width, double x0, double w, int sourceWidth, int bpp) {
    const double k = w / width;
    for (int j = 0; j < width; ++j) {
        const double r = x0 + j * k;
        columns[j] = r >= 0 && r < sourceWidth ? static_cast<int32_t>(r) * bpp : -1;
    }
}

// The source rows under one target row, from `o` up by `v`: rows p .. p + span, the first
// weighing c, the last d (a single row carries both), in 1/256 of a row.
struct RowCell {
    int64_t p, span;
    int32_t c, d;
};

RowCell CellOfRow(double o, double v, int sourceHeight) {
    RowCell cell;
    cell.p = TruncSaturated(o);
    const int64_t oEndWhole = TruncSaturated(o + v);
    cell.span = oEndWhole - cell.p;
    cell.d = static_cast<int32_t>(TruncSaturated((o + v - static_cast<double>(oEndWhole)) * 256.0));
    if (cell.p + cell.span == sourceHeight && cell.span >= 1 && cell.d == 0) {
        // A cell that ends exactly on the picture's top edge: one row shorter, inside.
        cell.span -= 1;
        cell.d = cell.span >= 1 ? 256 : 0;
    }
    cell.c = static_cast<int32_t>(TruncSaturated((1.0 - (o - static_cast<double>(cell.p))) * 256.0));
    return cell;
}

// A row is usable while rows p .. p + span lie in the picture. Windows of negative height
// give rows read downward: nearest keeps row p when it lies in the picture; the filter,
// which has no such cell, shows the outside.
bool CellOutside(const RowCell& cell, int sourceHeight, bool filtered) {
    if (cell.p < 0 || cell.p + cell.span > sourceHeight - 1) {
        return true;
    }
    return filtered ? cell.span < 0 : cell.p > sourceHeight - 1;
}

VerticalBox BoxOfCell(const CDib& picture, RowCell cell) {
    const int32_t count = static_cast<int32_t>(cell.span);
    int64_t total = cell.c + cell.d + 256 * std::max<int64_t>(count - 1, 0);
    if (total == 0) {
        cell.c += 1;
        total = 1;
    }
    VerticalBox box;
    box.firstRow = picture.RowPtr(static_cast<int>(cell.p));
    box.stride = static_cast<size_t>(picture.RowBytes());
    box.count = count;
    box.first = cell.c;
    box.last = cell.d;
    box.reciprocal = static_cast<int32_t>(kFixedOne / total);
    return box;
}

}  // namespace

bool RenderAxisAlignedRows(const CDib& picture, CDib* target, const ViewWindow& window, int quality,
                           const RenderSettings& settings, RowStripes& stripes) {
    if (picture.useGeneralTransform) {
        return RenderRotatedRows(picture, target, window, quality, settings, stripes);
    }
    if (!RenderablePair(picture, target)) {
        return false;
    }
    if (stripes.Exhausted()) {
        // A helper that came late: the other thread has taken every row.
        return true;
    }
    const float x0 = window.x0, y0 = window.y0, w = window.w, h = window.h;
    const int sw = picture.Width(), sh = picture.Height();
    const int bpp = picture.BitCount() / 8;
    const int width = target->Width(), height = target->Height();
    const bool filtered = quality > 50;
    const SimdLevel simd = UsableSimdLevel(settings);

    std::unique_ptr<ColumnTap[]> taps(new (std::nothrow) ColumnTap[width]);
    std::unique_ptr<int32_t[]> nearest(new (std::nothrow) int32_t[width]);
    const size_t scratchBytes = static_cast<size_t>(sw) * bpp + kGuardBytes + kScratchSlack;
    std::unique_ptr<uint8_t[]> scratch(new (std::nothrow) uint8_t[scratchBytes]);
    if (!taps || !nearest || !scratch) {
        return false;
    }
    FillGuard(scratch.get(), scratchBytes, sw, bpp);
    if (filtered) {
        BuildColumnTaps(taps.get(), width, x0, w, sw, bpp);
    } else {
        BuildNearestColumns(nearest.get(), width, x0, w, sw, bpp);
    }
    const int64_t passBegin = std::max<int64_t>(TruncSaturated(x0), 0);
    const int64_t passEnd = std::min<int64_t>(sw, TruncSaturated(static_cast<double>(x0) + w + 16.0));
    const bool rightOfPicture = TruncSaturated(x0) >= sw;

    const double v = static_cast<double>(h) / height;
    const double start = y0 + stripes.Shift() * v;
    int begin = 0, end = 0;
    while (stripes.Take(begin, end)) {
        for (int at = begin; at < end; ++at) {
            const int r = stripes.RowAt(at);
            if (r < 0) {
                continue;
            }
            uint8_t* out = TargetRow(target, settings, r);
            // From the row number, not accumulated: both threads place their rows alike.
            const RowCell cell = CellOfRow(start + v * r, v, sh);
            if (rightOfPicture || CellOutside(cell, sh, filtered)) {
                FillOutsideRow(out, width, bpp);
                continue;
            }
            if (!filtered) {
                NearestRow(out, picture.RowPtr(static_cast<int>(cell.p)), nearest.get(), width, bpp);
                continue;
            }
            if (passBegin < passEnd) {
                VerticalBoxPass(scratch.get(), BoxOfCell(picture, cell), static_cast<size_t>(passBegin) * bpp,
                                static_cast<size_t>(passEnd) * bpp, simd);
            }
            HorizontalBoxPass(out, taps.get(), width, scratch.get(), bpp, simd);
        }
    }
    return true;
}

bool RenderAxisAligned(const CDib& picture, CDib* target, const ViewWindow& window, RenderPart part, int quality,
                       FieldChoice field, const RenderSettings& settings) {
    if (!target) {
        return false;
    }
    RowStripes stripes(target->Height(), part, field, settings.upperHalfRowLater);
    return RenderAxisAlignedRows(picture, target, window, quality, settings, stripes);
}
