// The show: one still picture, its keyframes, the time base, the render settings and the
// picture prepared for rendering (the working picture: the loaded picture after border,
// filters and depth conversion, which the renderer reads). Each show is whole in itself;
// a host's module that needs one show for its one editor makes that one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "CDib.h"
#include "FileRef.h"
#include "KeyFrame.h"
#include "Renderers.h"
#include "ShowObserver.h"
#include "ShowRecord.h"
#include "UndoRing.h"

constexpr int kMaxKeys = showrecord::kMaxKeys;
// Adding keys stops here; the last slot is never filled by "add key".
constexpr int kAddKeyLimit = 63;
// Time of an empty clipboard key.
constexpr int kEmptyClipboardTime = -9999;
// "Add key" replaces a key closer than this many frames to the current time.
constexpr int kKeyReplaceFrames = 5;
constexpr int kDefaultShowLength = 1800;
constexpr int kNeutralContrastBrightness = 0x3232;
// A record with one picture of 64 keys and a sound-track item.
constexpr int kShowRecordMaxBytes = static_cast<int>(showrecord::kMaxBytes);
constexpr int kShowRecordMinBytes = static_cast<int>(showrecord::kMinBytes);

// What RenderFrame makes of one frame. The host's field value is the mode minus one.
enum class FrameMode {
    kWholeFrame = 0,  // progressive
    kFirstField = 1,
    kSecondField = 2,
    kBothFields = 3,  // interlaced, each field at its own time
};

class CDoc {
public:
    // Creates the show and reads its settings (the settings text must be loaded already).
    CDoc();

    // An empty show: 8 × 8 black picture, key 0 only, no picture file, empty history.
    void Reset();

    // Loads and prepares a picture file as the show's picture (the index is always 0).
    void LoadPicture(const FileRef& file, int index, int start);
    // Reloads the picture into the working picture unless it is there already.
    bool MakePictureCurrent(int index, bool noPreload);
    bool NeedsGeneralTransform(int index) const;
    void RemovePicture(int index);

    // Sets AspectMode and the aspect derived from it (rounded down to a multiple of 5).
    void SetAspectMode(int mode);

    int PictureAt(int time) const;
    int PictureStart(int index) const;
    void SetPictureStart(int time, int index);

    // The interpolated view window at an absolute frame time.
    KeyFrame StateAt(int index, int time, bool secondField) const;
    // Makes time current and hands its state to the working key; refresh tells the observer.
    void GoToTime(int time, bool refresh);

    // Renders the show at frame `time` into a target created at width × height × 32; flop
    // places a single field at its own line position or not. False when nothing was rendered.
    // With `rows`, a frame RendersStraight goes there (row r, 0 the bottom line, at rows +
    // r * rowStep) instead of into the target, which then only gives the frame's size.
    bool RenderFrame(int time, FrameMode mode, bool flop, int width, int height, CDib* target, bool holdPrevious,
                     uint8_t* rows = nullptr, ptrdiff_t rowStep = 0);
    // Whether the next frame can be rendered straight into rows outside the show: nothing
    // after the render reads it back (not the placeholder, no motion blur, no letterbox).
    bool RendersStraight() const;

    // The "add key" of stage, timeline and commands; true when a key was added. A key closer
    // than `tolerance` frames is replaced instead (the editor narrows it to its timeline scale).
    bool SetKeyAtCurrentTime(int tolerance = kKeyReplaceFrames);
    void GetKey(int keyIndex, int index, KeyFrame* out) const;
    void SetKey(int keyIndex, int index, const KeyFrame& key);
    void DeleteKey(int keyIndex, int index);
    void SortKeys(int index);
    // The first key less than 4 frames from time, or -1.
    int KeyNear(int time) const;

    void SetLength(int newLength);
    void RescaleTimes(int oldLength, int newLength);
    void ShiftKeys(int time, int delta);
    void MatchMoves(int index, int oldWidth, int oldHeight, int newWidth, int newHeight);
    void ClearEases();
    void UniformSpeed(int index);

