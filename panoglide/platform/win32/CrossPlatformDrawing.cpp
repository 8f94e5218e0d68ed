// Drawing on the current surface with GDI: figures, inverted outlines, bitmap resources,
// fonts and text (the figures built from these are in platform/layer/LayerFigures.cpp).
#include <cstdlib>
#include <cstring>
#include <vector>

#include "PaintSurfaces.h"
#include "Win32Layer.h"

namespace {

// Draws figures, bitmaps and text with GDI on one shared device context. The drawing calls take no
// context argument: they use gSurface and do nothing while it is null, so SetDrawingSurface,
// TakeWindowSurface or a BufferedPaint has to come first. Pens and brushes are made for each call,
// selected by scoped helpers and deleted at its end. Font, text colours, alignment and origin are
// different: they stay in the context until something sets them again.
HDC gSurface = nullptr;
// The font the context held before SelectFont first replaced it; null means there is nothing to
// put back. It belongs to gSurface and is reset with it.
HGDIOBJ gPreviousFont = nullptr;

// Sets a raster operation for one figure.
class RasterMode {
public:
    // SetROP2 returns the mode it replaces, which is what the destructor puts back.
    RasterMode(HDC dc, int mode) : dc_(dc), old_(SetROP2(dc, mode)) {}
    ~RasterMode() { SetROP2(dc_, old_); }
    RasterMode(const RasterMode&) = delete;
    RasterMode& operator=(const RasterMode&) = delete;

private:
    HDC dc_;
    int old_;
};

// The colour goes to GDI unchanged, so RgbColour must have the COLORREF layout. GDI draws dashed
// and dotted styles only at width 1; a wider pen comes out solid.
HPEN MakePen(RgbColour colour, int width, int style) { return CreatePen(style, width, colour); }

// An empty result means there is nothing to draw. The count is tested before reserve, where a
// negative one would turn into a huge size.
std::vector<POINT> ToPoints(int count, const Point* points) {
    std::vector<POINT> out;
    if (count <= 0 || !points) return out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) out.push_back({points[i].x, points[i].y});
    return out;
}

// The null brush leaves the inside untouched. It is a stock object, so it is only deselected and
// not deleted.
void Outline(HDC dc, int figure, const Rect& r, int corner) {
    Selected brush(dc, GetStockObject(NULL_BRUSH));
    switch (figure) {
        case 0: Rectangle(dc, r.left, r.top, r.right, r.bottom); break;
        case 1: RoundRect(dc, r.left, r.top, r.right, r.bottom, corner, corner); break;
        default: Ellipse(dc, r.left, r.top, r.right, r.bottom); break;
    }
}

void OutlineWithPen(RgbColour colour, int figure, const Rect& r, int corner, int width, int style) {
    if (!gSurface) return;
    // Declared before its selection so that it is destroyed after it: GDI does not delete a pen
    // that is still selected.
    GdiObject pen(MakePen(colour, width, style));
    Selected p(gSurface, pen.get());
    Outline(gSurface, figure, r, corner);
}

// A filled figure: the pen of the same colour keeps the right and bottom edges outside,
// as for FillRect.
void Filled(RgbColour colour, int figure, const Rect& r, int corner) {
    if (!gSurface) return;
    GdiObject pen(MakePen(colour, 1, PS_SOLID));
    GdiObject brush(CreateSolidBrush(colour));
    Selected p(gSurface, pen.get());
    Selected b(gSurface, brush.get());
    // Only 1 and 2 are passed here; plain rectangles are filled by FillRect without a pen.
    switch (figure) {
        case 1: RoundRect(gSurface, r.left, r.top, r.right, r.bottom, corner, corner); break;
        default: Ellipse(gSurface, r.left, r.top, r.right, r.bottom); break;
    }
}

void Inverted(int figure, const Rect& r, int width, int style) {
    if (!gSurface) return;
    // R2_NOT flips the pixels under the pen and ignores its colour, so drawing the same figure
    // again with the same width and style brings the old picture back.
    RasterMode rop(gSurface, R2_NOT);
    GdiObject pen(MakePen(RGB(0, 0, 0), width, style));
    Selected p(gSurface, pen.get());
    // Here the rectangle is a pair of end points, so right may be less than left.
    if (figure == 3) {
        MoveToEx(gSurface, r.left, r.top, nullptr);
        LineTo(gSurface, r.right, r.bottom);
    } else {
        Outline(gSurface, figure, r, 0);
    }
}

}  // namespace

// The remembered font is dropped, not put back. To restore the old context's font, call SelectFont
// with kNoFont before switching.
void SetDrawingSurface(Surface surface) {
    gSurface = ToHdc(surface);
    gPreviousFont = nullptr;
}

Surface DrawingSurface() { return FromHdc(gSurface); }

Surface TakeWindowSurface(WindowHandle window) {
    SetDrawingSurface(window ? FromHdc(GetDC(ToHwnd(window))) : nullptr);
    return FromHdc(gSurface);
}

