// The font of the preview's text. GDI+'s generic sans-serif family is the first choice, then
// a few common sans-serif faces, and last the face of the system's default GUI font, which
// every system has: a stock Wine prefix has neither the generic family nor Arial, and text
// asked for in those alone does not show there.
#pragma once

#include <string>

#include "GdiPlusObjects.h"

namespace overlay {

// Looks a font family up by name, the generic sans-serif family for a null name. The GDI+
// calls by default; a test replaces it to take families away.
using FontFamilyLookup = GpStatus (*)(const wchar_t* name, Gdiplus::GpFontFamily** family);
FontFamilyLookup& PreviewFontLookup();
GpStatus SystemFontFamilyLookup(const wchar_t* name, Gdiplus::GpFontFamily** family);

// The faces tried after the generic family, in turn.
extern const wchar_t* const kPreviewFontFaces[];
extern const int kPreviewFontFaceCount;

class PreviewFont {
public:
    PreviewFont(float points, int style);
    ~PreviewFont();
    PreviewFont(const PreviewFont&) = delete;
    PreviewFont& operator=(const PreviewFont&) = delete;
    Gdiplus::GpFont* get() const { return font_; }
    // The family the font is of; empty without a font.
    std::wstring FamilyName() const;

private:
    bool FromGuiFont(float points, int style);
    Gdiplus::GpFont* font_ = nullptr;
};

}  // namespace overlay
