// One keyframe of a show: where the view window is at one time and how motion eases out of
// it. The same 56 bytes serve as interpolated state, the stage's working key, the clipboard
// key, an undo snapshot and the stored key of a show record, which writes them as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

struct KeyFrame {
    float x;                  // 0  centre of the window, picture pixels from the left
    float formatVersion;      // 1  record version in key 0 of a stored show, else carried along
    float y;                  // 2  centre of the window, picture pixels from the top
    float width;              // 3  window width; its height is width × aspect
    float height;             // 4  carried along and scaled by Match Moves only
    float rotX;               // 5  tilt, degrees: left and right edges unequal
    float rotY;               // 6  tilt, degrees: top and bottom edges unequal
    float rotZ;               // 7  rotation in the picture plane, degrees
    float ease;               // 8  ease code (see EaseCode), 0 = the show's default
    float start;              // 9  key 0: picture start time in frames
    float overlap;            // 10 key 0: frames a preceding picture would overlap
    float showLength;         // 11 key 0 of a stored show: show length at save time
    std::int32_t time;        // 12 frames from the picture start
    std::int16_t markerLow;   // 13 low half: picture index in undo snapshots
    std::int16_t markerHigh;  //    high half: timeline selection, change code in snapshots
};

// Field numbers double as the interpolation channels.
enum KeyChannel {
    kChannelX = 0,
    kChannelFormatVersion,
    kChannelY,
    kChannelWidth,
    kChannelHeight,
    kChannelRotX,
    kChannelRotY,
    kChannelRotZ,
    kChannelEase,
    kChannelStart,
    kChannelOverlap,
    kChannelShowLength,
    kChannelTime,
    kChannelMarker,
    kChannelCount
};

static_assert(sizeof(KeyFrame) == 56, "KeyFrame is stored as 56 raw bytes");
static_assert(offsetof(KeyFrame, x) == 0 && offsetof(KeyFrame, formatVersion) == 4 && offsetof(KeyFrame, y) == 8 &&
                  offsetof(KeyFrame, width) == 12 && offsetof(KeyFrame, height) == 16 &&
                  offsetof(KeyFrame, rotX) == 20 && offsetof(KeyFrame, rotY) == 24 && offsetof(KeyFrame, rotZ) == 28 &&
                  offsetof(KeyFrame, ease) == 32 && offsetof(KeyFrame, start) == 36 &&
                  offsetof(KeyFrame, overlap) == 40 && offsetof(KeyFrame, showLength) == 44 &&
                  offsetof(KeyFrame, time) == 48 && offsetof(KeyFrame, markerLow) == 52 &&
                  offsetof(KeyFrame, markerHigh) == 54,
              "field n of a KeyFrame sits at byte 4 n");

// The value of a channel read as a float, as the interpolator sees every channel
// (channels 12 and 13 are integers and give their bit patterns). Out-of-range channels give 0.
inline float ChannelValue(const KeyFrame& key, int channel) {
    if (channel < 0 || channel >= kChannelCount) return 0.0f;
    float v;
    std::memcpy(&v, reinterpret_cast<const unsigned char*>(&key) + 4 * channel, sizeof v);
    return v;
}

// Ease types of a key's own ease code, and of the low four bits of the show's EaseType.
enum EaseKind { kEaseInOut = 0, kEaseIn = 1, kEaseOut = 2, kEaseNone = 3, kEaseStep = 4 };
// Bit of the show's EaseType (and flag of Interpolate) for straight-line motion.
constexpr int kNoCurvesFlag = 16;

// 1000 × (type + 1) + speed + curve flag; speed is the even "Ease Speed" value 0..254.
inline float EaseCode(int type, int speed, bool noCurves) {
    return static_cast<float>(1000 * (type + 1) + speed + (noCurves ? 1 : 0));
}
