/*
 * Recovers a test clip's frame number by sampling a few points in three horizontal bands, through
 * a callback that hides how the picture is stored. The overloads for ClipFrame and Bitmap supply
 * that callback and turn their pixels into Rgb.
 */
#include "ClipPixels.h"

#include <cstdlib>

namespace keyloom::test {

std::wstring FixturePath(const char* name) {
    const char* root = std::getenv("NODERA_SOURCE_DIR");
    std::string unix = std::string(root ? root : ".") + "/tests/keyloom/fixtures/" + name;
    // Wine maps the Unix root to Z: by default, so /a/b becomes Z:\a\b.
    std::wstring out = L"Z:";
    for (char c : unix) out += c == '/' ? L'\\' : static_cast<wchar_t>(c);
    return out;
}

namespace {

bool Near(const Rgb& p, int r, int g, int b) {
    // Cinepak and MPEG-1 move colours a little; the bands are far apart.
    return std::abs(p.r - r) < 48 && std::abs(p.g - g) < 48 && std::abs(p.b - b) < 48;
}

}  // namespace

int FrameNumberOf(int w, int h, const PixelAt& at) {
    const int third = h / 3;
    const int topY = third / 2, bitsY = third + third / 2, bottomY = 2 * third + third / 2;
    // Sampling near both sides and in the middle makes a sheared or partly drawn picture fail, not
    // only a flipped one.
    for (int x : {w / 8, w / 2, w - 1 - w / 8}) {
        if (!Near(at(x, topY), 220, 40, 40)) return -1;
        if (!Near(at(x, bottomY), 0, 200, 0)) return -1;
    }
    int n = 0;
    for (int i = 0; i < 4; ++i) {
        // Samples the centre of each quarter, leftmost bit highest: at w = 32 these are x = 4, 12,
        // 20 and 28, and white, dark, white, white reads as 1011, or 11.
        const Rgb p = at(i * w / 4 + w / 8, bitsY);
        const bool white = Near(p, 240, 240, 240);
        if (!white && !Near(p, 16, 16, 16)) return -1;
        n = n * 2 + (white ? 1 : 0);
    }
    return n;
}

int FrameNumberOf(const ClipFrame& f) {
    return FrameNumberOf(f.width, f.height, [&](int x, int y) {
        const uint8_t* p = f.Pixel(x, y);
        return Rgb{p[2], p[1], p[0]};
    });
}

int FrameNumberOf(const overlay::Bitmap& bitmap) {
    const overlay::LayerPixels px = overlay::ReadPixels(bitmap, {0, 0, bitmap.Width(), bitmap.Height()});
    if (px.argb.empty()) return -1;
    return FrameNumberOf(px.area.width, px.area.height, [&](int x, int y) {
        const uint32_t p = px.At(x, y);
        return Rgb{static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255)};
    });
}

}  // namespace keyloom::test
