/*
 * Makes test pictures and works out, slowly and plainly, the picture a window should give, for
 * comparison with RenderTransformed, which RenderWithThreads calls. Both reference renderers take
 * a 24 or 32 bit source and write four bytes per target pixel, so the target must be 32 bits.
 * Pixels outside the source become 17, 17, 17 with alpha 0 from a 32 bit source, and alpha is 255
 * throughout for a 24 bit one. With a field code of 10 or 11 they write alternate rows and leave
 * the others as the caller filled them.
 */
#include "RenderFixtures.h"

#include <algorithm>
#include <cmath>
#include <cstring>

void FillRandom(CDib& dib, uint32_t seed) {
    // The standard fixes this generator's sequence, so a seed gives the same bytes with every
    // library.
    std::mt19937 random(seed);
    for (int row = 0; row < dib.Height(); ++row) {
        uint8_t* p = dib.RowPtr(row);
        for (int i = 0; i < dib.RowBytes(); ++i) {
            p[i] = static_cast<uint8_t>(random());
        }
    }
}

// Needs three or four bytes per pixel; alpha is dropped at 24 bits.
void FillColour(CDib& dib, uint8_t blue, uint8_t green, uint8_t red, uint8_t alpha) {
    const int bpp = dib.BitCount() / 8;
    for (int row = 0; row < dib.Height(); ++row) {
        for (int x = 0; x < dib.Width(); ++x) {
            uint8_t* p = dib.RowPtr(row) + x * bpp;
            p[0] = blue;
            p[1] = green;
            p[2] = red;
            if (bpp == 4) {
                p[3] = alpha;
            }
        }
    }
}

const uint8_t* PixelAt(const CDib& dib, int x, int row) { return dib.RowPtr(row) + x * (dib.BitCount() / 8); }

// One copy starting at row 0, so the rows must lie one after another in memory with row 0 first.
std::vector<uint8_t> AllBytes(const CDib& dib) {
    const uint8_t* p = dib.RowPtr(0);
    return std::vector<uint8_t>(p, p + dib.PixelBytes());
}

void RenderWithThreads(const CDib& source, CDib& target, const Window& win, int quality, int fieldCode,
                       bool multiProcess, bool offset) {
    RenderTransformed(source, &target, win, quality, FieldOfCode(fieldCode), RenderSettings{multiProcess, offset});
}

