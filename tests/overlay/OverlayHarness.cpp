/*
 * Loads an effect module, renders single frames through it and compares the results. The
 * constructor either leaves a ready effect or throws, so Render has one to work with. Each
 * rendering comes back as a new image, which the comparison functions read pixel by pixel; these
 * take both images to have the first one's size and depth.
 */
#include "OverlayHarness.h"

#include <windows.h>

#include <stdexcept>

namespace overlay_test {

using namespace fexhost;

std::wstring PathIn(const char* folder, const char* name) {
    return WindowsPath(Widen(std::string(folder) + "/" + name));
}

std::wstring ScratchPath(const char* folder, const char* name) {
    const std::wstring dir = WindowsPath(Widen(folder));
    CreateDirectoryW(dir.c_str(), nullptr);
    return dir + L"\\" + Widen(name);
}

OverlayEffect::OverlayEffect(const char* modulePath) {
    std::string error;
    if (!LoadReadyEffect(modulePath, module, effect, error)) throw std::runtime_error(error);
}

Ref<HostImage> OverlayEffect::Render(HostImage& input, int n) {
    auto target = MakeHost<HostImage>(input.Shape());
    auto targetFrame = MakeHost<HostFrame>(target);
    auto inputFrame = MakeHost<HostFrame>(Ref<HostImage>::Share(&input));
    auto position = MakeHost<HostPosition>();
    position->frameNumber = n;
    effect->Render(*targetFrame, inputFrame.get(), *position);
    return target;
}

Ref<HostImage> PatternImage(ImageShape shape) {
    auto image = MakeHost<HostImage>(shape);
    for (int y = 0; y < shape.height; ++y)
        for (int x = 0; x < shape.width; ++x) {
            uint8_t* p = image->At(x, y);
            // The casts wrap at 256: at (100, 10) the first byte is 310 - 256 = 54.
            p[0] = static_cast<uint8_t>(x * 3 + y);
            p[1] = static_cast<uint8_t>(y * 5);
            p[2] = static_cast<uint8_t>(255 - x);
            // In a 24-bit image this byte would already belong to the next pixel.
            if (shape.bits == 32) p[3] = 0x33;
        }
    return image;
}

Rgb PixelOf(HostImage& image, int x, int y) {
    const uint8_t* p = image.At(x, y);
    return {p[0], p[1], p[2]};
}

bool SamePixels(HostImage& a, HostImage& b) {
    const int n = a.GetBitsPerPixel() / 8;
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x)
            if (std::memcmp(a.At(x, y), b.At(x, y), n) != 0) return false;
    return true;
}

int CountDifferences(HostImage& a, HostImage& b, int x0, int y0, int x1, int y1, bool inside) {
    int n = 0;
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x) {
            const bool in = x >= x0 && x < x1 && y >= y0 && y < y1;
            // Comparing `in` with `inside` lets one test count either region; x1 and y1 themselves
            // lie outside. PixelOf reads three bytes, so a fourth one does not count.
            if (in == inside && !(PixelOf(a, x, y) == PixelOf(b, x, y))) ++n;
        }
    return n;
}

}  // namespace overlay_test
