/*
 * Paints input frames through the image interface. The public functions choose a colour for each
 * pixel and pass it to Put, which leaves row order, stride and depth to PixelAddress, so y = 0 is
 * the top line whichever way the memory runs. Nothing checks coordinates; the callers' loops keep
 * them inside the image.
 */
#include "FrameSource.h"

#include <algorithm>

namespace fexhost {

namespace {
void Put(RTFx::IImage* image, int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    uint8_t* p = PixelAddress(image, x, y);
    p[0] = b;
    p[1] = g;
    p[2] = r;
    // A 24-bit pixel has three bytes, so a fourth write would hit its neighbour or run past the
    // row.
    if (image->GetBitsPerPixel() == 32) p[3] = a;
}

// Full-saturation hue at position t of 0..1530 (six ramps of 255).
void Hue(int32_t t, uint8_t& r, uint8_t& g, uint8_t& b) {
    // For example t = 300 gives ramp 1 and f = 45, so the colour is (210, 255, 0).
    const int32_t ramp = t / 255, f = t % 255;
    switch (ramp) {
        case 0:
            r = 255;
            g = uint8_t(f);
            b = 0;
            break;
        case 1:
            r = uint8_t(255 - f);
            g = 255;
            b = 0;
            break;
        case 2:
            r = 0;
            g = 255;
            b = uint8_t(f);
            break;
        case 3:
            r = 0;
            g = uint8_t(255 - f);
            b = 255;
            break;
        case 4:
            r = uint8_t(f);
            g = 0;
            b = 255;
            break;
        default:
            r = 255;
            g = 0;
            b = uint8_t(255 - f);
            break;
    }
}
}  // namespace

void FillColour(RTFx::IImage* image, uint8_t red, uint8_t green, uint8_t blue) {
    for (int32_t y = 0; y < image->GetHeight(); ++y)
        for (int32_t x = 0; x < image->GetWidth(); ++x) Put(image, x, y, red, green, blue);
}

void DrawTestPattern(RTFx::IImage* image) {
    static const uint8_t bars[8][3] = {{255, 255, 255}, {255, 255, 0}, {0, 255, 255}, {0, 255, 0},
                                       {255, 0, 255},   {255, 0, 0},   {0, 0, 255},   {0, 0, 0}};
    const int32_t w = image->GetWidth(), h = image->GetHeight();
    const int32_t barsEnd = h * 3 / 5, hueEnd = h * 4 / 5;
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            uint8_t r, g, b;
            if (y < barsEnd) {
                // Since x < w the index stays within 0 to 7: at w = 1920 each bar is 240 pixels
                // wide and x = 1919 gives 7.
                const uint8_t* c = bars[int64_t(x) * 8 / w];
                r = c[0];
                g = c[1];
                b = c[2];
            } else if (y < hueEnd) {
                Hue(int32_t(int64_t(x) * 1530 / w), r, g, b);
            } else {
                // Dividing by w - 1 brings the last column to 255; the test avoids a division by
                // zero at width 1.
                r = g = b = uint8_t(w > 1 ? int64_t(x) * 255 / (w - 1) : 0);
            }
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) r = g = b = 255;
            Put(image, x, y, r, g, b);
        }
    }
}

void PutPicture(RTFx::IImage* image, const Picture& picture) {
    const int32_t w = std::min(image->GetWidth(), picture.width);
    const int32_t h = std::min(image->GetHeight(), picture.height);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            // The row offset uses the picture's full width, not the clipped w, or a cropped
            // picture would shear.
            const uint8_t* s = picture.bgra.data() + (size_t(y) * picture.width + x) * 4;
            Put(image, x, y, s[2], s[1], s[0], s[3]);
        }
}

}  // namespace fexhost
