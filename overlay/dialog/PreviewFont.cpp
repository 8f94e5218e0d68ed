/*
 * Finds a GDI+ font for the preview by trying families in turn until one yields a font. The
 * constructor asks for the generic family, then the listed faces, and falls back on the stock GUI
 * font through GDI. By-name lookups go through the replaceable PreviewFontLookup, but the GUI font
 * does not, so it can still be found when a test takes the families away. PreviewFont owns the
 * resulting font and deletes it.
 */
#include "PreviewFont.h"

namespace overlay {

const wchar_t* const kPreviewFontFaces[] = {L"Arial", L"Microsoft Sans Serif", L"Tahoma", L"Liberation Sans",
                                            L"DejaVu Sans"};
const int kPreviewFontFaceCount = static_cast<int>(sizeof kPreviewFontFaces / sizeof kPreviewFontFaces[0]);

GpStatus SystemFontFamilyLookup(const wchar_t* name, Gdiplus::GpFontFamily** family) {
    return name ? gp::GdipCreateFontFamilyFromName(name, nullptr, family)
                : gp::GdipGetGenericFontFamilySansSerif(family);
}

FontFamilyLookup& PreviewFontLookup() {
    static FontFamilyLookup lookup = SystemFontFamilyLookup;
    return lookup;
}

namespace {

// A font of `family` at `points`; the family is the caller's to delete.
Gdiplus::GpFont* FontOf(Gdiplus::GpFontFamily* family, float points, int style) {
    Gdiplus::GpFont* font = nullptr;
    if (gp::GdipCreateFont(family, points, style, Gdiplus::UnitPoint, &font) != Gdiplus::Ok) return nullptr;
    return font;
}

// A null `name` means the generic family. The family is deleted whether or not a font came of it,
// and null tells the constructor to try the next choice.
Gdiplus::GpFont* FromFamily(const wchar_t* name, float points, int style) {
    Gdiplus::GpFontFamily* family = nullptr;
    if (PreviewFontLookup()(name, &family) != Gdiplus::Ok || !family) return nullptr;
    Gdiplus::GpFont* font = FontOf(family, points, style);
    gp::GdipDeleteFontFamily(family);
    return font;
}

}  // namespace

PreviewFont::PreviewFont(float points, int style) {
    font_ = FromFamily(nullptr, points, style);
    for (int i = 0; !font_ && i < kPreviewFontFaceCount; ++i) font_ = FromFamily(kPreviewFontFaces[i], points, style);
    // If this fails too, font_ stays null, get() returns null and FamilyName() is empty.
    if (!font_) FromGuiFont(points, style);
}

PreviewFont::~PreviewFont() {
    if (font_) gp::GdipDeleteFont(font_);
}

bool PreviewFont::FromGuiFont(float points, int style) {
    // GDI+ takes the GUI font through GDI, which resolves its face ("MS Shell Dlg") to the
    // one installed, at the wanted size and style.
    LOGFONTW logfont{};
    if (!GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof logfont, &logfont)) return false;
    HDC screen = GetDC(nullptr);
    if (!screen) return false;
    // The negative sign asks GDI for character height, not cell height. The size is taken in
    // tenths of a point, so 9 points at 96 dots per inch is 90 * 96 / 720 = 12, stored as -12.
    logfont.lfHeight = -MulDiv(static_cast<int>(points * 10.0f + 0.5f), GetDeviceCaps(screen, LOGPIXELSY), 720);
    logfont.lfWidth = 0;
    logfont.lfWeight = (style & Gdiplus::FontStyleBold) ? FW_BOLD : FW_NORMAL;
    logfont.lfItalic = (style & Gdiplus::FontStyleItalic) ? TRUE : FALSE;
    Gdiplus::GpFont* font = nullptr;
    const bool made = gp::GdipCreateFontFromLogfontW(screen, &logfont, &font) == Gdiplus::Ok && font;
    ReleaseDC(nullptr, screen);
    if (!made) return false;
    // The same family at the wanted size in points, as the other choices are made.
    Gdiplus::GpFontFamily* family = nullptr;
    if (gp::GdipGetFamily(font, &family) == Gdiplus::Ok && family) {
        // If the family cannot give a font at this size and style, the one made from the LOGFONT
        // is kept.
        if (Gdiplus::GpFont* sized = FontOf(family, points, style)) {
            gp::GdipDeleteFont(font);
            font = sized;
        }
        gp::GdipDeleteFontFamily(family);
    }
    font_ = font;
    return true;
}

std::wstring PreviewFont::FamilyName() const {
    Gdiplus::GpFontFamily* family = nullptr;
    if (!font_ || gp::GdipGetFamily(font_, &family) != Gdiplus::Ok || !family) return {};
    wchar_t name[LF_FACESIZE] = {};
    const GpStatus status = gp::GdipGetFamilyName(family, name, LANG_NEUTRAL);
    gp::GdipDeleteFontFamily(family);
    return status == Gdiplus::Ok ? name : std::wstring();
}

}  // namespace overlay
