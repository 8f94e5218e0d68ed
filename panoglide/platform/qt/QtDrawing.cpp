// Drawing on the current surface with QPainter on the window's picture: figures in GDI's
// conventions (right and bottom edges outside), inverted outlines by the raster operation
// that inverts the destination (drawn twice, the picture is as before), pictures held as
// device-independent bitmaps, bitmap resources, fonts and text (the figures built from these
// are in platform/layer/LayerFigures.cpp).
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <cstring>
#include <map>
#include <vector>

#include "CrossPlatformResources.h"
#include "QtLayer.h"

namespace {

// Paints into the QImage of an editor window, which the client area's later paint event shows. A
// caller first makes a surface current with TakeWindowSurface, SetDrawingSurface or a
// BufferedPaint; the drawing calls that follow go to gSurface and do nothing while it is null.
// Each call opens its own short-lived SurfacePainter, so what carries over between calls is kept
// in the LayerSurface: origin, font, background colour and opacity. Device-independent bitmaps
// become a QImage through FromDib, and bitmap resources are decoded once and kept by number.
LayerSurface* gSurface = nullptr;
// A std::map leaves its entries in place, so gSurface and the pointers in a BufferedPaint stay
// valid while surfaces of other windows are added.
std::map<LayerWidget*, LayerSurface> gSurfaces;
// Holds resources with their rows already top first. A null image marks a number that could not be
// loaded, so it is not looked up again.
std::map<int, QImage> gBitmaps;

QColor ToQColor(RgbColour c) { return QColor(ColourRed(c), ColourGreen(c), ColourBlue(c)); }

// Style 0 and any number outside 1 to 5 give a solid line.
Qt::PenStyle PenStyle(int style) {
    switch (style) {
        case 1: return Qt::DashLine;
        case 2: return Qt::DotLine;
        case 3: return Qt::DashDotLine;
        case 4: return Qt::DashDotDotLine;
        case 5: return Qt::NoPen;
        default: return Qt::SolidLine;
    }
}

// A painter on the current surface's picture with its origin, aliased like GDI.
class SurfacePainter : public QPainter {
public:
    explicit SurfacePainter(LayerSurface* s) : QPainter(s->image) {
        setRenderHint(QPainter::Antialiasing, false);
        // With origin (100, 50), a figure at (10, 10) lands on pixel (110, 60) of the picture.
        translate(s->originX, s->originY);
    }
};

QPen MakePen(RgbColour colour, int width, int style) {
    QPen pen(ToQColor(colour));
    pen.setWidth(width <= 1 ? 0 : width);  // 0: one pixel whatever the transform
    pen.setStyle(PenStyle(style));
    // Flat caps end a wide line at its end points, where Qt's default square caps would run half
    // the width further; mitred joins keep the corners of wide frames sharp.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// GDI's outline of (l, t, r, b) runs through l..r-1 and t..b-1.
QRect OutlineRect(const Rect& r) { return QRect(r.left, r.top, r.right - r.left - 1, r.bottom - r.top - 1); }
// Rect (10, 10, 20, 20) fills pixels 10 to 19 each way. OutlineRect is one smaller because
// QPainter's one-pixel outline of a 9 by 9 rectangle covers 10 pixels, so both end on the same
// edge.
QRect FillArea(const Rect& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

// Draws with the pen and brush already set on the painter. Figure 0 is a rectangle, 1 a rounded
// one, 2 an ellipse; any other number is a line between the rectangle's own corners, without the
// outline adjustment.
void Figure(int figure, QPainter& p, const Rect& r, int corner) {
    const QRect q = OutlineRect(r);
    switch (figure) {
        case 0: p.drawRect(q); break;
        // The corner is given as a diameter and Qt wants a radius: 8 becomes 4.0, and 7 becomes
        // 3.5.
        case 1: p.drawRoundedRect(q, corner / 2.0, corner / 2.0); break;
        case 2: p.drawEllipse(q); break;
        default: p.drawLine(r.left, r.top, r.right, r.bottom); break;
    }
}

void Outline(RgbColour colour, int figure, const Rect& r, int corner, int width, int style) {
    if (!gSurface) return;
    SurfacePainter p(gSurface);
    p.setPen(MakePen(colour, width, style));
    p.setBrush(Qt::NoBrush);
    Figure(figure, p, r, corner);
}

void Filled(RgbColour colour, int figure, const Rect& r, int corner) {
    if (!gSurface) return;
    SurfacePainter p(gSurface);
    // Without a pen the shape stays inside FillArea; an outline would add pixels at the right and
    // bottom.
    p.setPen(Qt::NoPen);
    p.setBrush(ToQColor(colour));
    const QRect q = FillArea(r);
    if (figure == 1)
        p.drawRoundedRect(q, corner / 2.0, corner / 2.0);
    else
        p.drawEllipse(q);
}

void Inverted(int figure, const Rect& r, int width, int style, int count = 0, const Point* points = nullptr) {
    if (!gSurface) return;
    SurfacePainter p(gSurface);
    // The operation inverts what is already in the picture and ignores the pen's colour, so the 0
    // passed to MakePen has no effect. Erasing needs the same figure, width, style and origin as
    // the first drawing.
    p.setCompositionMode(QPainter::RasterOp_NotDestination);
    p.setPen(MakePen(0, width, style));
    p.setBrush(Qt::NoBrush);
    if (points) {
        // One path, so a pixel where two segments meet is inverted once.
        QPainterPath path;
        path.moveTo(points[0].x, points[0].y);
        for (int i = 1; i < count; ++i) path.lineTo(points[i].x, points[i].y);
        p.drawPath(path);
    } else {
        Figure(figure, p, r, 0);
    }
}

// A packed device-independent bitmap (header, palette, rows) as a picture, rows top first.
QImage FromDib(const void* header, const void* rows, bool* flipped) {
    // The fields are copied out by byte offset, so the header needs no particular alignment: width
    // at 4, height at 8, bits per pixel at 14, palette entries used at 32.
    const auto* h = static_cast<const uint8_t*>(header);
    int32_t width, height;
    uint16_t bits;
    uint32_t used;
    std::memcpy(&width, h + 4, 4);
    std::memcpy(&height, h + 8, 4);
    std::memcpy(&bits, h + 14, 2);
    std::memcpy(&used, h + 32, 4);
    // A positive height means the first row in memory is the bottom one. The rows are not
    // reordered here; the caller learns it through `flipped` and has to turn the picture itself.
    const bool bottomUp = height > 0;
    if (height < 0) height = -height;
    *flipped = bottomUp;
    if (width <= 0 || height <= 0) return {};
    // Rows are padded to whole 4-byte units: 5 pixels of 24 bits are 15 bytes, and (120 + 31) / 32
    // * 4 gives 16.
    const int stride = ((width * bits + 31) / 32) * 4;
    const auto* data = static_cast<const uchar*>(rows);
    switch (bits) {
        // For 32, 24 and 16 bits the QImage only wraps the caller's rows, which must outlive it;
        // the palette depths below build a picture with its own pixels.
        case 32: return QImage(data, width, height, stride, QImage::Format_RGB32);
        case 24: return QImage(data, width, height, stride, QImage::Format_BGR888);
        case 16: return QImage(data, width, height, stride, QImage::Format_RGB555);
        case 8:
        case 4:
        case 1: {
            QImage out(width, height, QImage::Format_RGB32);
            // A count of 0 means the full palette for the depth, so 4 bits give 16 entries.
            const int entries = used ? static_cast<int>(used) : 1 << bits;
            const uint8_t* palette = h + 40;
            for (int y = 0; y < height; ++y) {
                const uchar* row = data + static_cast<size_t>(y) * stride;
                auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
                for (int x = 0; x < width; ++x) {
                    int index;
                    if (bits == 8)
                        index = row[x];
                    else if (bits == 4)
                        index = (row[x / 2] >> (x % 2 ? 0 : 4)) & 15;
                    else
                        index = (row[x / 8] >> (7 - x % 8)) & 1;
                    // An index beyond the palette takes entry 0, so nothing is read past the
                    // entries counted above.
                    if (index >= entries) index = 0;
                    const uint8_t* e = palette + 4 * index;
                    // Palette entries are stored blue, green, red and one spare byte, hence the
                    // reversed order.
                    line[x] = qRgb(e[2], e[1], e[0]);
                }
            }
            return out;
        }
        default: return {};
    }
}

// Draws the picture's source rectangle (in picture rows, top first) into the destination.
void DrawImage(const QRect& destination, const QImage& image, bool flipped, const QRect& source) {
    if (!gSurface || image.isNull()) return;
    SurfacePainter p(gSurface);
    // Scaled pictures take the nearest source pixel instead of blending neighbours.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (!flipped) {
        p.drawImage(destination, image, source);
        return;
    }
    // Bottom-up rows: the picture is drawn mirrored, without copying it.
    const QRect mirrored(source.left(), image.height() - source.bottom() - 1, source.width(), source.height());
    // Together with the scale by -1 this maps y to 2 * top + height - y, which swaps the
    // destination's top and bottom edges and so leaves it in the same place.
    p.translate(0, destination.top() * 2 + destination.height());
    p.scale(1, -1);
    p.drawImage(destination, image, mirrored);
}

// Returns a pointer into gBitmaps, never null; a resource that is absent or cannot be decoded
// gives a null QImage, which the caller must test for.
const QImage* BitmapResource(int number) {
    auto it = gBitmaps.find(number);
    if (it != gBitmaps.end()) return &it->second;
    ResourceBytes bytes{};
    QImage image;
    if (FindBitmapResource(number, &bytes) && bytes.size >= 40) {
        const auto* h = bytes.data;
        uint32_t headerSize, used;
        uint16_t bits;
        std::memcpy(&headerSize, h, 4);
        std::memcpy(&bits, h + 14, 2);
        std::memcpy(&used, h + 32, 4);
        // Depths above 8 bits have no palette here. An 8-bit picture with a used count of 0 and a
        // 40-byte header has its rows at 40 + 4 * 256 = 1064.
        const size_t entries = bits <= 8 ? (used ? used : 1u << bits) : 0;
        const size_t offset = headerSize + 4 * entries;
        if (offset < bytes.size) {
            bool flipped = false;
            // The copy gives the cached picture pixels of its own, as FromDib may only wrap the
            // resource's bytes.
            image = FromDib(h, h + offset, &flipped).copy();
            // Turned once here, so DrawBitmapResource can draw it without mirroring.
            if (flipped) image = image.mirrored(false, true);
        }
    }
    return &gBitmaps.emplace(number, image).first->second;
}

}  // namespace

// Makes the entry on first use and finds the same one later, with its origin, font and background
// as last left. The image pointer refers to the window's picture member itself, so a replaced
// picture is picked up. The window must not be null.
LayerSurface* SurfaceOf(LayerWidget* window) {
    LayerSurface& s = gSurfaces[window];
    s.window = window;
    s.image = &window->picture;
    return &s;
}

void SetDrawingSurface(Surface surface) {
    gSurface = surface;
    // Every selection drops the font, so SelectFont has to follow it; origin, background colour
    // and opacity stay as they were.
    if (gSurface) gSurface->font = -1;
}

Surface DrawingSurface() { return gSurface; }

Surface TakeWindowSurface(WindowHandle window) {
    LayerWidget* w = LayerWindowOf(window);
    SetDrawingSurface(w ? SurfaceOf(w) : nullptr);
    // The origin outlasts a release, so one set during earlier drawing is cleared here.
    if (gSurface) gSurface->originX = gSurface->originY = 0;
    return gSurface;
}

void ReleaseWindowSurface(WindowHandle window) {
    // update() only schedules a paint event; the picture reaches the screen once Qt handles it.
    if (LayerWidget* w = LayerWindowOf(window)) w->client->update();
    SetDrawingSurface(nullptr);
}

void SetDrawingOrigin(int x, int y) {
    if (!gSurface) return;
    gSurface->originX = x;
    gSurface->originY = y;
}

BufferedPaint::BufferedPaint(WindowHandle window, int width, int height)
    : window_(window), width_(width), height_(height) {
    LayerWidget* w = LayerWindowOf(window);
    if (!w) return;
    // The window's picture is a buffer already: drawn into, then shown in one go.
    screen_ = SurfaceOf(w);
    // Both pointers name the same surface, as no separate buffer is made and nothing needs copying
    // at the end.
    surface_ = screen_;
    SetDrawingSurface(surface_);
    surface_->originX = surface_->originY = 0;
}

BufferedPaint::~BufferedPaint() {
    // Leaves no surface current, even if another was current before the constructor ran.
    SetDrawingSurface(nullptr);
    if (LayerWidget* w = LayerWindowOf(window_)) w->client->update();
}

void DrawDibRect(const Rect& destination, const Rect& source, const void* header, const void* rows) {
    if (!gSurface || !header || !rows) return;
    bool flipped = false;
    const QImage image = FromDib(header, rows, &flipped);
    // The sizes are taken as absolute values, while left and top are used as given.
    const QRect d(destination.left, destination.top, std::abs(destination.right - destination.left),
                  std::abs(destination.bottom - destination.top));
    const QRect s(source.left, source.top, std::abs(source.right - source.left), std::abs(source.bottom - source.top));
    DrawImage(d, image, flipped, s);
}

void CopyDib(int x, int y, int width, int height, const void* header, const void* rows) {
    // Source and destination have the same size, so the pixels are copied unscaled from the
    // picture's top left corner.
    DrawDibRect(Rect{x, y, x + width, y + height}, Rect{0, 0, width, height}, header, rows);
}

void FrameRect(RgbColour colour, const Rect& rect, int width, int style) { Outline(colour, 0, rect, 0, width, style); }

void FillRect(RgbColour colour, const Rect& rect) {
    if (!gSurface) return;
    SurfacePainter p(gSurface);
    p.fillRect(FillArea(rect), ToQColor(colour));
}

void Line(RgbColour colour, const Rect& rect, int width, int style) {
    Line(colour, rect.left, rect.top, rect.right, rect.bottom, width, style);
}

void Line(RgbColour colour, int x1, int y1, int x2, int y2, int width, int style) {
    if (!gSurface) return;
    SurfacePainter p(gSurface);
    p.setPen(MakePen(colour, width, style));
    p.drawLine(x1, y1, x2, y2);
}

void FrameRoundRect(RgbColour colour, const Rect& rect, int corner, int width, int style) {
    Outline(colour, 1, rect, corner, width, style);
}

void FillRoundRect(RgbColour colour, const Rect& rect, int corner) { Filled(colour, 1, rect, corner); }

void FrameEllipse(RgbColour colour, const Rect& rect, int width, int style) {
    Outline(colour, 2, rect, 0, width, style);
}

void FillEllipse(RgbColour colour, const Rect& rect) { Filled(colour, 2, rect, 0); }

void Polyline(RgbColour colour, int width, int count, const Point* points, int style) {
    if (!gSurface || count <= 0 || !points) return;
    SurfacePainter p(gSurface);
    p.setPen(MakePen(colour, width, style));
    std::vector<QPoint> q;
    for (int i = 0; i < count; ++i) q.emplace_back(points[i].x, points[i].y);
    p.drawPolyline(q.data(), count);
}

void Triangle(RgbColour colour, int x, int y, int size, int direction) {
    if (!gSurface) return;
    Point corners[3];
    TriangleCorners(x, y, size, direction, corners);
    SurfacePainter p(gSurface);
    // Pen and brush share the colour, so the pixels on the edges belong to the triangle too.
    p.setPen(ToQColor(colour));
    p.setBrush(ToQColor(colour));
    const QPoint q[3] = {{corners[0].x, corners[0].y}, {corners[1].x, corners[1].y}, {corners[2].x, corners[2].y}};
    p.drawPolygon(q, 3);
}

void InvertFrameRect(const Rect& rect, int width, int style) { Inverted(0, rect, width, style); }
void InvertEllipse(const Rect& rect, int width, int style) { Inverted(2, rect, width, style); }
void InvertLine(const Rect& rect, int width, int style) { Inverted(3, rect, width, style); }

void InvertPolyline(int count, const Point* points, int width, int style) {
    if (count <= 0 || !points) return;
    // With points given, Inverted ignores the figure number and the empty rectangle.
    Inverted(0, {}, width, style, count, points);
}

void DrawBitmapResource(const Rect& rect, int resourceNumber, uint32_t) {
    if (!gSurface) return;
    const QImage* image = BitmapResource(resourceNumber);
    if (!image || image->isNull()) return;
    SurfacePainter p(gSurface);
    // Drawn at the picture's own size; only the rectangle's left and top are used.
    p.drawImage(rect.left, rect.top, *image);
}

// ---- Fonts and text ---------------------------------------------------------------------------

QFont EditorQFont(int which) {
    static const int kSizes[kFontCount] = {8, 10, 12, 13, 20};
    // Arial, else its metric twin, else the system's sans-serif.
    static const QString family = [] {
        const QStringList families = QFontDatabase::families();
        for (const char* name : {"Arial", "Liberation Sans"})
            if (families.contains(name, Qt::CaseInsensitive)) return QString(name);
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    QFont font(family);
    font.setStyleHint(QFont::SansSerif);
    // Sizes are in pixels, so text does not grow with the screen's resolution setting. A number
    // outside the five fonts takes the first size, 8.
    font.setPixelSize(kSizes[which >= 0 && which < kFontCount ? which : 0]);
    font.setWeight(which == kFont13Bold ? QFont::Bold : QFont::Normal);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// Changes only what it is told to: colour -1 keeps the background, and modes other than 1
// (transparent) and 2 (opaque) keep the opacity.
void SelectFont(EditorFont font, long backgroundColour, int backgroundMode) {
    if (!gSurface) return;
    gSurface->font = font == kNoFont ? -1 : font;
    if (backgroundColour != -1) gSurface->background = static_cast<RgbColour>(backgroundColour);
    if (backgroundMode == 1) gSurface->opaque = false;
    if (backgroundMode == 2) gSurface->opaque = true;
}

namespace {
QFont SurfaceFont() {
    // The surface's own font is the system's; the editor always selects one of its five.
    return gSurface && gSurface->font >= 0 ? EditorQFont(gSurface->font) : EditorQFont(kFont10);
}
}  // namespace

void DrawText(RgbColour colour, const char* text, int x, int y, int alignment) {
    if (!gSurface || !text) return;
    const QString s = QString::fromLocal8Bit(text);
    const QFont font = SurfaceFont();
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(s);
    int left = x;
    // The two alignment bits are compared as one value, and anything but centre or right starts at
    // x. Text 41 pixels wide centred on x = 100 starts at 80.
    if ((alignment & 6) == kAlignCentre)
        left = x - width / 2;
    else if ((alignment & 6) == kAlignRight)
        left = x - width;
    SurfacePainter p(gSurface);
    p.setFont(font);
    if (gSurface->opaque) p.fillRect(QRect(left, y, width, metrics.height()), ToQColor(gSurface->background));
    p.setPen(ToQColor(colour));
    // Callers give y as the top of the text, while QPainter wants the baseline, which is one
    // ascent lower.
    p.drawText(left, y + metrics.ascent(), s);
}

int TextWidth(const char* text) {
    // Measuring needs a current surface, as the font comes from it; without one the width is 0.
    if (!gSurface || !text || !*text) return 0;
    return QFontMetrics(SurfaceFont()).horizontalAdvance(QString::fromLocal8Bit(text));
}
