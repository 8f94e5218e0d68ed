// The show: one still picture, its keyframes, the time base, the render settings and the
// picture prepared for rendering. There is one show in the process; the CDib part is the
// working picture (the loaded picture after border, filters and depth conversion) that
// the renderer reads.
#pragma once

#include <cstdint>
#include <string>

#include "CDib.h"
#include "FileRef.h"
#include "KeyFrame.h"
#include "ShowRecord.h"
#include "UndoRing.h"

constexpr int kMaxKeys = showrecord::kMaxKeys;
// Adding keys stops here; the last slot is never filled by "add key".
constexpr int kAddKeyLimit = 63;
// Time of an empty clipboard key.
constexpr int kEmptyClipboardTime = -9999;
constexpr int kDefaultShowLength = 1800;
constexpr int kNeutralContrastBrightness = 0x3232;
// A record with one picture of 64 keys and a sound-track item.
constexpr int kShowRecordMaxBytes = static_cast<int>(showrecord::kMaxBytes);
constexpr int kShowRecordMinBytes = static_cast<int>(showrecord::kMinBytes);

class CDoc : public CDib {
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
    // Makes time current and hands its state to the stage; refresh repaints the editor.
    void GoToTime(int time, bool refresh);

    // Renders the show at frame `time` into a target created at width × height × 32: mode 0
    // a whole frame, 1 the first field, 2 the second, 3 both fields interlaced; flop places
    // a single field (modes 1 and 2) at its own line position or not. False when nothing
    // was rendered.
    bool RenderFrame(int time, int mode, bool flop, int width, int height, CDib* target, bool holdPrevious);

    // The "add key" of stage, timeline and commands; true when a key was added.
    bool SetKeyAtCurrentTime();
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

    // --- state, in the plain style of the module: the editor reads and sets it directly ---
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

private:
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
