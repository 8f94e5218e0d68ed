#include "KeyloomHarness.h"

#include <windows.h>

#include <cstring>
#include <stdexcept>

namespace keyloom_test {

using namespace fexhost;

std::wstring Clip(const char* name) { return WindowsPath(Widen(std::string(FIXTURES) + "/" + name)); }

std::wstring Scratch(const char* name) {
    const std::wstring dir = WindowsPath(Widen(SCRATCH));
    CreateDirectoryW(dir.c_str(), nullptr);
    return dir + L"\\" + Widen(name);
}

Keyloom::Keyloom() {
    std::string error;
    if (!LoadReadyEffect(KEYLOOM_MODULE, module, effect, error)) throw std::runtime_error(error);
}

void Keyloom::Store(const overlay::KeyloomRecord& record) {
    std::vector<uint8_t> bytes(sizeof record);
    std::memcpy(bytes.data(), &record, sizeof record);
    effect->SetRecord(bytes);
}

Ref<HostImage> Keyloom::Render(HostImage& input, int n) {
    auto target = MakeHost<HostImage>(input.Shape());
    auto targetFrame = MakeHost<HostFrame>(target);
    auto inputFrame = MakeHost<HostFrame>(Ref<HostImage>::Share(&input));
    auto position = MakeHost<HostPosition>();
    position->frameNumber = n;
    effect->Render(*targetFrame, inputFrame.get(), *position);
    return target;
}

overlay::KeyloomRecord Record(const std::wstring& clip, int kind, overlay::Placement placement) {
    overlay::KeyloomRecord r;
    overlay::SetPathText(r.path, std::u16string(clip.begin(), clip.end()));
    r.kind = kind;
    r.placement = placement;
    return r;
}

void SetKey(overlay::KeyloomRecord& r, uint8_t red, uint8_t green, uint8_t blue, int tolerance, int transparency,
            int smoothing) {
    r.keySet = 1;
    r.keyRed = red;
    r.keyGreen = green;
    r.keyBlue = blue;
    r.toleranceAbove = r.toleranceBelow = tolerance;
    r.transparency = transparency;
    r.smoothing = smoothing;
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
            if (in == inside && std::memcmp(a.At(x, y), b.At(x, y), 3) != 0) ++n;
        }
    return n;
}

}  // namespace keyloom_test
