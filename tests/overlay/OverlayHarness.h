// An overlay effect (Keyloom or Plateon) loaded from its built module and driven through the
// host stand-in, with the frames and pixel comparisons both effects' tests use.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Effect.h"
#include "HostPath.h"

namespace overlay_test {

// FOLDER/NAME as a Windows path.
std::wstring PathIn(const char* folder, const char* name);
// FOLDER/NAME as a Windows path, the folder made when missing.
std::wstring ScratchPath(const char* folder, const char* name);

struct OverlayEffect {
    explicit OverlayEffect(const char* modulePath);
    std::shared_ptr<fexhost::Module> module;
    std::unique_ptr<fexhost::Effect> effect;

    template <class Record>
    void Store(const Record& record) {
        std::vector<uint8_t> bytes(sizeof record);
        std::memcpy(bytes.data(), &record, sizeof record);
        effect->SetRecord(bytes);
    }
    // Renders position frame `n` of `input` into a new target of the same shape.
    fexhost::Ref<fexhost::HostImage> Render(fexhost::HostImage& input, int n = 0);
};

// An input frame whose every pixel differs from its neighbours, fourth byte 0x33.
fexhost::Ref<fexhost::HostImage> PatternImage(fexhost::ImageShape shape);

struct Rgb {
    uint8_t b, g, r;
    bool operator==(const Rgb& o) const { return b == o.b && g == o.g && r == o.r; }
};
Rgb PixelOf(fexhost::HostImage& image, int x, int y);
// Every byte of every pixel the same.
bool SamePixels(fexhost::HostImage& a, fexhost::HostImage& b);
// Pixels of `a` and `b` whose colour differs, inside or outside [x0, x1) x [y0, y1).
int CountDifferences(fexhost::HostImage& a, fexhost::HostImage& b, int x0, int y0, int x1, int y1, bool inside);

}  // namespace overlay_test
