// Owners of what a window's paint uses: the window's own context, a memory surface the size
// of the client area (drawn into and copied in one go, so nothing flickers), the drawing
// layer's current surface, and the pens, brushes and bitmaps drawn with.
#pragma once

#include "Win32Layer.h"

// A window's device context for one paint.
class WindowDc {
public:
    explicit WindowDc(HWND window) : window_(window), dc_(window ? GetDC(window) : nullptr) {}
    ~WindowDc() {
        if (dc_) ReleaseDC(window_, dc_);
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    HDC get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// A memory surface of width × height compatible with `like`.
class OffscreenSurface {
public:
    OffscreenSurface(HDC like, int width, int height)
        : dc_(like ? CreateCompatibleDC(like) : nullptr),
          bitmap_(like ? CreateCompatibleBitmap(like, width, height) : nullptr),
          old_(dc_ && bitmap_ ? SelectObject(dc_, bitmap_) : nullptr) {}
    ~OffscreenSurface() {
        if (old_) SelectObject(dc_, old_);
        if (bitmap_) DeleteObject(bitmap_);
        if (dc_) DeleteDC(dc_);
    }
    OffscreenSurface(const OffscreenSurface&) = delete;
    OffscreenSurface& operator=(const OffscreenSurface&) = delete;
    // Null when the system had none to give: the paint then goes straight to the window.
    HDC get() const { return old_ ? dc_ : nullptr; }

private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

// Makes `surface` the drawing layer's current surface while alive.
class CurrentSurface {
public:
    explicit CurrentSurface(HDC surface) { SetDrawingSurface(FromHdc(surface)); }
    ~CurrentSurface() { SetDrawingSurface(nullptr); }
    CurrentSurface(const CurrentSurface&) = delete;
    CurrentSurface& operator=(const CurrentSurface&) = delete;
};

// Owns a GDI pen, brush or bitmap.
class GdiObject {
public:
    explicit GdiObject(HGDIOBJ object) : object_(object) {}
    ~GdiObject() {
        if (object_) DeleteObject(object_);
    }
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    HGDIOBJ get() const { return object_; }

private:
    HGDIOBJ object_;
};

// Selects an object into a device context for one figure and puts the old one back.
class Selected {
public:
    Selected(HDC dc, HGDIOBJ object) : dc_(dc), old_(object ? SelectObject(dc, object) : nullptr) {}
    ~Selected() {
        if (old_) SelectObject(dc_, old_);
    }
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};
