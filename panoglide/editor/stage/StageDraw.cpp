// Painting the stage: grid, picture, camera path and camera frame are drawn into a bitmap
// of the client's size and copied to the window in one go, so nothing flickers while a
// frame is dragged. The rubber band of a drag is XOR-drawn on the window itself.
#include "CameraPath.h"
#include "CameraPathDraw.h"
#include "Doc.h"
#include "PaintSurfaces.h"
#include "Stage.h"

namespace {

constexpr int kStageSide = 4096;
constexpr int kGridStep = 24;
constexpr COLORREF kStageGrey = RGB(192, 192, 192);
constexpr COLORREF kGridGrey = RGB(160, 160, 160);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr int kPathPenWidth = 1;

int Min(int a, int b) { return a < b ? a : b; }
int Max(int a, int b) { return a > b ? a : b; }

Rect HandleCircle(const CameraFrame& frame) {
    const Point c = RotateHandleCentre(frame);
    return Rect{c.x - 4, c.y - 4, c.x + 5, c.y + 5};
}

// The closed outline: the first corner again at the end.
void Outline(const CameraFrame& frame, Point out[5]) {
    for (int i = 0; i < 4; ++i) out[i] = frame.corners[i];
    out[4] = frame.corners[0];
}

}  // namespace

void StageWindow::Paint() {
    Rect client;
    if (!GetClientRect(&client)) return;
    const int scrollX = GetHorizontalScrollPosition(), scrollY = GetVerticalScrollPosition();
    const float scale = static_cast<float>(scale_);
    originX_ = originY_ = 0;
    if (centerPicture_) {
        originX_ = CentredOrigin(client.right, show_.workingPicture.Width(), scale);
        originY_ = CentredOrigin(client.bottom, show_.workingPicture.Height(), scale);
    }
    {
        WindowDc window(window_);
        if (!window.get()) return;
        OffscreenSurface offscreen(window.get(), client.right, client.bottom);
        HDC target = offscreen.get() ? offscreen.get() : window.get();
        {
            CurrentSurface surface(target);
            // Stage pixels from here on.
            SetDrawingOrigin(-scrollX, -scrollY);
            DrawBackground(Rect{scrollX, scrollY, scrollX + client.right, scrollY + client.bottom});
            DrawPicture();
            if (showCameraPath_)
                DrawCameraPath(target, show_.keyCount, show_.keys, show_.EaseType, kYellow, kPathPenWidth, scale,
                               originX_, originY_);
            SetDrawingOrigin(0, 0);
            DrawSolidFrame(FrameOnWindow(show_.workingKey, View()));
        }
        if (offscreen.get()) BitBlt(window.get(), 0, 0, client.right, client.bottom, offscreen.get(), 0, 0, SRCCOPY);
    }
    if (gMainWindowSlot) gMainWindowSlot->DrawStatus(show_.workingKey);
    if (gViewerSlot) gViewerSlot->RenderFull();
    ShowScrollBars(true, true);
}

void StageWindow::DrawBackground(const Rect& visible) const {
    // The whole visible part goes grey (the picture covers its share afterwards); the grid
    // rules the stage on every multiple of 24.
    FillRect(kStageGrey, visible);
    const Rect stage{Max(visible.left, 0), Max(visible.top, 0), Min(visible.right, kStageSide),
                     Min(visible.bottom, kStageSide)};
    if (stage.left >= stage.right || stage.top >= stage.bottom) return;
    for (int x = (stage.left + kGridStep - 1) / kGridStep * kGridStep; x < stage.right; x += kGridStep)
        FillRect(kGridGrey, Rect{x, stage.top, x + 1, stage.bottom});
    for (int y = (stage.top + kGridStep - 1) / kGridStep * kGridStep; y < stage.bottom; y += kGridStep)
        FillRect(kGridGrey, Rect{stage.left, y, stage.right, y + 1});
}

void StageWindow::DrawPicture() const {
    const double scale = static_cast<float>(scale_);
    const int w = Truncate(show_.workingPicture.Width() * scale), h = Truncate(show_.workingPicture.Height() * scale);
    if (w <= 0 || h <= 0) return;
    show_.workingPicture.Draw(DibRect{originX_, originY_, originX_ + w, originY_ + h}, DrawingSurface());
}

void StageWindow::DrawSolidFrame(const CameraFrame& frame) const {
    Point outline[5];
    Outline(frame, outline);
    const Rect handle = HandleCircle(frame);
    const int reach = CrossReach(frame);
    const Point c = frame.centre;
    // Yellow under black, so the frame shows on light and dark pictures alike.
    const struct {
        COLORREF colour;
        int width;
    } pens[] = {{kYellow, 3}, {kBlack, 1}};
    for (const auto& pen : pens) {
        FrameEllipse(pen.colour, handle, pen.width, 0);
        Polyline(pen.colour, pen.width, 5, outline, 0);
        Line(pen.colour, c.x, c.y - reach, c.x, c.y + reach, pen.width, 0);
        Line(pen.colour, c.x - reach, c.y, c.x + reach, c.y, pen.width, 0);
    }
}

void StageWindow::DrawRubberBand() const {
    if (!window_) return;
    const CameraFrame frame = FrameOnWindow(show_.workingKey, View());
    Point outline[5];
    Outline(frame, outline);
    const int reach = CrossReach(frame);
    const Point c = frame.centre;
    TakeWindowSurface(window_);
    SetDrawingOrigin(0, 0);
    InvertPolyline(5, outline, 2, 0);
    InvertLine(Rect{c.x, c.y - reach, c.x, c.y + reach}, 2, 0);
    InvertLine(Rect{c.x - reach, c.y, c.x + reach, c.y}, 2, 0);
    InvertEllipse(HandleCircle(frame), 1, 0);
    ReleaseWindowSurface(window_);
}
