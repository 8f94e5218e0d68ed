// Pixel filters that prepare a loaded picture for video, and the motion-blur blend. They
// touch blue, green and red only, unless told otherwise.
#include <cmath>

#include "CDib.h"
#include "HlsColour.h"

namespace {

int ClampToByte(double v) {
    if (v >= 255.0) {
        return 255;
    }
    if (v <= 0.0) {
        return 0;
    }
    return static_cast<int>(v);
}

}  // namespace

void CDib::BlurInPlace() {
    int bpp = BitCount() / 8;
    int width = Width(), height = Height();
    if (PixelBytes() == 0 || bpp < 3 || width < 3 || height < 3) {
        return;
    }
    static const int kWeights[3][3] = {{1, 2, 1}, {2, 4, 2}, {1, 2, 1}};
    // In place on purpose: the left neighbour and the row below are already blurred when a
    // pixel is computed, which gives the picture its slightly stronger look.
    for (int i = 0; i <= height - 3; ++i) {
        uint8_t* rows[3] = {RowPtr(i), RowPtr(i + 1), RowPtr(i + 2)};
        for (int j = 0; j <= width - 3; ++j) {
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = 0; dy < 3; ++dy) {
                    for (int dx = 0; dx < 3; ++dx) {
                        sum += kWeights[dy][dx] * rows[dy][(j + dx) * bpp + c];
                    }
                }
                rows[1][(j + 1) * bpp + c] = static_cast<uint8_t>(sum >> 4);
            }
        }
    }
}

void CDib::TintWithColour(uint32_t colour) {
    int bpp = BitCount() / 8;
    if (PixelBytes() == 0 || bpp < 3) {
        return;
    }
    Hls tint = RgbToHls(colour & 255, (colour >> 8) & 255, (colour >> 16) & 255);
    for (int row = 0; row < Height(); ++row) {
        uint8_t* p = RowPtr(row);
        for (int x = 0; x < Width(); ++x, p += bpp) {
            Hls own = RgbToHls(p[2], p[1], p[0]);
            Rgb out = HlsToRgb(tint.hue, own.lightness, tint.saturation);
            p[0] = static_cast<uint8_t>(out.blue);
            p[1] = static_cast<uint8_t>(out.green);
            p[2] = static_cast<uint8_t>(out.red);
        }
    }
}

void CDib::AdjustContrastBrightness(int contrast, int brightness) {
    int bpp = BitCount() / 8;
    if (PixelBytes() == 0 || bpp < 3) {
        return;
    }
    // Contrast pivots on grey 128; brightness moves up to 92 levels either way.
    double gain = contrast * 0.02;
    double offset = (brightness - 50) * 0.02 * 92 - (contrast - 50) * 0.02 * 128;
    uint8_t table[256];
    for (int v = 0; v < 256; ++v) {
        table[v] = static_cast<uint8_t>(ClampToByte(gain * v + offset));
    }
    for (int row = 0; row < Height(); ++row) {
        uint8_t* p = RowPtr(row);
        for (int x = 0; x < Width(); ++x, p += bpp) {
            p[0] = table[p[0]];
            p[1] = table[p[1]];
            p[2] = table[p[2]];
        }
    }
}

void CDib::LimitToVideoLevels() {
    int bpp = BitCount() / 8;
    if (PixelBytes() == 0 || bpp < 3) {
        return;
    }
    bool needed = false;
    for (int row = 0; row < Height() && !needed; ++row) {
        const uint8_t* p = RowPtr(row);
        for (int x = 0; x < Width() && !needed; ++x, p += bpp) {
            for (int c = 0; c < 3; ++c) {
                if (p[c] < 18 || p[c] > 234) {
                    needed = true;
                }
            }
        }
    }
    if (!needed) {
        return;
    }
    for (int row = 0; row < Height(); ++row) {
        uint8_t* p = RowPtr(row);
        for (int x = 0; x < Width(); ++x, p += bpp) {
            for (int c = 0; c < 3; ++c) {
                p[c] = static_cast<uint8_t>((86 * p[c] + 1548) / 100);  // 0 -> 15, 255 -> 234
            }
        }
    }
}

bool CDib::BlendWith(const CDib& other, double x) {
    int bpp = BitCount() / 8;
    int otherBpp = other.BitCount() / 8;
    // The other picture is read at this picture's positions: it must have the same size.
    if (PixelBytes() == 0 || other.PixelBytes() == 0 || bpp < 3 || otherBpp < 3 || other.Width() != Width() ||
        other.Height() != Height()) {
        return false;
    }
    // 3.1414 as the system has always used, so x = 0.5 weighs 0.49995 against 0.50005.
    double weightThis = (1.0 - std::cos(3.1414 * x)) / 2.0;
    double weightOther = 1.0 - weightThis;
    int channels = bpp == 4 && otherBpp == 4 ? 4 : 3;
    for (int row = 0; row < Height(); ++row) {
        uint8_t* p = RowPtr(row);
        const uint8_t* q = other.RowPtr(row);
        for (int col = 0; col < Width(); ++col, p += bpp, q += otherBpp) {
            for (int c = 0; c < channels; ++c) {
                p[c] = static_cast<uint8_t>(static_cast<int>(weightThis * p[c] + weightOther * q[c]));
            }
        }
    }
    return true;
}
