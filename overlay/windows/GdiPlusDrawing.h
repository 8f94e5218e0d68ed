// Owning wrappers for the GDI+ objects the preview draws with: pens and string formats (its
// font is in PreviewFont.h). Like the bitmap wrappers, each disposes of its object and keeps
// the last status.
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
