/*
 * Computes the viewer's placement, layout, hit testing and playback clock from the arguments
 * alone, touching no window or global, so equal inputs give equal results. ViewerHeight is the
 * base of the sizing rules, and ViewerSizingRect also applies its inverse. The button rectangles
 * and the timecode field hang from the client bottom, and ViewerButtonAt tests the same rectangles
 * that the layout uses. For playback, TicksPerFrame supplies the divisor of PlaybackTime, and
 * DecidePlaybackMessage names an action that the caller carries out.
 */
#include "ViewerGeometry.h"

namespace {

int Max(int a, int b) { return a > b ? a : b; }
int Min(int a, int b) { return a < b ? a : b; }

// Converting a NaN or an out-of-range double to int is undefined in C++, so NaN becomes 0 and the
// rest stops at the ends of int.
int Truncate(double v) {
    if (v != v) return 0;
    if (v <= -2147483648.0) return -0x7fffffff - 1;
    if (v >= 2147483647.0) return 0x7fffffff;
    return static_cast<int>(v);
}

constexpr int kButtonSize = 19;
constexpr int kButtonRise = 21;  // button tops above the client bottom

}  // namespace

Rect PlaceViewer(const Rect& mainWindow, const ViewerSettings& settings) {
    const int L = mainWindow.left, T = mainWindow.top, R = mainWindow.right, B = mainWindow.bottom;
    // For a main window of 0,0 to 1600,900 without saved values the default width is 220 and left
    // is 1340; right would be 1560 but is cut to 1536, which gives {1340, 80, 1536, 900}.
    const int defaultWidth = Max((R - L) / 8, 220);
    int top = Max(settings.top.value_or(T + 80), 32);
    if (!settings.dualScreen) top = Min(top, B - 64);
    int left = Max(settings.left.value_or(R - defaultWidth - 40), 32);
    if (!settings.dualScreen) left = Min(left, R - 64);
    const long long width = Max(settings.width.value_or(defaultWidth), 0);
    // 64-bit, so that a huge saved width cannot overflow when left is added.
    long long right = left + width;
    if (!settings.dualScreen && right > R - 64) right = R - 64;
    // Applied last, so the 80-pixel minimum wins over the main window's limit.
    if (right < left + 80LL) right = left + 80LL;
    return {left, top, right > 0x7fffffff ? 0x7fffffff : static_cast<int>(right), B};
}

// The aspect is height over width: 400 wide at 0.75 with a caption of 20 gives 300 + 20 + 24 =
// 344.
int ViewerHeight(int width, float aspect, int captionHeight) {
    return Truncate(width * static_cast<double>(aspect)) + captionHeight + 24;
}

Rect ViewerSizingRect(const Rect& dragged, int edge, float aspect, int captionHeight) {
    Rect r = dragged;
    int width = r.right - r.left;
    // The inverse of ViewerHeight: a dragged height of 344 with a caption of 20 at 0.75 gives 300
    // / 0.75 = 400. An aspect of 0 or less keeps the old width instead of dividing by it.
    if ((edge == kSizeTop || edge == kSizeBottom) && aspect > 0)
        width = Truncate((r.bottom - r.top - captionHeight - 24) / static_cast<double>(aspect));
    width = Max(width, kViewerMinWidth);
    if (edge == kSizeLeft || edge == kSizeTopLeft || edge == kSizeBottomLeft)
        r.left = r.right - width;
    else
        r.right = r.left + width;
    // Computed for top and bottom drags too, since truncation or the minimum may have changed the
    // width.
    const int height = ViewerHeight(width, aspect, captionHeight);
    if (edge == kSizeTop || edge == kSizeTopLeft || edge == kSizeTopRight)
        r.top = r.bottom - height;
    else
        r.bottom = r.top + height;
    return r;
}

