/*
 * Draws the camera path on a device context: first the line through the intervals between keys,
 * then a circle at each key on top of it. Two small owners undo the GDI steps, one deleting a pen,
 * the other selecting the previous object again. The pens are declared before the selections, so
 * each pen is out of the context by the time it is deleted.
 */
#include "CameraPath.h"

#ifdef _WIN32
#include <windows.h>

namespace {

// Owns one GDI object.
class GdiObject {
 public:
  explicit GdiObject(HGDIOBJ h) : h_(h) {}
  ~GdiObject() { if (h_) DeleteObject(h_); }
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;
  HGDIOBJ get() const { return h_; }
 private:
  HGDIOBJ h_;
};

// Selects an object into a device context and puts the previous one back.
class Selection {
 public:
  Selection(HDC dc, HGDIOBJ h) : dc_(dc), old_(SelectObject(dc, h)) {}
  ~Selection() { SelectObject(dc_, old_); }
  Selection(const Selection&) = delete;
  Selection& operator=(const Selection&) = delete;
 private:
  HDC dc_;
  HGDIOBJ old_;
};

}  // namespace

void DrawCameraPath(void* dc, int count, const KeyFrame* keys, int flags, unsigned colour,
                    int penWidth, double scale, int originX, int originY) {
  HDC hdc = static_cast<HDC>(dc);
  if (!hdc || !keys || count < 1) return;
  GdiObject linePen(CreatePen(PS_SOLID, penWidth, colour));
  GdiObject markPen(CreatePen(PS_SOLID, 1, kKeyMarkColour));
  if (!linePen.get() || !markPen.get()) return;
  {
    Selection pen(hdc, linePen.get());
    // Three keys make two intervals; a single key makes none and gets only its mark.
    for (int i = 0; i + 1 < count; ++i) {
      PathPoint p[kPiecesPerInterval + 1];
      CameraPathInterval(count, keys, i, flags, scale, originX, originY, p);
      MoveToEx(hdc, p[0].x, p[0].y, nullptr);
      for (int j = 1; j <= kPiecesPerInterval; ++j) LineTo(hdc, p[j].x, p[j].y);
    }
  }
  Selection pen(hdc, markPen.get());
  // The empty brush keeps the path visible inside the circles. A stock object needs no deleting,
  // hence no GdiObject around it.
  Selection brush(hdc, GetStockObject(NULL_BRUSH));
  const int half = kKeyMarkSize / 2;
  for (int i = 0; i < count; ++i) {
    const PathPoint c = StagePoint(keys[i].x, keys[i].y, scale, originX, originY);
    Ellipse(hdc, c.x - half, c.y - half, c.x + half, c.y + half);
  }
}

#else

// Without a window system there is nothing to draw on.
void DrawCameraPath(void*, int, const KeyFrame*, int, unsigned, int, double, int, int) {}

#endif