void ReleaseWindowSurface(WindowHandle window) {
    // The font goes back while the context is still held. The window must be the one given to
    // TakeWindowSurface.
    if (gSurface) {
        if (gPreviousFont) SelectObject(gSurface, gPreviousFont);
        ReleaseDC(ToHwnd(window), gSurface);
    }
    SetDrawingSurface(nullptr);
}

BufferedPaint::BufferedPaint(WindowHandle window, int width, int height)
    : window_(window), width_(width), height_(height) {
    HDC screen = window ? GetDC(ToHwnd(window)) : nullptr;
    if (!screen) return;
    screen_ = FromHdc(screen);
    // A bitmap of the client's size to draw into; without one the paint goes to the window.
    HDC memory = CreateCompatibleDC(screen);
    // Made from the window's context, because a new memory context holds a monochrome bitmap and
    // would give a monochrome buffer.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    // Non-null only when context, bitmap and selection all succeeded, so the destructor uses it as
    // the sign that there is a buffer to copy.
    HGDIOBJ old = memory && bitmap ? SelectObject(memory, bitmap) : nullptr;
    buffer_[0] = memory;
    buffer_[1] = bitmap;
    buffer_[2] = old;
    surface_ = old ? FromHdc(memory) : screen_;
    SetDrawingSurface(surface_);
}

BufferedPaint::~BufferedPaint() {
    // Cleared first, so that no drawing call can reach a context about to be deleted.
    SetDrawingSurface(nullptr);
    HDC memory = static_cast<HDC>(buffer_[0]);
    HBITMAP bitmap = static_cast<HBITMAP>(buffer_[1]);
    HGDIOBJ old = static_cast<HGDIOBJ>(buffer_[2]);
    // The copy needs the bitmap still selected; after it the old bitmap goes back, because a
    // selected bitmap cannot be deleted.
    if (old) BitBlt(ToHdc(screen_), 0, 0, width_, height_, memory, 0, 0, SRCCOPY);
    if (old) SelectObject(memory, old);
    if (bitmap) DeleteObject(bitmap);
    if (memory) DeleteDC(memory);
    if (screen_) ReleaseDC(ToHwnd(window_), ToHdc(screen_));
}

void DrawDibRect(const Rect& destination, const Rect& source, const void* header, const void* rows) {
    if (!gSurface || !header || !rows) return;
    // When shrinking, this mode drops surplus rows and columns instead of merging their colours.
    SetStretchBltMode(gSurface, COLORONCOLOR);
    // Only sizes are made positive, so swapped edges do not mirror the picture: left 50 and right
    // 10 give a width of 40 starting at x = 50.
    StretchDIBits(gSurface, destination.left, destination.top, std::abs(destination.right - destination.left),
                  std::abs(destination.bottom - destination.top), source.left, source.top,
                  std::abs(source.right - source.left), std::abs(source.bottom - source.top), rows,
                  static_cast<const BITMAPINFO*>(header), DIB_RGB_COLORS, SRCCOPY);
}

void CopyDib(int x, int y, int width, int height, const void* header, const void* rows) {
    if (!gSurface || !header || !rows) return;
    // No scaling. The height is passed twice, as the size of the area and as the number of scan
    // lines, so `rows` must hold that many.
    SetDIBitsToDevice(gSurface, x, y, width, height, 0, 0, 0, height, rows, static_cast<const BITMAPINFO*>(header),
                      DIB_RGB_COLORS);
}

void SetDrawingOrigin(int x, int y) {
    // The origin is absolute, not added to the last one: with -30, a figure at x = 100 lands at
    // 70. The copy in ~BufferedPaint reads through it too, so set it back to 0, 0 before the paint
    // ends.
    if (gSurface) SetViewportOrgEx(gSurface, x, y, nullptr);
}

void FrameRect(RgbColour colour, const Rect& rect, int width, int style) {
    OutlineWithPen(colour, 0, rect, 0, width, style);
}

void FillRect(RgbColour colour, const Rect& rect) {
    if (!gSurface) return;
    GdiObject brush(CreateSolidBrush(colour));
    // The right and bottom edges stay outside: left 10 and right 20 fill columns 10 to 19.
    RECT r = {rect.left, rect.top, rect.right, rect.bottom};
    ::FillRect(gSurface, &r, static_cast<HBRUSH>(brush.get()));
}

void Line(RgbColour colour, const Rect& rect, int width, int style) {
    Line(colour, rect.left, rect.top, rect.right, rect.bottom, width, style);
}

void Line(RgbColour colour, int x1, int y1, int x2, int y2, int width, int style) {
    if (!gSurface) return;
    GdiObject pen(MakePen(colour, width, style));
    Selected p(gSurface, pen.get());
    MoveToEx(gSurface, x1, y1, nullptr);
    // LineTo leaves out the end point: from (0, 0) to (10, 0), a pen of width 1 paints x = 0 to 9.
    LineTo(gSurface, x2, y2);
}

void FrameRoundRect(RgbColour colour, const Rect& rect, int corner, int width, int style) {
    OutlineWithPen(colour, 1, rect, corner, width, style);
}