Rect ViewerButtonRect(ViewerButton button, int clientBottom) {
    // Indexed by ViewerButton, so the order must match the enum. Play ends at 71 and add key
    // starts at 161, which leaves room for the timecode field from 76 to 156.
    static const int lefts[] = {4, 28, 52, 161};
    const int left = lefts[button];
    const int top = clientBottom - kButtonRise;
    return {left, top, left + kButtonSize, top + kButtonSize};
}

Rect TimecodeRect(int clientBottom) {
    const int top = clientBottom - kButtonRise;
    return {76, top, 156, top + kButtonSize};
}

Rect TvSafeOuter(int aw, int ah) {
    // Truncated margins: 720 × 576 gives 34 and 27, so the rectangle is {34, 27, 686, 549}.
    const int ix = Truncate(0.048 * aw), iy = Truncate(0.048 * ah);
    return {ix, iy, aw - ix, ah - iy};
}

Rect TvSafeInner(int aw, int ah) {
    const int ix = Truncate(0.096 * aw), iy = Truncate(0.096 * ah);
    return {ix, iy, aw - ix, ah - iy};
}

int TvSafeCorner(int aw) { return Truncate(0.1 * aw); }

SourceRect ViewerSourceRect(const KeyFrame& key, float aspect, int pictureHeight) {
    const float w = key.width, h = key.width * aspect;
    // key.x and key.y are the frame's centre, with y counted from the top. For a picture 1000
    // high, y 300 and a frame 300 high, bottom is 1000 - 300 - 150 = 550.
    return {key.x - w / 2, static_cast<float>(pictureHeight) - key.y - h / 2, w, h};
}

std::int64_t TicksPerFrame(std::int64_t frequency, int rateHundredths) {
    // A missing rate plays at one frame per second rather than dividing by zero.
    const std::int64_t rate = rateHundredths > 0 ? rateHundredths : 100;
    // Multiplying before dividing keeps the hundredths: 10,000,000 ticks a second at 2500 gives
    // 400,000 per frame.
    const std::int64_t ticks = frequency > 0 ? frequency * 100 / rate : 0;
    return ticks > 0 ? ticks : 1;
}

int PlaybackTime(int startTime, std::int64_t elapsedTicks, std::int64_t ticksPerFrame, int direction) {
    // Only whole frames count: from 100 backwards, 1,000,000 ticks at 400,000 each are 2 frames,
    // giving 98. The result may pass 0 or the end; the playback loop checks for that.
    const std::int64_t frames = elapsedTicks / (ticksPerFrame > 0 ? ticksPerFrame : 1);
    const std::int64_t t = startTime + frames * direction;
    if (t > 0x7fffffff) return 0x7fffffff;
    if (t < -0x7fffffffLL - 1) return -0x7fffffff - 1;
    return static_cast<int>(t);
}

int PlayStartTime(int currentTime, int endTime) { return currentTime >= endTime ? 0 : currentTime; }

int ViewerButtonAt(int px, int py, int clientBottom) {
    for (int b = kPlayBackwardsButton; b <= kAddKeyButton; ++b) {
        const Rect r = ViewerButtonRect(static_cast<ViewerButton>(b), clientBottom);
        if (px >= r.left && px < r.right && py >= r.top && py < r.bottom) return b;
    }
    return -1;
}

PlaybackDecision DecidePlaybackMessage(PlaybackMessage message, PlaybackWindow window, int timelineTime,
                                       bool onTransport) {
    // Starts as Drop, so messages of kind Other change nothing and playback goes on.
    PlaybackDecision d;
    if (message == PlaybackMessage::KeyDown) {
        d.action = PlaybackAction::Stop;
    } else if (message == PlaybackMessage::LeftButtonUp) {
        switch (window) {
            case PlaybackWindow::Timeline:
                d.action = PlaybackAction::JumpTo;
                d.time = timelineTime;
                break;
            case PlaybackWindow::Viewer: d.action = onTransport ? PlaybackAction::Stop : PlaybackAction::Drop; break;
            case PlaybackWindow::Elsewhere: d.action = PlaybackAction::Stop; break;
        }
    }
    return d;
}
