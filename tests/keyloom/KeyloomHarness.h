// A Keyloom effect loaded from the built module and driven through the host stand-in.
#pragma once

#include <string>

#include "OverlayHarness.h"
#include "OverlayRecord.h"

namespace keyloom_test {

using overlay_test::CountDifferences;
using overlay_test::PatternImage;
using overlay_test::SamePixels;

std::wstring Clip(const char* name);
// A path in the test's scratch folder (the folder is made when missing).
std::wstring Scratch(const char* name);

struct Keyloom : overlay_test::OverlayEffect {
    Keyloom();
};

// A record for `clip` read by `kind` over the whole frame, no key colour.
overlay::KeyloomRecord Record(const std::wstring& clip, int kind, overlay::Placement placement = {0, 0, 360, 240});
void SetKey(overlay::KeyloomRecord& r, uint8_t red, uint8_t green, uint8_t blue, int tolerance, int transparency,
            int smoothing);

}  // namespace keyloom_test
