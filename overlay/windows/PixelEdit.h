// Rewriting the pixels of a 32-bit ARGB bitmap in place: the preview's overlay rules (opacity,
// key) run over the scaled overlay this way.
#pragma once

#include <cstdint>

#include "GdiPlusObjects.h"

namespace overlay {

// Replaces every pixel p (0xAARRGGBB) of `bitmap` by fn(p). Returns the GDI+ status.
template <class Fn>
GpStatus RewritePixels(Bitmap& bitmap, Fn fn) {
    if (!bitmap) return Gdiplus::InvalidParameter;
    const int w = bitmap.Width(), h = bitmap.Height();
    const Gdiplus::GpRect all(0, 0, w, h);
    Gdiplus::BitmapData data{};
    GpStatus s = gp::GdipBitmapLockBits(bitmap.get(), &all, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeWrite,
                                        PixelFormat32bppARGB, &data);
    if (s != Gdiplus::Ok) return s;
    for (int y = 0; y < h; ++y) {
        uint32_t* row =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(data.Scan0) + static_cast<intptr_t>(y) * data.Stride);
        for (int x = 0; x < w; ++x) row[x] = fn(row[x]);
    }
    return gp::GdipBitmapUnlockBits(bitmap.get(), &data);
}

}  // namespace overlay
