/*
 * Turns fixture and scratch names into full paths and fills in effect records, so that a test can
 * store a record in a loaded Keyloom and render with it.
 */
#include "KeyloomHarness.h"

namespace keyloom_test {

std::wstring Clip(const char* name) { return overlay_test::PathIn(FIXTURES, name); }

std::wstring Scratch(const char* name) { return overlay_test::ScratchPath(SCRATCH, name); }

Keyloom::Keyloom() : OverlayEffect(KEYLOOM_MODULE) {}

overlay::KeyloomRecord Record(const std::wstring& clip, int kind, overlay::Placement placement) {
    overlay::KeyloomRecord r;
    // Copied unit by unit, which keeps UTF-16 intact because wchar_t is 16 bits on Windows.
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

}  // namespace keyloom_test
