/*
 * Brings up and takes down the state the Win32 layer shares: resource module and number, fonts and
 * settings. StartPlatform fills it and reads the settings file; StopPlatform deletes the fonts and
 * writes the settings back. The accessors in between hand the state out.
 */
#include "Platform.h"
#include "Win32Layer.h"

#include <cstring>

#include "CrossPlatformResources.h"
#include "Settings.h"
#include "SystemSteps.h"

namespace {

int gResourceNumber = 0;
HFONT gFonts[kFontCount] = {};

// Every font is Arial, swiss family: the editor always asks for a sans-serif face.
HFONT MakeFont(int size, bool bold) {
    // The minus sign makes size the height of the characters rather than of the whole cell.
    return CreateFontW(-size, 0, 0, 0, bold ? 700 : 500, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS | DEFAULT_PITCH, L"Arial");
}

}  // namespace

void StartPlatform(ModuleHandle module, const char* applicationName, int resourceNumber) {
    SetResourceModule(module);
    gResourceNumber = resourceNumber;
    gFonts[kFont8] = MakeFont(8, false);
    gFonts[kFont10] = MakeFont(10, false);
    gFonts[kFont12] = MakeFont(12, false);
    gFonts[kFont13Bold] = MakeFont(13, true);
    gFonts[kFont20] = MakeFont(20, false);
    SetApplicationName(applicationName);
    ClearWindowList();
    ReadSettingsFile();
}

void StopPlatform() {
    for (HFONT& f : gFonts) {
        if (f) DeleteObject(f);
        // Cleared so that a second stop deletes nothing twice.
        f = nullptr;
    }
    WriteSettingsFile();
}

ModuleHandle ResourceInstance() { return ResourceModule(); }
int PlatformResourceNumber() { return gResourceNumber; }
HFONT PlatformFont(EditorFont which) { return which >= 0 && which < kFontCount ? gFonts[which] : nullptr; }

