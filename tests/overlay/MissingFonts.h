// Takes font families away from the preview's font choice while it lives, as a system
// without them would: the others are looked up as usual.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "PreviewFont.h"

namespace dialog_test {

class MissingFonts {
public:
    // `generic`: GDI+'s generic sans-serif family is missing too; `names`: these faces.
    MissingFonts(bool generic, std::vector<std::wstring> names) {
        State() = {generic, std::move(names)};
        overlay::PreviewFontLookup() = Lookup;
    }
    ~MissingFonts() {
        overlay::PreviewFontLookup() = overlay::SystemFontFamilyLookup;
        State() = {};
    }
    MissingFonts(const MissingFonts&) = delete;
    MissingFonts& operator=(const MissingFonts&) = delete;

    // Every face the choice knows of.
    static std::vector<std::wstring> AllFaces() {
        return {overlay::kPreviewFontFaces, overlay::kPreviewFontFaces + overlay::kPreviewFontFaceCount};
    }

private:
    struct Missing {
        bool generic = false;
        std::vector<std::wstring> names;
    };
    static Missing& State() {
        static Missing missing;
        return missing;
    }
    static overlay::GpStatus Lookup(const wchar_t* name, Gdiplus::GpFontFamily** family) {
        const Missing& m = State();
        if (!name ? m.generic : std::find(m.names.begin(), m.names.end(), name) != m.names.end())
            return Gdiplus::FontFamilyNotFound;
        return overlay::SystemFontFamilyLookup(name, family);
    }
};

}  // namespace dialog_test