    void Snapshot(const KeyFrame& key, int code, int index);
    void Undo();
    void Redo();

    // --- show records and files (DocRecord.cpp) ---
    // Writes the show as a record into `buffer` (when given) and returns its length. A record
    // that would not fit `capacity` leaves out the sound-track item, which is never played.
    int WriteShowRecord(uint8_t* buffer, int capacity = kShowRecordMaxBytes);
    // Fills the show from a record; false, with the show unchanged, when the bytes are not one.
    bool ReadShowRecord(const uint8_t* bytes, int size, bool goToStart);
    void SaveShowFile(const FileRef& file);
    bool LoadShowFile(const FileRef& file, bool goToStart);
    // The ease code written for keys that use the show's default ease.
    float DefaultEaseCode() const;

    // Who is told of changes (the editor while it is open); null for none.
    void SetObserver(ShowObserver* observer) { observer_ = observer; }

    // --- state, in the plain style of the module: the editor reads and sets it directly ---
    CDib workingPicture;
    CDib preloadPicture;
    bool modified = false;
    char pluginFolder[256] = {};
    float aspect = 0.75f;
    int AspectMode = 7500;
    int EaseType = 0;
    int length = kDefaultShowLength;
    int pictureCount = 0;
    KeyFrame keys[kMaxKeys] = {};
    int keyCount = 1;
    FileRef pictureFile = {};
    int16_t changeTag = 0;
    bool FieldSwap = false;
    KeyFrame clipboardKey = {};
    int currentKey = 0;
    int currentPicture = 0;
    int preloadedPicture = -1;
    UndoRing undo;
    bool DraftRender = false;
    bool RescaleShow = false;
    bool VideoColors = true;
    bool FlopTopField = false;
    bool AlwaysUseRotation = false;
    bool jpegAvailable = false;
    FileRef soundFile = {};
    FileRef showFile = {};
    int BlurFrames = 0;
    int borderSize = 0;  // percent, -1..100; -1 selects tint mode
    int MatteColor = 0;  // 0x00BBGGRR
    int PreBlur = 0;
    bool ShowPicError = true;
    int loadStatus = 1;
    int contrastBrightness = kNeutralContrastBrightness;  // low byte contrast, next brightness
    FileRef AltImageFolder = {};
    int maxDepth = 32;
    bool AutoAddKey = true;
    bool IgnoreAlpha = true;

    // The show's time base and render choices: every show has its own, so two shows can
    // render side by side.
    int frameRate = 2997;          // frames per second × 100; the settings give the first value, a host replaces it
    int currentTime = 0;           // the frame the editor shows and changes
    bool MultiProcess = false;     // render on two threads
    bool MultiProcOffset = false;  // and start the upper half one row later in field renders
    // The frame a host's render goes through before its rows are copied out.
    CDib frameBuffer{16, 16, 32};
    // The view window at the current time as GoToTime last set it, edited by the stage and
    // taken over by "add key". It lives on without a stage.
    KeyFrame workingKey = {};

    // Frames in one second at the show's rate, rounded.
    int OneSecondFrames() const { return static_cast<int>((frameRate + 50LL) / 100); }
    // The renderer's share of the settings, for each frame the show or the viewer renders.
    RenderSettings Rendering() const { return RenderSettings{MultiProcess, MultiProcOffset}; }

private:
    ShowObserver* observer_ = nullptr;

    void ReadSettings();
    // Border in pixels and depth of the working picture for a loaded picture.
    int BorderPixels(const CDib& loaded) const;
    int WorkingDepth(const CDib& loaded) const;
    // Re-creates the working picture for a loaded picture with a border of that many pixels
    // a side; false (and a text that says why) when it is too large or memory is short.
    bool CreateWorkingPicture(const CDib& loaded, int border, std::string* problem);
    // Removes key i without a snapshot.
    void RemoveKeyAt(int i);
    void Apply(KeyFrame& entry);
    // Length of the centre's path from frame from to frame to, in straight one-frame steps.
    double PathLength(int from, int to) const;
};