// Weights are in 256ths of a pixel. The column table is worked out once; each row is then squeezed
// vertically into scratch and horizontally from there into the target.
void ReferenceBoxFilter(const CDib& source, CDib& target, const Window& win, int fieldCode) {
    const int sw = source.Width(), sh = source.Height(), bpp = source.BitCount() / 8;
    const int W = target.Width(), H = target.Height();
    const double x0 = win.x0, w = win.w, K = w / W;
    struct Column {
        // offset is the byte in scratch where the cell starts, Q the steps from its first pixel to
        // its last, a and b the weights of those two. Pixels between them weigh 256.
        long long offset, Q, a, b, total;
    };
    std::vector<Column> columns(W);
    long long longest = 0;
    for (int j = 0; j < W; ++j) {
        // With x0 0, w 5 and W 2, K is 2.5. Column 0 covers 0 to 2.5: M 0, Q 2, a 256, b 128,
        // total 640. Truncation is toward zero, so a cell starting at -0.5 has M 0 and a 384, and
        // counts as inside.
        const double L = x0 + j * K, N = L + K;
        const long long M = static_cast<long long>(std::trunc(L));
        const long long Q = static_cast<long long>(std::trunc(N)) - M;
        long long a = static_cast<long long>(256 * (1 - (L - M)));
        const long long b = static_cast<long long>(256 * (N - std::trunc(N)));
        long long total = a + b + 256 * std::max(Q - 1, 0LL);
        // A sliver across a pixel border, such as 0.999 to 1.001, truncates both weights to 0.
        // Weight 1 on its first pixel avoids dividing by zero.
        if (total == 0) {
            a = total = 1;
        }
        // A cell lies in the picture when its last pixel of any weight does.
        const long long lastWeighed = b == 0 && Q >= 1 ? M + Q - 1 : M + Q;
        // Column 1 of that example covers 2.5 to 5 with Q 3 and b 0, so its last weighed pixel is
        // 4 and it still fits a source 5 wide. A cell that does not fit is pointed wholly at the
        // outside colour behind the row.
        const long long offset = (M < 0 || lastWeighed > sw - 1) ? bpp * static_cast<long long>(sw) : bpp * M;
        columns[j] = {offset, Q, a, b, total};
        longest = std::max(longest, Q + 1);
    }
    // Scratch: the source row, then outside colour.
    std::vector<uint8_t> scratch(static_cast<size_t>(bpp) * (sw + longest + 1), 0);
    for (size_t i = static_cast<size_t>(bpp) * sw; i < scratch.size(); ++i) {
        scratch[i] = bpp == 4 && i % 4 == 3 ? 0 : 17;
    }
    const bool field = fieldCode / 10 == 1;
    const int units = fieldCode % 10;
    const double V = static_cast<double>(win.h) / H;
    // The half-row shift is in target rows: with V 2, code 1 starts one source row further on.
    const double start = win.y0 + (field ? 0 : units * 0.5 * V);
    for (int r = field ? units : 0; r < H; r += field ? 2 : 1) {
        uint8_t* out = target.RowPtr(r);
        const double O = start + V * r;
        const long long P = static_cast<long long>(std::trunc(O));
        const long long v = static_cast<long long>(std::trunc(O + V)) - P;
        const long long d = static_cast<long long>((O + V - std::trunc(O + V)) * 256);
        // A row lies in the picture when its last source row of any weight does.
        const long long lastWeighed = d == 0 && v >= 1 ? P + v - 1 : P + v;
        // A window starting at or past the right edge makes the whole row outside too. These rows
        // are written directly and so get exactly 17.
        if (P < 0 || lastWeighed > sh - 1 || static_cast<long long>(std::trunc(x0)) >= sw) {
            for (int j = 0; j < W; ++j) {
                out[4 * j] = out[4 * j + 1] = out[4 * j + 2] = 17;
                out[4 * j + 3] = bpp == 4 ? 0 : 255;
            }
            continue;
        }
        long long c = static_cast<long long>((1 - (O - P)) * 256);
        long long vt = c + d + 256 * std::max(v - 1, 0LL);
        if (vt == 0) {
            c = vt = 1;
        }
        const long long begin = std::max(static_cast<long long>(std::trunc(x0)), 0LL);
        const long long end = std::min(static_cast<long long>(sw), static_cast<long long>(std::trunc(x0 + w + 16)));
        // Scratch outside this range keeps stale values, which no cell reads: cells end by the
        // window's right edge, and the range runs 16 columns past it.
        for (long long k = begin * bpp; k < end * bpp; ++k) {
            long long sum = 0;
            for (long long i = 0; i <= v; ++i) {
                const long long weight = (i == 0 ? c : 0) + (i == v ? d : 0) + (i > 0 && i < v ? 256 : 0);
                // The test is needed, not just quicker: with d 0 at the top of the picture, row P
                // + v can be sh, which does not exist.
                if (weight != 0) sum += weight * source.RowPtr(static_cast<int>(P + i))[k];
            }
            scratch[k] = static_cast<uint8_t>((sum * (1048576 / vt)) >> 20);
        }
        for (int j = 0; j < W; ++j) {
            const Column& col = columns[j];
            for (int ch = 0; ch < bpp; ++ch) {
                long long sum = 0;
                for (long long i = 0; i <= col.Q; ++i) {
                    // With Q 0 the cell lies within one pixel, which gets a + b. A last pixel of
                    // weight 0 may be column sw; reading it is harmless because the outside colour
                    // follows the row.
                    const long long weight =
                        (i == 0 ? col.a : 0) + (i == col.Q ? col.b : 0) + (i > 0 && i < col.Q ? 256 : 0);
                    sum += weight * scratch[col.offset + i * bpp + ch];
                }
                // The reciprocal is truncated and can lose one: a flat 17 with total 640 gives 17
                // * 640 * 1638 >> 20 = 16. Rounding here would change the expected bytes.
                out[4 * j + ch] = static_cast<uint8_t>((sum * (1048576 / col.total)) >> 20);
            }
            if (bpp == 3) {
                out[4 * j + 3] = 255;
            }
        }
    }
}

