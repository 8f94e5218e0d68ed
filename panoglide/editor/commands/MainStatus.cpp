// The main window's pure parts: Edit menu states, zoom and timeline steps, the status
// panel's texts and hit rows, the title.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "Doc.h"
#include "MainCommands.h"
#include "MainUi.h"
#include "Motion.h"

// Works only from the show's state, without touching the menu, so it can be asked at any time.
EditMenuState EditMenuStates(const CDoc& show) {
    EditMenuState s = {};
    // A negative value means no key is current, which turns off cut, copy and delete together.
    const int k = show.currentKey;
    s.cut = s.del = k > 0;  // key 0 cannot be cut or deleted
    s.copy = k >= 0;
    // An empty clipboard is marked by a special time in its key, and paste needs no current key.
    s.paste = show.clipboardKey.time != kEmptyClipboardTime;
    s.undo = show.undo.undoCount != 0;
    s.redo = show.undo.redoCount != 0;
    return s;
}

void UpdateEditMenu(const CDoc& show, MainUi& ui) {
    const EditMenuState s = EditMenuStates(show);
    // The flags are replaced as a whole, 0 or 2, so these items never carry a check mark.
    auto state = [&](int command, bool enabled) { ui.SetItemState(command, enabled ? 0 : 2); };
    state(kCmdCut, s.cut);
    state(kCmdCopy, s.copy);
    state(kCmdPaste, s.paste);
    state(kCmdDelete, s.del);
    state(kCmdUndo, s.undo);
    state(kCmdRedo, s.redo);
}

// The steps run 0.1, 0.25, 0.5, 1.0 and stop there.
double StageZoomIn(double scale) {
    if (scale <= 0.1) scale = 0.125;  // so that 10 % doubles to 25 %
    return std::min(scale * 2, 1.0);
}

double StageZoomOut(double scale) {
    const double s = scale * 0.5;
    // Half of 0.25 is 0.125, which falls through to the lowest step, 0.1. The steps above it are
    // exact binary fractions, which the equality tests in ZoomRowSelected rely on.
    return s < 0.25 ? 0.1 : s;
}

int StageScalePercent(double scale) { return TruncToInt(scale * 100); }

namespace {

// Frames in a second at a rate × 100; at least 1 so that the steps stay defined.
int SecondOf(int frameRate100) { return std::max(1, static_cast<int>((frameRate100 + 50LL) / 100)); }

}  // namespace

// Doubles the span, up to 64 seconds. At 2997 a second counts as 30 frames, so 100 becomes 200 and
// is then cut to 180, six whole seconds.
int EnlargedTimeScale(int scale, int frameRate100) {
    const int f = SecondOf(frameRate100);
    // Doubled in 64 bits, since twice a large scale would not fit an int.
    long long s = std::min(64LL * f, 2LL * scale);
    // Spans of a second or less are left alone; rounding a shorter one down would give 0.
    if (s > f) s -= s % f;
    return static_cast<int>(std::max(1LL, s));
}

int ContractedTimeScale(int scale, int frameRate100) {
    const int f = SecondOf(frameRate100);
    // Half the span, but not under a quarter of a second. At 3000 a scale of 10 gives 7, not 5,
    // and the next line makes that 5.
    int s = std::max(f / 4, scale / 2);
    s -= s % 5;
    // A scale of 0 frames would stop the timeline drawing at low frame rates.
    return std::max(1, s);
}

// The end rows take in everything beyond them, the middle rows one exact scale each. At 0.75 no
// row is selected.
bool ZoomRowSelected(int row, double scale) {
    switch (row) {
        case 0: return scale >= 1.0;
        case 1: return scale == 0.5;
        case 2: return scale == 0.25;
        case 3: return scale <= 0.1;
        default: return false;
    }
}

bool ZoomButtonScale(int x, int y, int bottom, double current, double* scale) {
    // Both limits are exclusive, and on false *scale is left untouched.
    if (!(x < 40 && bottom - 82 < y && y < bottom - 42)) return false;
    static const double kRows[] = {1.0, 0.5, 0.25, 0.1};
    *scale = current;
    for (int row = 0; row < 4; ++row) {
        // With bottom 500 the first row covers 419 to 427 and the second 429 to 437. A click at
        // 428 hits neither and keeps the current scale.
        const int top = bottom - 82 + 10 * row;
        if (top < y && y < top + 10) *scale = kRows[row];
    }
    return true;
}

void FormatCameraReadouts(const KeyFrame& key, char pos[64], char wid[64], char rot[64]) {
    std::snprintf(pos, 64, "Pos   %d,%d", TruncToInt(key.x), TruncToInt(key.y));
    std::snprintf(wid, 64, "Wid  %d", TruncToInt(key.width));
    // The order is z, x, y, not the order of the axes.
    std::snprintf(rot, 64, "Rot   %d,%d,%d", TruncToInt(key.rotZ), TruncToInt(key.rotX), TruncToInt(key.rotY));
}

void ShortFileName(const char* path, char* out, size_t size) {
    if (!size) return;
    out[0] = 0;
    if (!path) return;
    const char* name = path;
    // Both a backslash and a drive colon end the folder part, so "C:tour.abc" also gives "tour". A
    // forward slash does not.
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == ':') name = p + 1;
    // Stops at the first dot, so "tour.v2.abc" gives "tour", and a name that begins with a dot
    // gives an empty text.
    size_t n = std::strcspn(name, ".");
    n = std::min(n, size - 1);
    std::memcpy(out, name, n);
    out[n] = 0;
}

void FormatStatusLine(const CDoc& show, char* out, size_t size) {
    if (!size) return;
    std::string line;
    char rate[32];
    std::snprintf(rate, sizeof rate, "%.2f fps", show.frameRate * 0.01);
    line = rate;
    const int contrast = show.contrastBrightness & 255;
    const int brightness = (show.contrastBrightness >> 8) & 255;
    if (show.DraftRender) line += " / Draft Mode";
    if (show.FieldSwap) line += " / Field order swapped";
    if (show.BlurFrames) line += " / Motion Blur";
    if (show.PreBlur) line += " / Pre-Blur";
    if (contrast < 49 || contrast > 51 || brightness < 49 || brightness > 51) line += " / Con";
    if (show.VideoColors) line += " / VS";
    if (show.workingPicture.BitCount() > 24) line += " / Alpha";
    if (show.soundFile.path[0]) {
        char path[257];
        std::memcpy(path, show.soundFile.path, 256);
        path[256] = 0;
        char name[257];
        ShortFileName(path, name, sizeof name);
        line += " / ";
        line += name;
    }
    std::snprintf(out, size, "%s", line.c_str());
}

void FormatTitle(const char* showPath, char* out, size_t size) {
    if (!size) return;
    char name[257] = {};
    // The name may come out empty, as for a path that ends in a backslash; the title then ends
    // after the dash.
    if (showPath && showPath[0]) ShortFileName(showPath, name, sizeof name);
    if (showPath && showPath[0])
        std::snprintf(out, size, "Tarnwick Panoglide - %s", name);
    else
        std::snprintf(out, size, "Tarnwick Panoglide");
}