void FillRoundRect(RgbColour colour, const Rect& rect, int corner) { Filled(colour, 1, rect, corner); }

void FrameEllipse(RgbColour colour, const Rect& rect, int width, int style) {
    OutlineWithPen(colour, 2, rect, 0, width, style);
}

void FillEllipse(RgbColour colour, const Rect& rect) { Filled(colour, 2, rect, 0); }

void Polyline(RgbColour colour, int width, int count, const Point* points, int style) {
    if (!gSurface) return;
    const std::vector<POINT> pts = ToPoints(count, points);
    if (pts.empty()) return;
    GdiObject pen(MakePen(colour, width, style));
    Selected p(gSurface, pen.get());
    ::Polyline(gSurface, pts.data(), static_cast<int>(pts.size()));
}

void Triangle(RgbColour colour, int x, int y, int size, int direction) {
    if (!gSurface) return;
    Point corners[3];
    TriangleCorners(x, y, size, direction, corners);
    const std::vector<POINT> pts = ToPoints(3, corners);
    GdiObject pen(MakePen(colour, 1, PS_SOLID));
    GdiObject brush(CreateSolidBrush(colour));
    Selected p(gSurface, pen.get());
    Selected b(gSurface, brush.get());
    Polygon(gSurface, pts.data(), 3);
}

void InvertFrameRect(const Rect& rect, int width, int style) { Inverted(0, rect, width, style); }
void InvertEllipse(const Rect& rect, int width, int style) { Inverted(2, rect, width, style); }
void InvertLine(const Rect& rect, int width, int style) { Inverted(3, rect, width, style); }

void InvertPolyline(int count, const Point* points, int width, int style) {
    if (!gSurface) return;
    const std::vector<POINT> pts = ToPoints(count, points);
    if (pts.empty()) return;
    RasterMode rop(gSurface, R2_NOT);
    GdiObject pen(MakePen(RGB(0, 0, 0), width, style));
    Selected p(gSurface, pen.get());
    ::Polyline(gSurface, pts.data(), static_cast<int>(pts.size()));
}

void DrawBitmapResource(const Rect& rect, int resourceNumber, uint32_t rasterOperation) {
    if (!gSurface) return;
    // Sizes of 0 without a default-size flag load the bitmap at its own size, and the DIB section
    // keeps its own colour format.
    HBITMAP bitmap = static_cast<HBITMAP>(LoadImageA(ToInstance(ResourceInstance()), MAKEINTRESOURCEA(resourceNumber),
                                                     IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!bitmap) return;
    GdiObject owned(bitmap);
    BITMAP info = {};
    GetObjectA(bitmap, sizeof info, &info);
    HDC memory = CreateCompatibleDC(gSurface);
    if (memory) {
        {
            // The inner block ends the selection before the context is deleted; `owned` deletes
            // the bitmap last.
            Selected b(memory, bitmap);
            // Only the rectangle's left and top count; the size comes from the bitmap.
            BitBlt(gSurface, rect.left, rect.top, info.bmWidth, info.bmHeight, memory, 0, 0, rasterOperation);
        }
        DeleteDC(memory);
    }
}

void SelectFont(EditorFont font, long backgroundColour, int backgroundMode) {
    if (!gSurface) return;
    if (font == kNoFont) {
        if (gPreviousFont) SelectObject(gSurface, gPreviousFont);
        gPreviousFont = nullptr;
    } else if (HFONT h = PlatformFont(font)) {
        // With the surface's font S, selecting A returns S, which is kept; selecting B then
        // returns A, which is not. kNoFont puts S back.
        HGDIOBJ old = SelectObject(gSurface, h);
        // Only the surface's own font is remembered, so switching between the editor's
        // fonts still restores the original one.
        if (!gPreviousFont) gPreviousFont = old;
    }
    // The colour and mode are applied for kNoFont too. A colour of -1, or a mode other than 1 or
    // 2, leaves the present setting.
    if (backgroundColour != -1) SetBkColor(gSurface, static_cast<COLORREF>(backgroundColour));
    if (backgroundMode == 1) SetBkMode(gSurface, TRANSPARENT);
    if (backgroundMode == 2) SetBkMode(gSurface, OPAQUE);
}

void DrawText(RgbColour colour, const char* text, int x, int y, int alignment) {
    if (!gSurface || !text) return;
    SetTextColor(gSurface, colour);
    // The alignment holds SetTextAlign flags and decides which point of the text x and y stand
    // for.
    SetTextAlign(gSurface, static_cast<UINT>(alignment));
    TextOutA(gSurface, x, y, text, static_cast<int>(std::strlen(text)));
}

int TextWidth(const char* text) {
    if (!gSurface || !text || !*text) return 0;
    SIZE size = {};
    // Measured in the font now selected, so call SelectFont first. A failed measurement counts as
    // width 0.
    if (!GetTextExtentPoint32A(gSurface, text, static_cast<int>(std::strlen(text)), &size)) return 0;
    return size.cx;
}
