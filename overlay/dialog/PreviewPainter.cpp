/*
 * Composes the preview off screen and copies the finished bitmap to the window in one call, so
 * partly drawn stages are not seen. PaintPreviewBitmap paints in layers, each over the last: black
 * ground, sample frame or message, overlay, editing frame, TV-safe bands. The bitmap is two pixels
 * wider and higher than the preview itself, so placement coordinates are moved by one inside it.
 */
#include "PreviewPainter.h"

#include "GdiPlusDrawing.h"
#include "PreviewFont.h"

namespace overlay {

using namespace Gdiplus;

const wchar_t kNoSampleText[] = L"RTFx::ICustomUICallback::GetSampleImage() failed";

namespace {

void FillRect(Graphics& g, ARGB colour, int x, int y, int w, int h) {
    SolidBrush brush(colour);
    gp::GdipFillRectangleI(g.get(), brush.get(), x, y, w, h);
}

void DrawNoSample(Graphics& g, PreviewSize p) {
    FillRect(g, 0xFFFFC864, 1, 1, p.width, p.height);
    SolidBrush black(0xFF000000);
    PreviewFont font(9.0f, FontStyleRegular);
    StringFormat format;
    gp::GdipSetStringFormatAlign(format.get(), StringAlignmentCenter);
    const float half = static_cast<float>(p.height / 2);
    const RectF box(1.0f, half - 4.5f, static_cast<float>(p.width), half + 4.5f);
    gp::GdipDrawString(g.get(), kNoSampleText, -1, font.get(), &box, format.get(), black.get());
}

// The editor's frame: outline, eight handles and a centre cross, one pixel inside the
// overlay's own rectangle in the bitmap.
void DrawFrame(Graphics& g, const Placement& r) {
    // For L = 10 and R = 110 the overlay fills columns 11 to 110. The outline starts at 12, mx is
    // 12 + 98 / 2 = 61, and the handles, six pixels wide, start at 12, 58 and 104.
    const int L = r.left, T = r.top, R = r.right, B = r.bottom;
    const int mx = L + 2 + (R - L - 2) / 2;
    const int my = T + 2 + (B - T - 2) / 2;
    Pen pen(0xFFFF0000, 2.0f);
    gp::GdipDrawRectangleI(g.get(), pen.get(), L + 2, T + 2, R - L - 2, B - T - 2);
    SolidBrush red(0xFFFF0000);
    const POINT squares[] = {{L + 2, T + 2},  {mx - 3, T + 2}, {R - 6, T + 2},  {L + 2, my - 3},
                             {R - 6, my - 3}, {L + 2, B - 6},  {mx - 3, B - 6}, {R - 6, B - 6}};
    for (const POINT& s : squares) gp::GdipFillRectangleI(g.get(), red.get(), s.x, s.y, 6, 6);
    gp::GdipDrawLineI(g.get(), pen.get(), mx - 6, my, mx + 6, my);
    gp::GdipDrawLineI(g.get(), pen.get(), mx, my - 6, mx, my + 6);
}

void DrawTvSafe(Graphics& g, int w, int h) {
    const ARGB grey = 0x7F7F7F7F;
    // The side bands run only between the top and bottom ones. The grey is half transparent, so
    // overlapping corners would be blended twice and show darker or lighter than the rest.
    FillRect(g, grey, 0, 0, w, 20);
    FillRect(g, grey, 0, h - 20, w, 20);
    FillRect(g, grey, 0, 20, 20, h - 40);
    FillRect(g, grey, w - 20, 20, 20, h - 40);
}

}  // namespace

BitmapPtr PaintPreviewBitmap(const PreviewScene& scene) {
    const int w = scene.size.width + 2, h = scene.size.height + 2;
    BitmapPtr preview = NewLayer(w, h);
    Graphics g(*preview);
    if (!g) return preview;
    gp::GdipGraphicsClear(g.get(), 0xFF000000);
    if (scene.sample && *scene.sample)
        g.DrawImage(*scene.sample, 1, 1, scene.size.width, scene.size.height);
    else
        DrawNoSample(g, scene.size);
    if (scene.overlay && *scene.overlay) {
        const Placement& r = scene.placement;
        g.DrawImage(*scene.overlay, r.left + 1, r.top + 1, r.right - r.left, r.bottom - r.top);
        // The frame is drawn only together with an overlay; without one, scene.frame has no
        // effect.
        if (scene.frame) DrawFrame(g, r);
    }
    if (scene.tvSafe) DrawTvSafe(g, w, h);
    return preview;
}

void DrawPreview(HDC dc, const Bitmap& preview) {
    Graphics g(dc);
    g.DrawImage(preview, kPreviewOrigin, kPreviewOrigin, preview.Width(), preview.Height());
}

// Right and bottom are exclusive, so the bottom is the first row under the preview, which is the
// value KeepControlsBelow expects.
RECT PreviewRect(PreviewSize size) {
    return {kPreviewOrigin, kPreviewOrigin, kPreviewOrigin + size.width + 2, kPreviewOrigin + size.height + 2};
}

}  // namespace overlay
