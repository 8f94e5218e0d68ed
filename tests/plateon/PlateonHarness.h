// A Plateon effect loaded from the built module and driven through the host stand-in.
#pragma once

#include <string>

#include "OverlayHarness.h"
#include "OverlayRecord.h"

namespace plateon_test {

using overlay_test::CountDifferences;
using overlay_test::PatternImage;
using overlay_test::PixelOf;
using overlay_test::Rgb;

std::wstring Fixture(const char* name);
// A writable copy of a fixture under a name of its own.
std::wstring ScratchCopy(const char* fixture, const char* name);

struct Plateon : overlay_test::OverlayEffect {
    Plateon();
};

overlay::PlateonRecord Record(const std::wstring& path, overlay::Placement placement, int opacity);

}  // namespace plateon_test
