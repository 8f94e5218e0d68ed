// Owning wrappers for the GDI+ objects the overlay effects use, and the bitmap helpers.
//
// Every wrapper owns exactly one GDI+ object, disposes of it when destroyed and keeps the
// status of the last GDI+ call made for it. Drawing failures end there: a failed bitmap is
// an empty wrapper that draws nothing.
#pragma once

#include <windows.h>

#include <memory>

// The flat API only; the C++ classes of the header are not used.
#include <gdiplus.h>

#include "LayerBlend.h"

namespace overlay {

namespace gp = Gdiplus::DllExports;
using Gdiplus::GpStatus;

class GdiPlusSession {
public:
    GdiPlusSession() = default;
    ~GdiPlusSession() { Stop(); }
    GdiPlusSession(const GdiPlusSession&) = delete;
    GdiPlusSession& operator=(const GdiPlusSession&) = delete;
    bool Start();  // version 1, with GDI+'s own background thread
    void Stop();

private:
    ULONG_PTR token_ = 0;
};

class Bitmap {
public:
    Bitmap() = default;
    explicit Bitmap(Gdiplus::GpBitmap* bitmap, GpStatus status = Gdiplus::Ok) : bitmap_(bitmap), status_(status) {}
    ~Bitmap() { Reset(); }
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
    Bitmap(Bitmap&& o) noexcept : bitmap_(o.bitmap_), status_(o.status_) { o.bitmap_ = nullptr; }
    Bitmap& operator=(Bitmap&& o) noexcept {
        if (this != &o) {
            Reset();
            bitmap_ = o.bitmap_;
            status_ = o.status_;
            o.bitmap_ = nullptr;
        }
        return *this;
    }

    Gdiplus::GpBitmap* get() const { return bitmap_; }
    Gdiplus::GpImage* image() const { return reinterpret_cast<Gdiplus::GpImage*>(bitmap_); }
    explicit operator bool() const { return bitmap_ != nullptr; }
    GpStatus status() const { return status_; }
    void set_status(GpStatus s) { status_ = s; }
    int Width() const;
    int Height() const;
    void Reset();

private:
    Gdiplus::GpBitmap* bitmap_ = nullptr;
    GpStatus status_ = Gdiplus::Ok;
};

class SolidBrush {
public:
    explicit SolidBrush(Gdiplus::ARGB colour);
    ~SolidBrush();
    SolidBrush(const SolidBrush&) = delete;
    SolidBrush& operator=(const SolidBrush&) = delete;
    Gdiplus::GpBrush* get() const { return reinterpret_cast<Gdiplus::GpBrush*>(brush_); }
    GpStatus status() const { return status_; }

private:
    Gdiplus::GpSolidFill* brush_ = nullptr;
    GpStatus status_ = Gdiplus::Ok;
};

class Graphics {
public:
    explicit Graphics(const Bitmap& target);
    explicit Graphics(HDC dc);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;
    Gdiplus::GpGraphics* get() const { return graphics_; }
    explicit operator bool() const { return graphics_ != nullptr; }
    GpStatus status() const { return status_; }
    // Draws the whole of `source` stretched to (x, y, w, h) with the default quality.
    void DrawImage(const Bitmap& source, int x, int y, int w, int h);

private:
    Gdiplus::GpGraphics* graphics_ = nullptr;
    GpStatus status_ = Gdiplus::Ok;
};

using BitmapPtr = std::unique_ptr<Bitmap>;

// A w x h 32-bit ARGB bitmap, every pixel transparent black; an empty wrapper (status
// OutOfMemory) when w x h exceeds kMaxLayerPixels.
BitmapPtr NewLayer(int w, int h);
// A new w x h ARGB bitmap with `source` drawn over all of it; a missing source gives a
// transparent bitmap, a size past kMaxLayerPixels an empty wrapper.
BitmapPtr ScaledCopy(const Bitmap* source, int w, int h);
// Top-down rows of blue, green, red (rows padded to 4 bytes) as an opaque ARGB bitmap.
BitmapPtr FromRows24(const uint8_t* rows, int w, int h);
// A host frame's pixels as a GDI+ bitmap, through a device-dependent bitmap of the window.
BitmapPtr FromDib(HWND window, const BITMAPINFOHEADER& header, const void* pixels);
BitmapPtr Clone(const Bitmap& source);
// Decodes a picture file; an undecodable file, or one that fails CheckPictureFile, gives an
// empty wrapper with the status.
BitmapPtr FromFile(const wchar_t* path);

// Reads `area` (clipped to the bitmap) of a 32-bit ARGB bitmap.
LayerPixels ReadPixels(const Bitmap& layer, FrameRect area);
// The smallest rectangle of `pixels` holding every pixel that is not fully transparent.
LayerPixels TrimTransparent(LayerPixels pixels);

}  // namespace overlay
