// The show's construction, reset and picture handling.
#include "Doc.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "CrossPlatformMessages.h"
#include "JpegDll.h"
#include "Motion.h"
#include "Settings.h"
#include "UserFeedback.h"

namespace {

// Folder numbers of the alternative picture folder; carried along, never used.
constexpr int kAltFolderNumber = 9991;

// Length of the path, bounded by its array: a path without a terminator counts as full instead of
// being read past its end.
std::size_t PathChars(const FileRef& file) {
    const void* nul = std::memchr(file.path, 0, sizeof file.path);
    return nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - file.path) : sizeof file.path;
}

bool SettingFlag(const char* key, bool dflt) { return GetSettingInt(key, dflt ? 1 : 0) != 0; }

// Restores the arrow cursor on every way out of a picture load.
struct WaitCursor {
    WaitCursor() { ShowWaitCursor(true); }
    ~WaitCursor() { ShowWaitCursor(false); }
};

}  // namespace

// Sets what Reset leaves alone: the clipboard key, contrast and brightness, the depth limit, the
// settings and the show length.
CDoc::CDoc() : workingPicture(16, 16, 8), preloadPicture(16, 16, 8) {
    clipboardKey.time = kEmptyClipboardTime;
    borderSize = 0;
    contrastBrightness = kNeutralContrastBrightness;
    maxDepth = 32;
    AltImageFolder.volumeRef = kAltFolderNumber;
    AltImageFolder.folderId = kAltFolderNumber;
    Reset();
    ReadSettings();
    jpegAvailable = JpegLibraryAvailable();
    length = kDefaultShowLength;
}

void CDoc::ReadSettings() {
    MultiProcess = SettingFlag("MultiProcess", false);
    MultiProcOffset = SettingFlag("MultiProcOffset", false);
    EaseType = GetSettingInt("EaseType", 0);
    AlwaysUseRotation = SettingFlag("AlwaysUseRotation", false);
    SetAspectMode(GetSettingInt("AspectMode", 7500));
    FieldSwap = SettingFlag("FieldSwap", false);
    DraftRender = SettingFlag("DraftRender", false);
    RescaleShow = SettingFlag("RescaleShow", false);
    FlopTopField = SettingFlag("FlopTopField", false);
    frameRate = GetSettingInt("FrameRate", 2997);
    BlurFrames = GetSettingInt("BlurFrames", 0);
    GetSettingText("AltImageFolder", "", AltImageFolder.path, 255);
    PreBlur = GetSettingInt("PreBlur", 0);
    MatteColor = GetSettingInt("MatteColor", 0);
    VideoColors = SettingFlag("VideoColors", true);
    ShowPicError = SettingFlag("ShowPicError", true);
    AutoAddKey = SettingFlag("AutoAddKey", true);
    IgnoreAlpha = SettingFlag("IgnoreAlpha", true);
}

void CDoc::SetAspectMode(int mode) {
    AspectMode = mode;
    // The mode keeps the value given, only the aspect is rounded: 7503 stays in AspectMode and
    // gives 0.75.
    aspect = static_cast<float>((mode - mode % 5) * 0.0001);
}

void CDoc::Reset() {
    // A re-creation at the same geometry keeps the pixels, so clear them: a new show is black.
    if (workingPicture.Create(8, 8, 24))
        std::memset(workingPicture.RowPtr(0), 0,
                    static_cast<size_t>(workingPicture.RowBytes()) * workingPicture.Height());
    // Key 0 always exists, so code may read keys[0] without a check. The view set here is
    // provisional; LoadPicture replaces it while there is one key.
    keyCount = 1;
    std::memset(keys, 0, sizeof keys);
    keys[0].x = 200;
    keys[0].y = 200;
    keys[0].width = 100;
    pictureFile = FileRef{};
    loadStatus = 1;
    changeTag = 0;
    modified = false;
    undo.newest = -1;
    undo.undoCount = 0;
    undo.redoCount = 0;
    pictureCount = 0;
    currentKey = 0;
    borderSize = 0;
    currentPicture = 0;
    // -1 matches no picture index, so nothing counts as preloaded.
    preloadedPicture = -1;
    soundFile = FileRef{};
    showFile = FileRef{};
}

// The width alone sets the border, also above and below: 50 % of an 800 pixel wide picture gives
// 200 pixels on each side. Zero and the tint mode's -1 give no border.
int CDoc::BorderPixels(const CDib& loaded) const {
    // 100 % makes each side half the picture width.
    return borderSize >= 1 ? TruncToInt(borderSize * 0.005 * loaded.Width()) : 0;
}

// With alpha kept, the depth is at least 24 and at most maxDepth: an 8-bit picture becomes 24, a
// 32-bit one stays 32 under the default limit.
int CDoc::WorkingDepth(const CDib& loaded) const {
    if (IgnoreAlpha) return 24;
    return std::min(maxDepth, std::max(24, loaded.BitCount()));
}

bool CDoc::CreateWorkingPicture(const CDib& loaded, int border, std::string* problem) {
    // Summed in 64 bits, so a huge side plus two borders cannot overflow before it is compared
    // with the limit.
    const long long w = static_cast<long long>(loaded.Width()) + 2LL * border;
    const long long h = static_cast<long long>(loaded.Height()) + 2LL * border;
    const bool tooLarge = w > kMaxPictureSide || h > kMaxPictureSide;
    if (!tooLarge && workingPicture.Create(static_cast<int>(w), static_cast<int>(h), WorkingDepth(loaded))) return true;
    if (problem) {
        // The text starts as it always did; what follows says which size could not be made.
        char text[160];
        if (tooLarge) {
            std::snprintf(text, sizeof text,
                          "Not Enough Memory to load Image: with its border the picture is %lld x %lld pixels, "
                          "more than %d on a side",
                          w, h, kMaxPictureSide);
        } else {
            std::snprintf(text, sizeof text, "Not Enough Memory to load Image of %lld x %lld pixels", w, h);
        }
        *problem = text;
    }
    return false;
}

