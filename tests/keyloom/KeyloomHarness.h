// A Keyloom effect loaded from the built module and driven through the host stand-in.
#pragma once

#include <memory>
#include <string>

#include "Effect.h"
#include "HostPath.h"
#include "OverlayRecord.h"

namespace keyloom_test {

std::wstring Clip(const char* name);
// A path in the test's scratch folder (the folder is made when missing).
std::wstring Scratch(const char* name);

struct Keyloom {
    Keyloom();
    std::shared_ptr<fexhost::Module> module;
    std::unique_ptr<fexhost::Effect> effect;

    void Store(const overlay::KeyloomRecord& record);
    // Renders position frame `n` of `input` into a new target of the same shape.
    fexhost::Ref<fexhost::HostImage> Render(fexhost::HostImage& input, int n);
};

// A record for `clip` read by `kind` over the whole frame, no key colour.
overlay::KeyloomRecord Record(const std::wstring& clip, int kind, overlay::Placement placement = {0, 0, 360, 240});
void SetKey(overlay::KeyloomRecord& r, uint8_t red, uint8_t green, uint8_t blue, int tolerance, int transparency,
            int smoothing);

// An input frame whose every pixel differs from its neighbours.
fexhost::Ref<fexhost::HostImage> PatternImage(fexhost::ImageShape shape);
bool SamePixels(fexhost::HostImage& a, fexhost::HostImage& b);
// Pixels of `a` and `b` that differ, inside or outside [x0, x1) x [y0, y1).
int CountDifferences(fexhost::HostImage& a, fexhost::HostImage& b, int x0, int y0, int x1, int y1, bool inside);

}  // namespace keyloom_test
