// Reading back the numbered test clips (scripts/make-keyloom-fixtures.sh): which frame a
// picture shows, and whether it is upright.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "ClipFrame.h"
#include "GdiPlusObjects.h"

namespace keyloom::test {

// A fixture's path as Windows sees it.
std::wstring FixturePath(const char* name);

struct Rgb {
    int r, g, b;
};
using PixelAt = std::function<Rgb(int x, int y)>;

// The frame number the picture shows, or -1 when its bands are not where an upright frame
// has them (reddish top, bit blocks in the middle, key green at the bottom).
int FrameNumberOf(int width, int height, const PixelAt& at);
int FrameNumberOf(const ClipFrame& frame);
int FrameNumberOf(const overlay::Bitmap& bitmap);

}  // namespace keyloom::test
