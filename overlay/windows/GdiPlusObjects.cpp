/*
 * Creates, copies, loads and reads GDI+ bitmaps through the flat API, with each object held by a
 * wrapper that disposes of it. NewLayer makes the blank ARGB surface that ScaledCopy draws on, and
 * FromRows24 goes through ScaledCopy to get a bitmap with pixels of its own. Failures are not
 * thrown but left as a status on the returned wrapper, which may be empty. ReadPixels and
 * TrimTransparent take pixels out into plain memory, where no GDI+ object is needed any more. A
 * GdiPlusSession must be started before these calls and stopped only after the last bitmap is
 * gone.
 */
#include "GdiPlusObjects.h"

#include <algorithm>
#include <cstring>

#include "PictureFileCheck.h"
#include "WindowedFileBytes.h"

namespace overlay {

using namespace Gdiplus;

bool GdiPlusSession::Start() {
    // A token other than zero means GDI+ is running, so a second Start does not open a second
    // session that Stop would miss.
    if (token_ != 0) return true;
    GdiplusStartupInput input;  // version 1, background thread not suppressed
    return GdiplusStartup(&token_, &input, nullptr) == Ok;
}

void GdiPlusSession::Stop() {
    if (token_ == 0) return;
    GdiplusShutdown(token_);
    // Cleared so that the destructor's Stop does nothing after an explicit one.
    token_ = 0;
}

int Bitmap::Width() const {
    // Stays 0 for an empty wrapper or a failed call, which callers see as an empty bitmap.
    UINT w = 0;
    if (bitmap_) gp::GdipGetImageWidth(image(), &w);
    return static_cast<int>(w);
}

int Bitmap::Height() const {
    UINT h = 0;
    if (bitmap_) gp::GdipGetImageHeight(image(), &h);
    return static_cast<int>(h);
}

// The status is left as it was, so the reason for an earlier failure can still be read.
void Bitmap::Reset() {
    if (bitmap_) gp::GdipDisposeImage(image());
    bitmap_ = nullptr;
}

SolidBrush::SolidBrush(ARGB colour) { status_ = gp::GdipCreateSolidFill(colour, &brush_); }

SolidBrush::~SolidBrush() {
    if (brush_) gp::GdipDeleteBrush(get());
}

Graphics::Graphics(const Bitmap& target) {
    if (target)
        status_ = gp::GdipGetImageGraphicsContext(target.image(), &graphics_);
    else
        status_ = InvalidParameter;
}

Graphics::Graphics(HDC dc) { status_ = gp::GdipCreateFromHDC(dc, &graphics_); }

Graphics::~Graphics() {
    if (graphics_) gp::GdipDeleteGraphics(graphics_);
}

void Graphics::DrawImage(const Bitmap& source, int x, int y, int w, int h) {
    // Returns without touching the status: a failure from the constructor remains for ScaledCopy
    // to pass on.
    if (!graphics_ || !source) return;
    status_ = gp::GdipDrawImageRectI(graphics_, source.image(), x, y, w, h);
}

namespace {

// Runs `fn(data)` with the bitmap's pixels locked as 32-bit ARGB.
template <class Fn>
GpStatus WithLockedPixels(const Bitmap& b, const GpRect& rect, UINT mode, Fn fn) {
    BitmapData data{};
    GpStatus s = gp::GdipBitmapLockBits(b.get(), &rect, mode, PixelFormat32bppARGB, &data);
    if (s != Ok) return s;
    fn(data);
    // Changes made under a write lock reach the bitmap at the unlock, so its status counts as the
    // result.
    return gp::GdipBitmapUnlockBits(b.get(), &data);
}

}  // namespace

// The returned pointer is not null even on failure; test the wrapper and its status. The product
// is taken in 64 bits because 65536 x 65536 would come out as 0 in 32.
BitmapPtr NewLayer(int w, int h) {
    auto out = std::make_unique<Bitmap>();
    if (w <= 0 || h <= 0) {
        out->set_status(InvalidParameter);
        return out;
    }
    // GDI+ works the byte count out in 32 bits: a size past the limit would wrap it.
    if (static_cast<int64_t>(w) * h > kMaxLayerPixels) {
        out->set_status(OutOfMemory);
        return out;
    }
    GpBitmap* bmp = nullptr;
    // With no stride and no buffer given, GDI+ allocates the pixels and owns them.
    GpStatus s = gp::GdipCreateBitmapFromScan0(w, h, 0, PixelFormat32bppARGB, nullptr, &bmp);
    *out = Bitmap(bmp, s);
    if (!*out) return out;
    const GpRect all(0, 0, w, h);
    // Cleared row by row, since the stride belongs to GDI+ and may differ from w * 4.
    out->set_status(WithLockedPixels(*out, all, ImageLockModeWrite, [&](BitmapData& d) {
        for (int y = 0; y < h; ++y)
            std::memset(static_cast<uint8_t*>(d.Scan0) + static_cast<intptr_t>(y) * d.Stride, 0,
                        static_cast<size_t>(w) * 4);
    }));
    return out;
}

BitmapPtr ScaledCopy(const Bitmap* source, int w, int h) {
    BitmapPtr out = NewLayer(w, h);
    // A missing source leaves the transparent layer with its Ok status; a failed layer keeps the
    // status from NewLayer.
    if (!*out || !source || !*source) return out;
    Graphics g(*out);
    g.DrawImage(*source, 0, 0, w, h);
    out->set_status(g.status());
    return out;
}

BitmapPtr FromRows24(const uint8_t* rows, int w, int h) {
    GpBitmap* raw = nullptr;
    // Rounds a row up to a multiple of 4 bytes: w = 5 gives 15 + 3 = 18, masked to 16; w = 4 stays
    // at 12.
    const int stride = (w * 3 + 3) & ~3;
    // This bitmap uses the caller's rows in place. The ARGB copy made next has its own pixels, so
    // the rows need to last only until the return.
    GpStatus s = gp::GdipCreateBitmapFromScan0(w, h, stride, PixelFormat24bppRGB, const_cast<BYTE*>(rows), &raw);
    Bitmap rgb(raw, s);
    BitmapPtr out = ScaledCopy(&rgb, w, h);
    // ScaledCopy takes an empty source for a missing one and reports success, so the real error is
    // put back here.
    if (!rgb) out->set_status(s);
    return out;
}

BitmapPtr FromDib(HWND window, const BITMAPINFOHEADER& header, const void* pixels) {
    auto out = std::make_unique<Bitmap>();
    HDC dc = GetDC(window);
    BITMAPINFO info{};
    info.bmiHeader = header;
    HBITMAP ddb = CreateDIBitmap(dc, &header, CBM_INIT, pixels, &info, DIB_RGB_COLORS);
    // Released before the result is looked at, so that a failed conversion does not keep the
    // window's DC.
    ReleaseDC(window, dc);
    if (!ddb) {
        out->set_status(Win32Error);
        return out;
    }
    GpBitmap* bmp = nullptr;
    GpStatus s = gp::GdipCreateBitmapFromHBITMAP(ddb, nullptr, &bmp);
    DeleteObject(ddb);
    *out = Bitmap(bmp, s);
    return out;
}

BitmapPtr Clone(const Bitmap& source) {
    auto out = std::make_unique<Bitmap>();
    // An empty source gives an empty wrapper whose status is still Ok: test the wrapper, not the
    // status.
    if (!source) return out;
    GpImage* copy = nullptr;
    GpStatus s = gp::GdipCloneImage(source.image(), &copy);
    *out = Bitmap(reinterpret_cast<GpBitmap*>(copy), s);
    return out;
}

BitmapPtr FromFile(const wchar_t* path) {
    auto out = std::make_unique<Bitmap>();
    {
        // GDI+ reads outside its buffers on some damaged headers: it only sees sound files.
        WindowedFileBytes bytes(path);
        if (!bytes.IsOpen()) {
            out->set_status(Gdiplus::FileNotFound);
            return out;
        }
        // A true result means the file is refused. The inner block ends before GDI+ opens the
        // path, so the checker's hold on the file is gone by then.
        if (CheckPictureFile(bytes)) {
            out->set_status(Gdiplus::UnknownImageFormat);
            return out;
        }
    }
    GpBitmap* bmp = nullptr;
    GpStatus s = gp::GdipCreateBitmapFromFile(path, &bmp);
    if (s != Ok && bmp) {
        gp::GdipDisposeImage(reinterpret_cast<GpImage*>(bmp));
        bmp = nullptr;
    }
    *out = Bitmap(bmp, s);
    return out;
}

// The result's area is in the layer's coordinates after clipping: {-10, 0, 50, 20} on a 30 x 30
// layer becomes {0, 0, 30, 20}, and argb[0] is the pixel at its corner. No overlap, an empty layer
// or a failed lock all give an empty result.
LayerPixels ReadPixels(const Bitmap& layer, FrameRect area) {
    LayerPixels out;
    const int x0 = std::max(area.x, 0), y0 = std::max(area.y, 0);
    const int x1 = std::min(area.x + area.width, layer.Width());
    const int y1 = std::min(area.y + area.height, layer.Height());
    if (!layer || x1 <= x0 || y1 <= y0) return out;
    out.area = {x0, y0, x1 - x0, y1 - y0};
    out.argb.assign(static_cast<size_t>(out.area.width) * out.area.height, 0u);
    const GpRect rect(x0, y0, x1 - x0, y1 - y0);
    const GpStatus s = WithLockedPixels(layer, rect, ImageLockModeRead, [&](BitmapData& d) {
        for (int y = 0; y < out.area.height; ++y)
            std::memcpy(out.argb.data() + static_cast<size_t>(y) * out.area.width,
                        static_cast<const uint8_t*>(d.Scan0) + static_cast<intptr_t>(y) * d.Stride,
                        static_cast<size_t>(out.area.width) * 4);
    });
    if (s != Ok) return LayerPixels{};
    return out;
}

LayerPixels TrimTransparent(LayerPixels in) {
    const FrameRect& a = in.area;
    // The box starts inside out, so the first visible pixel sets all four sides and x1 stays -1 if
    // there is none.
    int x0 = a.width, y0 = a.height, x1 = -1, y1 = -1;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (in.At(x, y) >> 24) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 < 0) return LayerPixels{};
    if (x0 == 0 && y0 == 0 && x1 == a.width - 1 && y1 == a.height - 1) return in;
    LayerPixels out;
    // Moves the box back to the layer's coordinates: in an area at (5, 5), visible columns 2 to 4
    // of row 3 give {7, 8, 3, 1}.
    out.area = {a.x + x0, a.y + y0, x1 - x0 + 1, y1 - y0 + 1};
    out.argb.reserve(static_cast<size_t>(out.area.width) * out.area.height);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) out.argb.push_back(in.At(x, y));
    return out;
}

}  // namespace overlay
