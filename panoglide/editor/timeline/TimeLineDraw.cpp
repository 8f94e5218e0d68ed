// Painting the timeline: grey strips, the ruler with its time labels, the picture band with
// its name, the current-time line, HOLD stretches, key markers, overlap rings and ease
// glyphs. Everything is drawn off-screen in content coordinates and copied in one go, so
// the strip does not flicker while the time moves.
#include <string>

#include "Doc.h"
#include "PaintSurfaces.h"
#include "TimeCode.h"
#include "TimeLine.h"
#include "TimeLineGeometry.h"

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kCyan = RGB(0, 255, 255);
constexpr COLORREF kLightGrey = RGB(192, 192, 192);
constexpr COLORREF kDarkGrey = RGB(128, 128, 128);
constexpr int kTransparent = 1;
constexpr int kOpaque = 2;
constexpr int kCentred = TA_CENTER;

constexpr int kKeyBitmap = 120;
constexpr int kHighlightedKeyBitmap = 125;

// Rows of the picture band and of the markers on it.
constexpr int kBandTop = 14, kBandBottom = 31;
constexpr int kMarkerTop = 16, kMarkerBottom = 28;
constexpr int kHoldRow = 22;

const char kHoldText[] = " HOLD";

// Content x of an absolute time; a key time far off the picture's start must not overflow.
int ContentXOf(long long time, int scale) {
    if (time > 0x7fffffffLL) time = 0x7fffffffLL;
    if (time < -0x7fffffffLL - 1) time = -0x7fffffffLL - 1;
    return TimeToContentX(static_cast<int>(time), scale);
}

// A rectangle cut off at the content's right end.
Rect UpTo(Rect r, int right) {
    if (r.right > right) r.right = right;
    return r;
}

}  // namespace

void TimelineWindow::Paint() {
    Rect client;
    if (!GetClientRect(&client)) return;
    const int width = client.right - client.left, height = client.bottom - client.top;
    const int scroll = GetHorizontalScrollPosition();
    {
        WindowDc screen(window_);
        if (!screen.get()) return;
        OffscreenSurface offscreen(screen.get(), width, height);
        HDC surface = offscreen.get() ? offscreen.get() : screen.get();
        CurrentSurface current(surface);
        SetDrawingOrigin(-scroll, 0);
        DrawContent(width, client.bottom, scroll);
        SelectFont(kNoFont);
        SetDrawingOrigin(0, 0);
        if (offscreen.get()) BitBlt(screen.get(), 0, 0, width, height, offscreen.get(), 0, 0, SRCCOPY);
    }
    movingSelf_ = true;
    ShowScrollBars(true, false);
    movingSelf_ = false;
    // The Edit items follow the key under the time line, which the painting just found.
    if (gMainWindowSlot) gMainWindowSlot->UpdateEditMenu();
}

void TimelineWindow::DrawContent(int clientWidth, int clientBottom, int scroll) {
    FillRect(kLightGrey, {0, 0, contentWidth, 5});
    FillRect(kLightGrey, {0, clientBottom - 5, contentWidth, clientBottom});
    FillRect(kLightGrey, {0, 0, 8, clientBottom});
    DrawRuler(clientBottom);
    // The right end of the visible part, whatever the scroll position.
    FillRect(kLightGrey, {scroll + clientWidth - 7, 0, scroll + clientWidth, clientBottom});
    DrawPictureAndKeys(clientBottom);
}

void TimelineWindow::DrawRuler(int clientBottom) {
    SelectFont(kFont8, -1, kTransparent);
    for (int i = 0; RulerDarkBandLeft(i) - 60 < contentWidth; ++i) {
        const int light = RulerDarkBandLeft(i) - 60, dark = RulerDarkBandLeft(i);
        FillRect(kLightGrey, UpTo({light, 0, light + 61, 15}, contentWidth));
        FillRect(kLightGrey, UpTo({light, 29, light + 61, clientBottom}, contentWidth));
        if (dark >= contentWidth) break;
        FillRect(kDarkGrey, UpTo({dark, 4, dark + 61, 15}, contentWidth));
        FillRect(kDarkGrey, UpTo({dark, 29, dark + 61, clientBottom}, contentWidth));
        const std::string label = Format(RulerLabelTime(i, scale), true, show_.frameRate);
        DrawText(kWhite, label.c_str(), dark + 30, clientBottom - 12, kCentred);
    }
}

void TimelineWindow::DrawPictureAndKeys(int clientBottom) {
    const int start = show_.PictureStart(0);
    const int bandLeft = TimeToContentX(start, scale);
    const Rect band = {bandLeft, kBandTop, contentWidth, kBandBottom};
    FillRect(kCyan, band);
    FrameRect(kBlack, band, 1, 0);

    // Drawn before the markers, which cover it.
    const int lineX = CurrentTimeLineX(TimeToContentX(show_.currentTime, scale));
    Line(kRed, lineX, 5, lineX, clientBottom - 5, 2, 0);

    SelectFont(kFont10, -1, kTransparent);
    const std::string name = PictureDisplayName(show_.pictureFile.path);
    DrawText(kBlack, name.c_str(), PictureNameLeft(bandLeft, show_.keys[0].ease), kMarkerTop, 0);
    const int nameWidth = TextWidth(name.c_str());
    const int holdWidth = TextWidth(kHoldText);

    show_.currentKey = -1;
    int markerLefts[kMaxKeys] = {};
    int previousX = 0;
    const int count = show_.keyCount < kMaxKeys ? show_.keyCount : kMaxKeys;
    for (int k = 0; k < count; ++k) {
        const KeyFrame& key = show_.keys[k];
        const int keyX = ContentXOf(static_cast<long long>(start) + key.time, scale);
        if (k > 0 && IsHold(show_.keys[k - 1], key)) {
            const HoldSpan span = HoldSpanBefore(k, previousX, keyX, nameWidth);
            const HoldPieces hold = LayOutHold(span.a, span.b, holdWidth);
            if (hold.leftLine) Line(kBlack, hold.leftFrom, kHoldRow, hold.leftTo, kHoldRow, 1, 0);
            if (hold.rightLine) Line(kBlack, hold.rightFrom, kHoldRow, hold.rightTo, kHoldRow, 1, 0);
            if (hold.text) DrawText(kBlack, kHoldText, hold.textCentre, kMarkerTop, kCentred);
        }
        previousX = keyX;

        const int left = MarkerLeft(keyX, k == 0, bandLeft, contentWidth);
        markerLefts[k] = left;
        const bool underTimeLine = MarkerHighlighted(left, 0, lineX);
        if (underTimeLine) show_.currentKey = k;
        const bool highlighted = underTimeLine || MarkerHighlighted(left, key.markerHigh, lineX);
        DrawBitmapResource({left, kMarkerTop, left + 16, kMarkerBottom},
                           highlighted ? kHighlightedKeyBitmap : kKeyBitmap, SRCCOPY);
        if (HasOverlapRing(markerLefts, k)) {
            const RingBox ring = OverlapRing(left);
            FrameEllipse(kRed, {ring.left, ring.top, ring.right, ring.bottom}, 1, 0);
        }
        const std::string glyph = EaseGlyph(key.ease);
        if (!glyph.empty()) DrawText(kBlack, glyph.c_str(), left + 14, kMarkerTop, 0);
    }
    SelectFont(kNoFont, -1, kOpaque);
}
