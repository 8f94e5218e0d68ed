// A Plateon effect loaded from the built module and driven through the host stand-in.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Effect.h"
#include "HostPath.h"
#include "OverlayRecord.h"

namespace plateon_test {

std::wstring Fixture(const char* name);
// A writable copy of a fixture under a name of its own.
std::wstring ScratchCopy(const char* fixture, const char* name);

struct Plateon {
    Plateon();
    std::shared_ptr<fexhost::Module> module;
    std::unique_ptr<fexhost::Effect> effect;

    void Store(const overlay::PlateonRecord& record);
    // Renders frame 0 of `input` into a new target of the same shape.
    fexhost::Ref<fexhost::HostImage> Render(fexhost::HostImage& input);
};

overlay::PlateonRecord Record(const std::wstring& path, overlay::Placement placement, int opacity);

// An input frame whose every pixel differs from its neighbours, fourth byte 0x33.
fexhost::Ref<fexhost::HostImage> PatternImage(fexhost::ImageShape shape);

struct Rgb {
    uint8_t b, g, r;
    bool operator==(const Rgb& o) const { return b == o.b && g == o.g && r == o.r; }
};
Rgb PixelOf(fexhost::HostImage& image, int x, int y);
// Pixels of `a` and `b` that differ, inside or outside the rectangle [x0, x1) x [y0, y1).
int CountDifferences(fexhost::HostImage& a, fexhost::HostImage& b, int x0, int y0, int x1, int y1, bool inside);

}  // namespace plateon_test
