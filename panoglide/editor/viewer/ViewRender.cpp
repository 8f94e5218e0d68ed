// What the viewer draws: the background and the button bar, the timecode field, the
// picture rendered under the working key with the TV-safe outlines, and frames rendered
// elsewhere.
#include <string>

#include "Doc.h"
#include "TimeCode.h"
#include "View.h"

namespace {

constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
// The black fill stops this far above the grown bottom edge, which leaves the bar grey.
constexpr int kBarHeight = 24;
// The picture area leaves the bar and one more line to the bottom.
constexpr int kPictureInset = 25;
constexpr int kTimecodeCorner = 6;
constexpr int kTransparent = 1;
constexpr int kOpaque = 2;
constexpr int kCentred = 6;
constexpr int kFullQuality = 100;
constexpr int kDraftQuality = 0;

}  // namespace

// The surface is given back before Render, because Render takes and releases it again for its own
// drawing.
void ViewerWindow::Paint() {
    Rect client;
    if (!GetClientRect(&client)) return;
    TakeWindowSurface(window_);
    DrawBackground(client);
    DrawButtons(client.bottom);
    DrawTimecode(show_.currentTime, client.bottom);
    ReleaseWindowSurface(window_);
    Render(true);
}

// Grey covers the whole client area and black then covers all but the bar. With a client bottom of
// 300, grey reaches 301 and black ends at 277.
void ViewerWindow::DrawBackground(const Rect& client) {
    Rect grown{client.left - 1, client.top - 1, client.right + 1, client.bottom + 1};
    FillRect(kGrey, grown);
    grown.bottom -= kBarHeight;
    FillRect(kBlack, grown);
}

// The loop relies on the enum running from the first to the last button in the order of buttons_,
// so a button added after kAddKeyButton needs a new bound here.
void ViewerWindow::DrawButtons(int clientBottom) {
    for (int b = kPlayBackwardsButton; b <= kAddKeyButton; ++b)
        buttons_[b].SetRect(ViewerButtonRect(static_cast<ViewerButton>(b), clientBottom));
    timecodeRect_ = TimecodeRect(clientBottom);
}

void ViewerWindow::UpdateTimeCode() { ShowTimecode(show_.currentTime); }

// For callers outside Paint, such as each playback step. A client height of 0 returns before the
// surface is taken, so take and release stay paired.
void ViewerWindow::ShowTimecode(int time) {
    const int bottom = ClientBottom();
    if (!bottom) return;
    TakeWindowSurface(window_);
    DrawTimecode(time, bottom);
    ReleaseWindowSurface(window_);
}

// Needs the window surface already taken by the caller. The rectangle is worked out afresh from
// the client height, so it follows a size change.
void ViewerWindow::DrawTimecode(int time, int clientBottom) {
    timecodeRect_ = TimecodeRect(clientBottom);
    const Rect& r = timecodeRect_;
    FillRoundRect(kWhite, r, kTimecodeCorner);
    FrameRoundRect(kBlack, r, kTimecodeCorner, 1, 0);
    SelectFont(kFont10, -1, kTransparent);
    const std::string text = Format(time, false, show_.frameRate);
    DrawText(kBlack, text.c_str(), (r.left + r.right) / 2, r.bottom - 17, kCentred);
    // Puts back no font and the opaque mode, so the text settings above do not reach later
    // drawing.
    SelectFont(kNoFont, -1, kOpaque);
}

// Draws what workingKey and workingPicture hold at the moment, so GoToTime has to come first, as
// in RunPlayback.
void ViewerWindow::Render(bool full) {
    Rect client;
    if (!GetClientRect(&client)) return;
    const Rect area{client.left, client.top, client.right, client.bottom - kPictureInset};
    const int aw = area.right - area.left, ah = area.bottom - area.top;
    // Create is reached only with positive sides. A client of 320 × 240 gives a buffer of 320 ×
    // 215.
    if (aw <= 0 || ah <= 0 || !frameBuffer_.Create(aw, ah, 32)) return;

    const KeyFrame& key = show_.workingKey;
    const SourceRect s = ViewerSourceRect(key, show_.aspect, show_.workingPicture.Height());
    const ViewWindow window{static_cast<float>(s.left),
                            static_cast<float>(s.bottom),
                            static_cast<float>(s.width),
                            static_cast<float>(s.height),
                            key.rotZ,
                            key.rotX,
                            key.rotY};
    // The quick path needs a rotZ of exactly 0. Any other value goes to the transforming renderer,
    // even during a drag.
    if (!full && key.rotZ == 0.0f) {
        // Dragging and scrubbing: one thread, nearest pixel.
        RenderAxisAligned(show_.workingPicture, &frameBuffer_, window, kAllRows, kDraftQuality, FieldChoice::WholeFrame(),
                          show_.Rendering());
    } else {
        RenderTransformed(show_.workingPicture, &frameBuffer_, window, show_.DraftRender ? kDraftQuality : kFullQuality,
                          FieldChoice::WholeFrame(), show_.Rendering());
    }

    // The surface is held only for the copy, since the rendering above goes to frameBuffer_.
    TakeWindowSurface(window_);
    DrawFrame(area);
    ReleaseWindowSurface(window_);
}

// The outlines go on the surface after the picture and never into frameBuffer_. They are computed
// from width and height alone, so they fit an area that starts at 0, 0.
void ViewerWindow::DrawFrame(const Rect& area) {
    frameBuffer_.Draw(DibRect{area.left, area.top, area.right, area.bottom}, DrawingSurface());
    if (!showTvSafe_) return;
    const int aw = area.right - area.left, ah = area.bottom - area.top;
    FrameRect(kWhite, TvSafeOuter(aw, ah), 1, 0);
    FrameRoundRect(kWhite, TvSafeInner(aw, ah), TvSafeCorner(aw), 1, 0);
}

// Bypasses the key and frameBuffer_: the picture lands unscaled at the top left corner.
void ViewerWindow::DrawPicture(const CDib& picture) {
    if (!window_ || picture.IsEmpty()) return;
    HDC surface = TakeWindowSurface(window_);
    if (surface) {
        // The picture is a DIB already: its header and rows go to GDI as they are.
        const int w = picture.Width(), h = picture.Height();
        // Row 0 is the bottom line, as GDI expects for a bottom-up DIB, and the palette follows
        // the header in the same block, so the header pointer can serve as BITMAPINFO.
        SetDIBitsToDevice(surface, 0, 0, w, h, 0, 0, 0, h, picture.RowPtr(0),
                          reinterpret_cast<const BITMAPINFO*>(picture.Header()), DIB_RGB_COLORS);
    }
    ReleaseWindowSurface(window_);
}