void CDoc::LoadPicture(const FileRef& file, int index, int start) {
    // An empty path, as after Reset or from a record without a picture, ends here with show and
    // loadStatus untouched.
    if (PathChars(file) < 3) return;
    WaitCursor cursor;
    CDib loaded(16, 16, 8);
    loadStatus = loaded.Load(file, &AltImageFolder, ShowPicError);
    // Up to here only loadStatus has changed, so a failed load keeps the old picture, file and
    // keys.
    if (loadStatus == kLoadFailed) return;

    // There is only ever picture 0, starting at frame 0.
    index = 0;
    (void)start;
    pictureCount = std::max(pictureCount, index + 1);
    currentPicture = index;
    // File, count and start are taken over before the working picture is made, so they stay set
    // even if making it fails below.
    pictureFile = file;
    SetPictureStart(0, index);

    int border = BorderPixels(loaded);
    std::string problem;
    if (!CreateWorkingPicture(loaded, border, &problem)) {
        // A picture error like an unreadable file: shown, or with messages off replaced by
        // the placeholder, so that a render never waits for a box nobody asked for.
        if (ShowPicError) {
            ShowMessage(problem.c_str(), kNoMessageCode);
            return;
        }
        loaded.LoadResourceBitmap(kPlaceholderBitmapId);
        loadStatus = kLoadPlaceholder;
        // The border is a share of the width, so the placeholder needs its own.
        border = BorderPixels(loaded);
        if (!CreateWorkingPicture(loaded, border, nullptr)) return;
    }
    // The order of the steps matters: each filter works in place on the result of the one before,
    // and the video limit comes last so that it sees the final values, after contrast and
    // brightness have moved them.
    loaded.ConvertInto(&workingPicture, static_cast<uint32_t>(MatteColor), border);
    if (PreBlur > 0) workingPicture.BlurInPlace();
    if (borderSize < 0) workingPicture.TintWithColour(static_cast<uint32_t>(MatteColor));
    // Two percent-like bytes in one int: the neutral 0x3232 holds 50 in each. Masking also copes
    // with a negative value, which a record's 16-bit tone code can give. One step either side of
    // 50 still counts as neutral and skips the filter.
    const int contrast = contrastBrightness & 255;
    const int brightness = (contrastBrightness >> 8) & 255;
    const bool neutral = contrast >= 49 && contrast <= 51 && brightness >= 49 && brightness <= 51;
    if (!neutral) workingPicture.AdjustContrastBrightness(contrast, brightness);
    if (VideoColors) workingPicture.LimitToVideoLevels();

    // A show without moves starts with the whole picture in view.
    if (keyCount <= 1) {
        // Taken from the working picture, so a border is in view too: 640 x 480 gives width 640
        // and centre 320, 240.
        keys[0].width = static_cast<float>(workingPicture.Width());
        keys[0].x = static_cast<float>(workingPicture.Width() * 0.5);
        keys[0].y = static_cast<float>(workingPicture.Height() * 0.5);
        keys[0].rotZ = keys[0].rotX = keys[0].rotY = 0;
    }
    modified = true;
}

// GoToTime calls this before it computes a state and gives up when it returns false. The usual
// case is the first line: picture 0 is current already and nothing is reloaded.
bool CDoc::MakePictureCurrent(int index, bool noPreload) {
    if (index == currentPicture) return true;
    if (index != 0) return false;  // the show has no other picture
    if (index == preloadedPicture) {
        if (!preloadPicture.CopyTo(&workingPicture, true)) return false;
    } else {
        CDib loaded(16, 16, 8);
        if (loaded.Load(pictureFile, &AltImageFolder, ShowPicError) == kLoadFailed) return false;
        const int border = BorderPixels(loaded);
        if (!CreateWorkingPicture(loaded, border, nullptr)) return false;
        loaded.ConvertInto(&workingPicture, static_cast<uint32_t>(MatteColor), border);
    }
    // Set only once the pixels are in place, so after a failure the next call tries again.
    currentPicture = index;
    workingPicture.useGeneralTransform = NeedsGeneralTransform(index) ? 1 : 0;
    return true;
}

// One key with any rotation is enough, however small, because the comparison with zero is exact.
// The answer covers the whole show, not a single frame, so it must be worked out again when keys
// change.
bool CDoc::NeedsGeneralTransform(int index) const {
    if (AlwaysUseRotation) return true;
    for (int i = 0; i < keyCount; ++i)
        if (keys[i].rotZ != 0 || keys[i].rotX != 0 || keys[i].rotY != 0) return true;
    return false;
}

void CDoc::RemovePicture(int index) {
    // Removing the one picture empties the whole show, with its keys, undo history and file names.
    if (index == 0) Reset();
}

int CDoc::PictureAt(int) const { return 0; }

// Key 0 carries the start for the whole show. Key times are relative to it: with a start of 100,
// frame 130 is key time 30.
int CDoc::PictureStart(int index) const { return index == 0 ? TruncToInt(keys[0].start) : 0; }

void CDoc::SetPictureStart(int time, int index) {
    if (index == 0) keys[0].start = static_cast<float>(time);
}
