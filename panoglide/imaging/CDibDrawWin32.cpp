/*
 * Draws the picture through GDI by handing its header and pixel blocks straight to StretchDIBits.
 */
#include <windows.h>

#include <cstdlib>

#include "CDib.h"

void CDib::DrawRect(const DibRect& destination, const DibRect& source, DrawContext dc) {
    if (!header_ || !pixels_ || !dc) {
        return;
    }
    HDC hdc = static_cast<HDC>(dc);
    // The picture is already a DIB: GDI draws it straight from our blocks.
    SetStretchBltMode(hdc, COLORONCOLOR);
    // The cast works because the palette follows the 40-byte header directly, as in BITMAPINFO.
    // Sizes are made positive, so swapped rectangle edges do not mirror the picture.
    StretchDIBits(hdc, destination.left, destination.top, std::abs(destination.right - destination.left),
                  std::abs(destination.bottom - destination.top), source.left, source.top,
                  std::abs(source.right - source.left), std::abs(source.bottom - source.top), pixels_.get(),
                  reinterpret_cast<const BITMAPINFO*>(header_.get()), DIB_RGB_COLORS, SRCCOPY);
}
