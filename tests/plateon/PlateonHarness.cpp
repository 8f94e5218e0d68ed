#include "PlateonHarness.h"

#include <windows.h>

#include <cstring>
#include <stdexcept>

namespace plateon_test {

using namespace fexhost;

std::wstring Fixture(const char* name) { return WindowsPath(Widen(std::string(FIXTURES) + "/" + name)); }

std::wstring ScratchCopy(const char* fixture, const char* name) {
    const std::wstring dir = WindowsPath(Widen(SCRATCH));
    CreateDirectoryW(dir.c_str(), nullptr);
    const std::wstring to = dir + L"\\" + Widen(name);
    CopyFileW(Fixture(fixture).c_str(), to.c_str(), FALSE);
    return to;
}

Plateon::Plateon() {
    std::string error;
    if (!LoadReadyEffect(PLATEON_MODULE, module, effect, error)) throw std::runtime_error(error);
}

void Plateon::Store(const overlay::PlateonRecord& record) {
    std::vector<uint8_t> bytes(sizeof record);
    std::memcpy(bytes.data(), &record, sizeof record);
    effect->SetRecord(bytes);
}

Ref<HostImage> Plateon::Render(HostImage& input) {
    auto target = MakeHost<HostImage>(input.Shape());
    auto targetFrame = MakeHost<HostFrame>(target);
    auto inputFrame = MakeHost<HostFrame>(Ref<HostImage>::Share(&input));
    auto position = MakeHost<HostPosition>();
    effect->Render(*targetFrame, inputFrame.get(), *position);
    return target;
}

overlay::PlateonRecord Record(const std::wstring& path, overlay::Placement placement, int opacity) {
    overlay::PlateonRecord r;
    overlay::SetPathText(r.path, std::u16string(path.begin(), path.end()));
    r.placement = placement;
    r.opacity = opacity;
    return r;
}

Ref<HostImage> PatternImage(ImageShape shape) {
    auto image = MakeHost<HostImage>(shape);
    for (int y = 0; y < shape.height; ++y)
        for (int x = 0; x < shape.width; ++x) {
            uint8_t* p = image->At(x, y);
            p[0] = static_cast<uint8_t>(x * 3 + y);
            p[1] = static_cast<uint8_t>(y * 5);
            p[2] = static_cast<uint8_t>(255 - x);
            if (shape.bits == 32) p[3] = 0x33;
        }
    return image;
}

Rgb PixelOf(HostImage& image, int x, int y) {
    const uint8_t* p = image.At(x, y);
    return {p[0], p[1], p[2]};
}

int CountDifferences(HostImage& a, HostImage& b, int x0, int y0, int x1, int y1, bool inside) {
    int n = 0;
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x) {
            const bool in = x >= x0 && x < x1 && y >= y0 && y < y1;
            if (in == inside && !(PixelOf(a, x, y) == PixelOf(b, x, y))) ++n;
        }
    return n;
}

}  // namespace plateon_test
