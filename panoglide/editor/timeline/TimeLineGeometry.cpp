/*
 * Converts between show time and pixels, finds the key under the pointer, and computes where
 * bands, markers and HOLD pieces go. The functions keep no state: painting and mouse handling
 * agree only because both pass the same scale, scroll and picture start. Content x counts from the
 * timeline's left end, so a window x needs the scroll added before it becomes a time. Products are
 * formed in 64 bits and clamped afterwards, since times may be extreme.
 */
#include "TimeLineGeometry.h"

#include <cstdlib>

namespace {

// A zero scale would divide by zero in every conversion.
long long SafeScale(int scale) { return scale > 0 ? scale : 1; }

int Min(int a, int b) { return a < b ? a : b; }
int Max(int a, int b) { return a > b ? a : b; }

// Float to int without the undefined conversion of values out of range (codes read from a
// show file can be anything, NaN included).
int TruncateFloat(double v) {
    // Negated so that NaN, which fails every ordered comparison, also enters this branch and
    // becomes 0.
    if (!(v > -2147483648.0)) return v != v ? 0 : -0x7fffffff - 1;
    if (v >= 2147483647.0) return 0x7fffffff;
    return static_cast<int>(v);
}

int ClampToInt(long long v) {
    if (v > 0x7fffffffLL) return 0x7fffffff;
    if (v < -0x7fffffffLL - 1) return -0x7fffffff - 1;
    return static_cast<int>(v);
}

}  // namespace

// At 25 fps, shows under 75 frames get 5 and under 200 get 10; longer ones get 25, so that 60
// pixels are one second.
int FitScale(int length, int fps) {
    const long long f = fps;
    if (length < 3 * f) return 5;
    if (length < 8 * f) return 10;
    return fps > 0 ? fps : 1;
}

int ContentWidth(int length, int scale) {
    const long long width = 60LL * length / SafeScale(scale) + kTimelineMargin;
    return width < kMaxContentWidth ? static_cast<int>(width) : kMaxContentWidth;
}

int TimeToContentX(int time, int scale) { return ClampToInt(60LL * time / SafeScale(scale) + kTimelineMargin); }

// Both directions truncate, so a round trip can lose a frame: at scale 25, time 7 maps to x 20,
// which maps back to 6.
int ContentXToTime(int x, int scale) {
    const long long t = (static_cast<long long>(x) - kTimelineMargin) * SafeScale(scale) / 60;
    return t > 0 ? ClampToInt(t) : 0;
}

// Both users compare with "less than": scale 5 gives 2, so a key is hit at most one frame away.
// Scale 1 gives 0, and HitKey then finds nothing.
int KeyTolerance(int scale) { return Min(scale / 2, 5); }

int HitKey(const KeyFrame* keys, int count, int px, int py, int scroll, int scale, int pictureStart) {
    if (py < 14 || py > 30) return -1;
    const long long t = static_cast<long long>(ContentXToTime(px + scroll, scale)) - pictureStart;
    const int tolerance = KeyTolerance(scale);
    // The first match in array order wins, even if a later key is nearer.
    for (int k = 0; k < count; ++k) {
        const long long d = keys[k].time - t;
        if ((d < 0 ? -d : d) < tolerance) return k;
    }
    return -1;
}

bool DropDeletesKey(int newTime, int scale) { return newTime < KeyTolerance(scale); }

// An x out of view is centred: x 1000 in a 400-pixel client scrolls to 800.
int ScrollToShow(int x, int scroll, int clientWidth) {
    if (x > scroll + clientWidth || x < scroll) return Max(0, x - clientWidth / 2);
    return scroll;
}

// Time, ease and markerHigh may differ; the compared fields must match exactly.
bool IsHold(const KeyFrame& previous, const KeyFrame& key) {
    return key.x == previous.x && key.y == previous.y && key.width == previous.width && key.rotZ == previous.rotZ &&
           key.rotX == previous.rotX && key.rotY == previous.rotY && key.overlap == previous.overlap;
}

HoldPieces LayOutHold(int a, int b, int textWidth) {
    HoldPieces p;
    // From 100 to 200 with text 40 wide, c is 130: lines run 100-130 and 170-200, the text centres
    // on 150. A stretch no wider than the text draws nothing.
    const int c = a + (b - a - textWidth) / 2;
    if (c > a) {
        p.leftLine = true;
        p.leftFrom = a;
        p.leftTo = c;
    }
    if (b > c + textWidth) {
        p.rightLine = true;
        p.rightFrom = c + textWidth;
        p.rightTo = b;
    }
    p.text = textWidth < b - a;
    p.textCentre = c + textWidth / 2;
    return p;
}

int MarkerLeft(int keyContentX, bool firstKey, int bandLeft, int innerRight) {
    const int left = firstKey ? bandLeft + 2 : keyContentX - 6;
    return Min(left, innerRight - 14);
}

// Needs markerLefts filled up to and including k. Of two coinciding markers only the later gets
// the ring.
bool HasOverlapRing(const int* markerLefts, int k) {
    for (int j = 0; j < k; ++j) {
        const int d = markerLefts[j] - markerLefts[k];
        if (d >= -3 && d <= 3) return true;
    }
    return false;
}

RingBox OverlapRing(int markerLeft) { return {markerLeft - 6, 16 - 6, markerLeft + 16 + 6, 28 + 6}; }

std::string EaseGlyph(float ease) {
    if (!(ease > 0)) return "";
    // Truncation goes toward zero, so every ease above 0 and below 1900 gives case 0; 1900 up to
    // 2900 gives case 1.
    switch (TruncateFloat((static_cast<double>(ease) - 900) / 1000)) {
        case 0: return "<>";
        case 1: return "<";
        case 2: return ">";
        case 3: return "=";
        default: return "";
    }
}

std::string PictureDisplayName(const std::string& path) {
    const std::string::size_type slash = path.find_last_of("\\:");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string::size_type dot = name.find('.');
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

TimelinePlace TimelineLayout(int ownerLeft, int ownerTop, int ownerRight, int ownerBottom, int arrowWidth,
                             int contentWidth) {
    (void)ownerTop;  // the band sits on the bottom edge whatever the height
    const int top = ownerBottom - arrowWidth - 84 + arrowWidth;
    const int left = ownerLeft + arrowWidth, right = ownerRight - arrowWidth, bottom = ownerBottom - arrowWidth;
    const int w = right - left;
    const int visible = Min(w - w / 8, contentWidth - 1);
    return {right - visible, top, right, bottom, visible};
}

int CurrentTimeLineX(int contentX) { return Max(contentX, 3); }

HoldSpan HoldSpanBefore(int k, int previousContentX, int contentX, int nameWidth) {
    return {k == 1 ? previousContentX + nameWidth + 22 : previousContentX + 8, contentX - 8};
}

int PictureNameLeft(int bandLeft, float firstKeyEase) { return bandLeft + (firstKeyEase > 0 ? 22 : 16); }

// A marker at 100 lights for line positions 98 to 113. Painting passes markerHigh 0 to test the
// line alone when choosing the current key.
bool MarkerHighlighted(int markerLeft, int markerHigh, int currentTimeX) {
    const long long x = static_cast<long long>(currentTimeX) + 2;
    return markerHigh != 0 || (x >= markerLeft && x < static_cast<long long>(markerLeft) + 16);
}

int RulerDarkBandLeft(int i) { return 64 + 120 * i; }

int RulerLabelTime(int i, int scale) { return ContentXToTime(RulerDarkBandLeft(i), scale); }
