// The timeline's rules without its window: time and position, the zoom steps, key hits,
// the HOLD stretch and the marker row, and the key options form's values.
#pragma once

#include <string>

#include "KeyFrame.h"

// Every conversion keeps a 4-pixel margin left of time 0.
constexpr int kTimelineMargin = 4;
// No timeline is wider than this, however long the show.
constexpr int kMaxContentWidth = 32700;

// Frames per 60 pixels for a show of `length` frames at whole-frame rate `fps`.
int FitScale(int length, int fps);
// min(60 × length / scale + 4, 32700).
int ContentWidth(int length, int scale);
// Content x of time t (frames from the show start), and the time (at least 0) at content x.
int TimeToContentX(int time, int scale);
int ContentXToTime(int x, int scale);

// A key is hit, and a dropped key deleted near the start, within this many frames.
int KeyTolerance(int scale);
// Index of the first key under window point (px, py), or -1. Only the band rows count.
int HitKey(const KeyFrame* keys, int count, int px, int py, int scroll, int scale, int pictureStart);
// Whether a key dragged to `newTime` (frames from the picture start) is dropped on the start.
bool DropDeletesKey(int newTime, int scale);

// The scroll position that keeps content x in view, or `scroll` when it is visible.
int ScrollToShow(int x, int scroll, int clientWidth);

// Whether a key holds the previous key's place: every field of the frame alike.
bool IsHold(const KeyFrame& previous, const KeyFrame& key);

// What a HOLD stretch from a to b draws when " HOLD" is `textWidth` wide: line pieces at
// row 22 from a to the text and from the text to b, and the text centred on textCentre.
struct HoldPieces {
    bool leftLine = false, rightLine = false, text = false;
    int leftFrom = 0, leftTo = 0, rightFrom = 0, rightTo = 0;
    int textCentre = 0;
};
HoldPieces LayOutHold(int a, int b, int textWidth);

// Left edge of key k's 16 × 12 marker.
int MarkerLeft(int keyContentX, bool firstKey, int bandLeft, int innerRight);
// Whether the marker at markerLefts[k] gets the red ring: an earlier one within 3 pixels.
bool HasOverlapRing(const int* markerLefts, int k);
// The ring's bounding box around a marker at `markerLeft`, 6 pixels larger on every side.
struct RingBox {
    int left, top, right, bottom;
};
RingBox OverlapRing(int markerLeft);

// The text beside a marker for a key's ease code: "<>", "<", ">", "=", or "" for none.
std::string EaseGlyph(float ease);

// The name the picture band shows for a picture file: no folder (after the last "\" or
// ":"), cut at its first ".".
std::string PictureDisplayName(const std::string& path);

// The timeline's window rectangle for the main window's screen rectangle: the band above
// the main window's bottom, hugging its right side and leaving at least an eighth of the
// width to the left. `visibleWidth` is also the scroll bar's page.
struct TimelinePlace {
    int left, top, right, bottom;
    int visibleWidth;
};
TimelinePlace TimelineLayout(int ownerLeft, int ownerTop, int ownerRight, int ownerBottom, int arrowWidth,
                             int contentWidth);

// x of the red current-time line for the time's content x.
int CurrentTimeLineX(int contentX);

// Ends of the HOLD stretch before key k: from 8 pixels after the previous marker (after
// the picture's name for k = 1) to 8 pixels before this one.
struct HoldSpan {
    int a, b;
};
HoldSpan HoldSpanBefore(int k, int previousContentX, int contentX, int nameWidth);
// Left edge of the picture's name on the band.
int PictureNameLeft(int bandLeft, float firstKeyEase);
// Whether key k's marker shows highlighted: selected, or under the current-time line.
bool MarkerHighlighted(int markerLeft, int markerHigh, int currentTimeX);

// The ruler: dark bands start at content x 64 + 120 i; the label of band i is the time at
// its left edge.
int RulerDarkBandLeft(int i);
int RulerLabelTime(int i, int scale);
