/*
 * Finds fixtures, copies them to scratch and builds the records for tests of an effect loaded from
 * the Plateon module.
 */
#include "PlateonHarness.h"

#include <windows.h>

namespace plateon_test {

std::wstring Fixture(const char* name) { return overlay_test::PathIn(FIXTURES, name); }

std::wstring ScratchCopy(const char* fixture, const char* name) {
    const std::wstring to = overlay_test::ScratchPath(SCRATCH, name);
    // FALSE lets the copy replace one left by an earlier run.
    CopyFileW(Fixture(fixture).c_str(), to.c_str(), FALSE);
    return to;
}

Plateon::Plateon() : OverlayEffect(PLATEON_MODULE) {}

overlay::PlateonRecord Record(const std::wstring& path, overlay::Placement placement, int opacity) {
    overlay::PlateonRecord r;
    overlay::SetPathText(r.path, std::u16string(path.begin(), path.end()));
    r.placement = placement;
    r.opacity = opacity;
    return r;
}

}  // namespace plateon_test
