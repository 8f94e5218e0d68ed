// The preview's font choice under Wine: with the preferred families taken away it falls
// back to a family the system has, and with every named one gone to the GUI font's.
#include <gtest/gtest.h>

#include <windows.h>

#include "GdiPlusObjects.h"
#include "MissingFonts.h"
#include "PreviewFont.h"

using dialog_test::MissingFonts;

namespace {

struct GdiPlus {
    overlay::GdiPlusSession session;
    GdiPlus() { session.Start(); }
};

// The family name GDI+ gives the face `name`, empty when the system lacks it.
std::wstring FamilyOf(const wchar_t* name) {
    Gdiplus::GpFontFamily* family = nullptr;
    if (overlay::SystemFontFamilyLookup(name, &family) != Gdiplus::Ok || !family) return {};
    wchar_t text[LF_FACESIZE] = {};
    overlay::gp::GdipGetFamilyName(family, text, LANG_NEUTRAL);
    overlay::gp::GdipDeleteFontFamily(family);
    return text;
}

// The face GDI gives the system's default GUI font.
std::wstring GuiFontFace() {
    HDC screen = GetDC(nullptr);
    HGDIOBJ old = SelectObject(screen, GetStockObject(DEFAULT_GUI_FONT));
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(screen, LF_FACESIZE, face);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    return face;
}

}  // namespace

TEST(PreviewFont, FallsBackToAFamilyTheSystemHasEndingWithTheGuiFont) {
    GdiPlus gdiplus;
    const std::vector<std::wstring> all = MissingFonts::AllFaces();
    struct Case {
        const char* what;
        bool generic;
        std::vector<std::wstring> missing;
    } cases[] = {
        {"everything there", false, {}},
        {"a stock Wine prefix: no generic family, no Arial", true, {L"Arial"}},
        {"only the last face", true, {all.begin(), all.end() - 1}},
        {"no named family at all", true, all},
    };
    for (const Case& c : cases) {
        MissingFonts missing(c.generic, c.missing);
        // What the choice should come to: the generic family, the first face left that the
        // system has, or the GUI font's face.
        std::wstring expected = c.generic ? L"" : FamilyOf(nullptr);
        for (const std::wstring& face : all)
            if (expected.empty() && std::find(c.missing.begin(), c.missing.end(), face) == c.missing.end())
                expected = FamilyOf(face.c_str());
        if (expected.empty()) expected = GuiFontFace();
        ASSERT_FALSE(expected.empty()) << c.what;

        const overlay::PreviewFont font(9.0f, Gdiplus::FontStyleRegular);
        ASSERT_NE(font.get(), nullptr) << c.what;
        EXPECT_EQ(font.FamilyName(), expected) << c.what;
        float size = 0;
        overlay::gp::GdipGetFontSize(font.get(), &size);
        Gdiplus::Unit unit{};
        overlay::gp::GdipGetFontUnit(font.get(), &unit);
        EXPECT_EQ(unit, Gdiplus::UnitPoint) << c.what;
        EXPECT_FLOAT_EQ(size, 9.0f) << c.what;
    }
}
