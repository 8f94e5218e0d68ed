// The viewer's rules without its window: where it opens, how tall it is, its button row,
// the TV-safe outlines, the picture rectangle it renders and the playback clock.
#pragma once

#include <cstdint>
#include <optional>

#include "EditorGeometry.h"
#include "KeyFrame.h"

// The saved place of the viewer; a missing value takes its default.
struct ViewerSettings {
    std::optional<int> top, left, width;
    bool dualScreen = false;  // the viewer may sit outside the main window
};

// The viewer's window rectangle for the main window's screen rectangle; the bottom is the
// main window's, and the layout step fixes the height afterwards.
Rect PlaceViewer(const Rect& mainWindow, const ViewerSettings& settings);

// The window height for a window width: the picture at the show's aspect, the caption and
// the 24-pixel button bar.
int ViewerHeight(int width, float aspect, int captionHeight);

// The narrowest viewer window.
constexpr int kViewerMinWidth = 80;

// The edge or corner a sizing drag moves (the numbering of the system's sizing messages).
enum SizingEdge {
    kSizeLeft = 1,
    kSizeRight,
    kSizeTop,
    kSizeTopLeft,
    kSizeTopRight,
    kSizeBottom,
    kSizeBottomLeft,
    kSizeBottomRight
};
// What a sizing drag of `edge` to `dragged` gives: the width as dragged (at least the
// narrowest) and the height that belongs to it; a drag of the top or bottom edge alone sets
// the width that belongs to the dragged height instead. The edges not dragged stay.
Rect ViewerSizingRect(const Rect& dragged, int edge, float aspect, int captionHeight);

// The buttons of the bar, left to right, and the timecode field between play and add key.
enum ViewerButton { kPlayBackwardsButton, kStopButton, kPlayButton, kAddKeyButton };
Rect ViewerButtonRect(ViewerButton button, int clientBottom);
Rect TimecodeRect(int clientBottom);

// The TV-safe outlines inside a picture area of aw × ah: the outer rectangle and the inner
// rounded one with its corner size.
Rect TvSafeOuter(int aw, int ah);
Rect TvSafeInner(int aw, int ah);
int TvSafeCorner(int aw);

// The part of the picture under the camera frame, in picture pixels measured from the
// picture's bottom edge upwards.
struct SourceRect {
    float left, bottom, width, height;
};
SourceRect ViewerSourceRect(const KeyFrame& key, float aspect, int pictureHeight);

// Counter ticks per frame for a counter frequency and a rate in hundredths; at least 1.
std::int64_t TicksPerFrame(std::int64_t frequency, int rateHundredths);
// Where playback stands after `elapsedTicks` from `startTime` in `direction`.
int PlaybackTime(int startTime, std::int64_t elapsedTicks, std::int64_t ticksPerFrame, int direction);
// Where playback starts: from 0 again when the current time is at or past the end.
int PlayStartTime(int currentTime, int endTime);

// The bar's button under a client point (rectangles hold their left and top edges, not
// their right and bottom), or -1.
int ViewerButtonAt(int px, int py, int clientBottom);

// What one message taken from the queue during playback does.
enum class PlaybackMessage { KeyDown, LeftButtonUp, Other };
enum class PlaybackWindow { Timeline, Viewer, Elsewhere };
enum class PlaybackAction { Drop, Stop, JumpTo };
struct PlaybackDecision {
    PlaybackAction action = PlaybackAction::Drop;
    int time = 0;  // for JumpTo: the time under the release in the timeline
};
// `onTransport` says whether a release in the viewer lies on play backwards, stop or play;
// `timelineTime` is the time the timeline gives for the release's x.
PlaybackDecision DecidePlaybackMessage(PlaybackMessage message, PlaybackWindow window, int timelineTime,
                                       bool onTransport);
