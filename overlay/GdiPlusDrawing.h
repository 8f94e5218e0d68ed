// Owning wrappers for the GDI+ objects the preview draws with: pens, fonts and string
// formats. Like the bitmap wrappers, each disposes of its object and keeps the last status.
#pragma once

#include "GdiPlusObjects.h"

namespace overlay {

class Pen {
public:
    Pen(Gdiplus::ARGB colour, float width) { status_ = gp::GdipCreatePen1(colour, width, Gdiplus::UnitPixel, &pen_); }
    ~Pen() {
        if (pen_) gp::GdipDeletePen(pen_);
    }
    Pen(const Pen&) = delete;
    Pen& operator=(const Pen&) = delete;
    Gdiplus::GpPen* get() const { return pen_; }

private:
    Gdiplus::GpPen* pen_ = nullptr;
    GpStatus status_ = Gdiplus::Ok;
};

// A font of the generic sans-serif family.
class SansSerifFont {
public:
    SansSerifFont(float points, int style) {
        status_ = gp::GdipGetGenericFontFamilySansSerif(&family_);
        // Systems without "Microsoft Sans Serif" have no generic family; Arial is the
        // sans-serif face every one of them maps.
        if (status_ != Gdiplus::Ok) status_ = gp::GdipCreateFontFamilyFromName(L"Arial", nullptr, &family_);
        if (status_ == Gdiplus::Ok) status_ = gp::GdipCreateFont(family_, points, style, Gdiplus::UnitPoint, &font_);
    }
    ~SansSerifFont() {
        if (font_) gp::GdipDeleteFont(font_);
        if (family_) gp::GdipDeleteFontFamily(family_);
    }
    SansSerifFont(const SansSerifFont&) = delete;
    SansSerifFont& operator=(const SansSerifFont&) = delete;
    Gdiplus::GpFont* get() const { return font_; }

private:
    Gdiplus::GpFontFamily* family_ = nullptr;
    Gdiplus::GpFont* font_ = nullptr;
    GpStatus status_ = Gdiplus::Ok;
};

class StringFormat {
public:
    StringFormat() { status_ = gp::GdipCreateStringFormat(0, LANG_NEUTRAL, &format_); }
    ~StringFormat() {
        if (format_) gp::GdipDeleteStringFormat(format_);
    }
    StringFormat(const StringFormat&) = delete;
    StringFormat& operator=(const StringFormat&) = delete;
    Gdiplus::GpStringFormat* get() const { return format_; }

private:
    Gdiplus::GpStringFormat* format_ = nullptr;
    GpStatus status_ = Gdiplus::Ok;
};

}  // namespace overlay