void ReferenceRotated(const CDib& source, CDib& target, const Window& win, int quality, int fieldCode) {
    const int sw = source.Width(), sh = source.Height(), bpp = source.BitCount() / 8;
    const int W = target.Width(), H = target.Height();
    const double x0 = win.x0, y0 = win.y0, w = win.w, h = win.h;
    // A rotY of 90 makes dx about a quarter of w. For w 400, row 0 then starts at x0 - 100 and is
    // 600 wide, narrowing towards 200 at the far end.
    const double dx = win.rotY * 0.0111111 * w * 0.25, dy = win.rotX * 0.0111111 * h * 0.25;
    const double angle = win.rotZ * 0.0174532, cosA = std::cos(angle), sinA = std::sin(angle);
    const double cx = x0 + 0.5 * w, cy = y0 + 0.5 * h;
    auto turnX = [&](double px, double py) { return cx + cosA * (px - cx) + sinA * (py - cy); };
    auto turnY = [&](double px, double py) { return cy - sinA * (px - cx) + cosA * (py - cy); };
    // Half the step in whole pixels, at least 1: a step of 5 gives 2, a step of 1 gives 1.
    auto distance = [](double step) {
        return std::fmax(1.0, std::fabs(static_cast<double>(static_cast<long long>(0.5 * step))));
    };
    const bool field = fieldCode / 10 == 1;
    const int units = fieldCode % 10;
    const double base = y0 + (field ? 0 : units * 0.5) * h / H;
    const double hy = distance((h - 2 * dy) / H);
    for (int r = field ? units : 0; r < H; r += field ? 2 : 1) {
        const double leftX = x0 - dx + 2 * dx * r / H;
        const double rowWidth = w + 2 * dx - 4 * dx * r / H;
        const double ly = base + dy + r * ((h - 2 * dy) / H), ry = base - dy + r * ((h + 2 * dy) / H);
        // Both ends of the row are turned about the window's centre, each coordinate from the
        // unturned point; pixels are then spaced evenly between them.
        const double lx = turnX(leftX, ly), lyT = turnY(leftX, ly);
        const double rx = turnX(leftX + rowWidth, ry), ryT = turnY(leftX + rowWidth, ry);
        const double stepX = (rx - lx) / W, stepY = (ryT - lyT) / W;
        const double hx = distance(rowWidth / W);
        for (int j = 0; j < W; ++j) {
            uint8_t* out = target.RowPtr(r) + 4 * j;
            const double sx = lx + j * stepX, sy = lyT + j * stepY;
            // Positions in the picture are sampled; neighbours beyond its edges are taken at
            // the last column and row.
            if (!(sx >= 0 && sx < sw && sy >= 0 && sy < sh)) {
                out[0] = out[1] = out[2] = 17;
                out[3] = bpp == 4 ? 0 : 255;
                continue;
            }
            // Both positions are at least 0 here, so the casts round down and fx, fy lie in 0 to
            // below 1.
            const int ix = static_cast<int>(sx), iy = static_cast<int>(sy);
            const double fx = sx - ix, fy = sy - iy;
            // With sw 100, ix 98 and hx 3 the neighbour is column 99, so nx is 1. In the last
            // column nx is 0 and the pixel blends with itself.
            const int nx = static_cast<int>(std::fmin(ix + hx, sw - 1.0)) - ix;
            const int ny = static_cast<int>(std::fmin(iy + hy, sh - 1.0)) - iy;
            for (int k = 0; k < 4; ++k) {
                if (k == 3 && bpp == 3) {
                    out[3] = 255;
                    continue;
                }
                const int a = PixelAt(source, ix, iy)[k], b = PixelAt(source, ix + nx, iy)[k];
                const int c = PixelAt(source, ix, iy + ny)[k], d = PixelAt(source, ix + nx, iy + ny)[k];
                if (quality < 50) {
                    out[k] = static_cast<uint8_t>(a);
                    continue;
                }
                const double top = a + fx * (b - a), bottom = c + fx * (d - c);
                // The fractions weigh neighbours that may be several pixels apart. For a 10, b 20,
                // c 30, d 40, fx 0.5, fy 0.25: top 15, bottom 35, result 20. The cast drops any
                // fraction.
                out[k] = static_cast<uint8_t>(static_cast<int>(top + fy * (bottom - top)));
            }
        }
    }
}
