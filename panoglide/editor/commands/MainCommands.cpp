// The commands of the show editor's menus and Ctrl keys.
#include "MainCommands.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "CrossPlatformMessages.h"
#include "Doc.h"
#include "EditorSlots.h"
#include "MainUi.h"
#include "Settings.h"
#include "UserFeedback.h"

namespace {

constexpr char kShowFilter[] = "Panoglide Files (*.pgx)|*.pgx|All Files (*.*)|*.*|";
constexpr char kStillFilter[] = "Targa Image (*.tga)|*.tga|";
constexpr int kStillWidth = 720;
constexpr int kStillHeight = 486;

// The folder the next file dialog offers, as the last accepted one left it.
FileRef InitialFileRef() {
    FileRef ref = {};
    GetSettingText("InitialFolder", "", ref.path, 255);
    ref.volumeRef = static_cast<int16_t>(GetSettingInt("InitialVrefnum", 0));
    ref.folderId = GetSettingInt("InitialParID", 0);
    return ref;
}

// Everything up to and including the last "\" or ":".
void RememberFolder(const FileRef& chosen) {
    char folder[256] = {};
    const size_t n = strnlen(chosen.path, sizeof chosen.path - 1);
    size_t end = 0;
    // The last separator wins: for C:\shows\a.pgx, end becomes 2, 3 and then 9, which keeps
    // C:\shows\. A path without a separator leaves end at 0 and stores an empty folder.
    for (size_t i = 0; i < n; ++i)
        if (chosen.path[i] == '\\' || chosen.path[i] == ':') end = i + 1;
    std::memcpy(folder, chosen.path, end);
    SetSettingText("InitialFolder", folder);
    SetSettingInt("InitialVrefnum", chosen.volumeRef);
    SetSettingInt("InitialParID", chosen.folderId);
}

void SetFlag(const char* key, bool on) { SetSettingInt(key, on ? 1 : 0); }

// Hides the viewer while a file dialog is up and brings it back afterwards; without an open viewer
// it does nothing. A command that hides it must show it again on its cancel path too.
void ShowViewer(bool show) {
    if (gViewerSlot) gViewerSlot->Show(show);
}

void LoadPictureCommand(CDoc& show, MainUi& ui) {
    // PNG, GIF and the longer TIFF name are read by the system's imaging component.
    char filter[512] = "All Graphics Files|*.bmp;*.tga;*.tif;*.psd;*.tiff;*.png;*.gif";
    // The filter is a chain of label|pattern pairs, so this pattern has to be appended while the
    // first pair is still the last thing in the buffer. The separate Jpeg pair follows further
    // down.
    if (show.jpegAvailable) std::strcat(filter, ";*.jpg");
    std::strcat(filter, "|BMP Files (*.bmp)|*.bmp|Targa Files (*.tga)|*.tga|TIFF Files (*.tif)|*.tif;*.tiff");
    std::strcat(filter, "|Photoshop Files (*.psd)|*.psd|PNG Files (*.png)|*.png|GIF Files (*.gif)|*.gif");
    if (show.jpegAvailable) std::strcat(filter, "|Jpeg Files (*.jpg)|*.jpg");
    std::strcat(filter, "|All Files (*.*)|*.*|");

    ShowViewer(false);
    FileRef chosen = {};
    const FileRef initial = InitialFileRef();
    if (!ui.AskOpenFile(&chosen, filter, ".bmp", &initial)) {
        ui.RepaintMain();
        ShowViewer(true);
        show.GoToTime(show.currentTime, true);
        return;
    }
    // The old size must be read before LoadPicture replaces the working picture, because
    // MatchMoves needs both the old and the new size.
    const int w0 = show.workingPicture.Width(), h0 = show.workingPicture.Height();
    show.LoadPicture(chosen, 0, 0);
    RememberFolder(chosen);
    const int w = show.workingPicture.Width(), h = show.workingPicture.Height();
    // Asked only when there are keys beyond the first. A new width is enough, but a new height
    // alone counts only if the old picture was wider than 16: 720x486 to 720x576 asks, 16x16 to
    // 16x32 does not.
    if (show.keyCount > 1 && (w != w0 || (h != h0 && w0 > 16)) &&
        ui.AskYesNo("Match moves to new Picture size?", "Match Moves"))
        show.MatchMoves(0, w0, h0, w, h);
    ui.RepaintMain();
    ShowViewer(true);
    show.GoToTime(0, true);
}

void NewShow(CDoc& show, MainUi& ui) {
    // An unmodified show is dropped without a question; answering No leaves the show and the title
    // as they were.
    if (show.modified && !ui.AskYesNo("Are you sure?", "New Show")) return;
    ui.SetTitle(nullptr);
    show.Reset();
    show.GoToTime(0, true);
}

void SaveShow(CDoc& show, MainUi& ui) {
    FileRef result = show.showFile;  // the dialog proposes the current show file
    char filter[sizeof kShowFilter];
    // The dialog gets a local copy, so the constant filter text stays the same whatever the dialog
    // does with its buffer.
    std::memcpy(filter, kShowFilter, sizeof filter);
    const FileRef initial = InitialFileRef();
    if (!ui.AskSaveFile(&result, filter, ".pgx", &initial)) return;
    show.SaveShowFile(result);
    // From here on QuickSave finds a path and writes to this file without opening the dialog.
    show.showFile = result;
    ui.SetTitle(result.path);
    RememberFolder(result);
}

void LoadShow(CDoc& show, MainUi& ui) {
    if (show.modified) {
        const int answer = ui.AskYesNoCancel("Do you want to save current show?", "New Show");
        // A negative answer cancels the load, a positive one runs SaveShow first, and zero goes on
        // without saving.
        if (answer < 0) return;
        if (answer > 0) SaveShow(show, ui);
    }
    ShowViewer(false);
    FileRef chosen = {};
    char filter[sizeof kShowFilter];
    std::memcpy(filter, kShowFilter, sizeof filter);
    const FileRef initial = InitialFileRef();
    // Cancelling skips only the load: the repaint and the return of the viewer below must happen
    // either way, since the viewer was hidden above.
    if (ui.AskOpenFile(&chosen, filter, ".pgx", &initial)) {
        show.LoadShowFile(chosen, true);
        RememberFolder(chosen);
    }
    ui.RepaintMain();
    ShowViewer(true);
}

void MakeStillImage(CDoc& show, MainUi& ui) {
    FileRef result = {};
    FileRef initial = {};
    GetSettingText("InitialFolder", "", initial.path, 255);
    char filter[sizeof kStillFilter];
    std::memcpy(filter, kStillFilter, sizeof filter);
    if (!ui.AskSaveFile(&result, filter, ".tga", &initial)) return;
    // The still has a fixed size of 720 by 486 with 32 bits per pixel, independent of the viewer's
    // size. If rendering fails, the function returns before any file is written.
    CDib still(kStillWidth, kStillHeight, 32);
    if (!show.RenderFrame(show.currentTime, FrameMode::kWholeFrame, true, kStillWidth, kStillHeight, &still, false))
        return;
    if (still.Save(result, kPictureTarga)) SoundMessageBeep();
}

void Copy(CDoc& show, MainUi& ui, int picture) {
    const int k = show.currentKey;
    // A negative index means there is no current key; the clipboard then keeps what it held.
    if (k < 0) return;
    show.GetKey(k, picture, &show.clipboardKey);
    // Paste is usable from now on, not only once the timeline paints again.
    UpdateEditMenu(show, ui);
}

// Removes the current key without checking the index, so callers first make sure that currentKey
// is above 0. Going to the unchanged time again recomputes the view from the remaining keys.
void DeleteCurrent(CDoc& show, int picture) {
    show.DeleteKey(show.currentKey, picture);
    show.GoToTime(show.currentTime, true);
    SoundMessageBeep();
}

void Paste(CDoc& show, int picture) {
    // This time value marks a clipboard that holds no key, so Paste leaves the show untouched.
    if (show.clipboardKey.time == kEmptyClipboardTime) return;
    int k = show.currentKey;
    if (k < 0) {
        AddKeyAtCurrentTime(show);
        // AddKeyAtCurrentTime returns nothing used here, so the new key is looked up by its time.
        // If none was added, the range check below stops the paste.
        k = show.KeyNear(show.currentTime);
    } else {
        SoundMessageBeep();
    }
    // No key to paste into: the show is full and no key could be added.
    if (k < 0 || k >= show.keyCount) return;
    KeyFrame key;
    // The target key is read first, partly overwritten and then written back, which is how its
    // remaining fields survive.
    show.GetKey(k, picture, &key);
    // x … ease; the key keeps its own times and marker.
    std::memcpy(&key, &show.clipboardKey, offsetof(KeyFrame, start));
    show.SetKey(k, picture, key);
    show.GoToTime(show.currentTime, true);
}

void DeleteAllKeys(CDoc& show, MainUi& ui, int picture) {
    if (ui.AskYesNo("Are you sure?", "Delete All Keys")) {
        // Counting down keeps the indices still to be visited valid while keys are removed. With 4
        // keys it deletes 3, 2 and 1, and key 0 stays.
        for (int i = show.keyCount - 1; i >= 1; --i) show.DeleteKey(i, picture);
        const FileRef file = show.pictureFile;
        show.LoadPicture(file, picture, show.PictureStart(picture));
    }
    // Also runs after a No, so the current time is shown again in both cases.
    show.GoToTime(show.currentTime, true);
}

void SetEase(CDoc& show, MainUi& ui, int command) {
    // Only the no-curves flag survives from the old value; the ease itself is the command's
    // distance from kCmdEaseInOut, so that command gives 0. The ease command numbers must
    // therefore stay consecutive, which the check mark loop relies on too.
    show.EaseType = (show.EaseType & kNoCurvesFlag) + (command - kCmdEaseInOut);
    show.ClearEases();
    for (int c = kCmdEaseInOut; c <= kCmdNoSlows; ++c) ui.CheckItem(c, c == command);
    SetSettingInt("EaseType", show.EaseType);
    show.modified = true;
}

void SetAspect(CDoc& show, MainUi& ui, int command) {
    static const int kModes[] = {7500, 5625, 5626};
    // The command's distance from kCmdAspect43 picks the entry, so kModes must follow the order of
    // the command numbers: the first aspect command gives 7500.
    show.SetAspectMode(kModes[command - kCmdAspect43]);
    for (int c = kCmdAspect43; c <= kCmdLetterBox169; ++c) ui.CheckItem(c, c == command);
    SetSettingInt("AspectMode", show.AspectMode);
    if (gViewerSlot) gViewerSlot->Relayout();
    if (gStageSlot) gStageSlot->Repaint();
}

// Uses the stage without a null test; ViewCommand calls it only while the stage slot is filled.
// The setting holds the scale as a percentage, not as the factor passed in.
void SetStageScale(double scale) {
    gStageSlot->SetScale(scale);
    SetSettingInt("StageScale", StageScalePercent(scale));
    gStageSlot->Repaint();
}

void About() {
    ShowMessage(
        "Tarnwick Panoglide v5.01\n\nMoves a camera over a still picture along keyframes "
        "and renders what it sees into every frame of the video.",
        kNoMessageCode);
}

// The on/off commands: each flips its state and gives the new one; the check mark and the
// setting follow, then whatever shows the state is drawn again. A state kept by a window
// that is not open lives in the setting alone.
struct Toggle {
    int command;
    // For states kept by a window, the flip function reads the same key while that window is
    // closed. The two spellings must match, or the command would stop alternating.
    const char* setting;
    bool (*flip)(CDoc& show);
    // Null when nothing has to be drawn again; ToggleCommand tests for it.
    void (*redraw)(MainUi& ui);
};

bool FlipAutoAddKey(CDoc& show) { return show.AutoAddKey = !show.AutoAddKey; }
bool FlipRescaleShow(CDoc& show) { return show.RescaleShow = !show.RescaleShow; }
bool FlipDraftRender(CDoc& show) { return show.DraftRender = !show.DraftRender; }
// Off is 0 and on is 1, so a larger count is not restored: 4 becomes 0, and the next flip gives 1.
bool FlipMotionBlur(CDoc& show) {
    show.BlurFrames = show.BlurFrames ? 0 : 1;
    return show.BlurFrames != 0;
}
bool FlipTwoThreads(CDoc& show) { return show.MultiProcess = !show.MultiProcess; }
bool FlipCameraPath(CDoc&) {
    // With the stage closed, the stored setting is the state: 0 gives true, ToggleCommand then
    // stores 1, and the next call reads that 1 and gives false.
    const bool on = !(gStageSlot ? gStageSlot->ShowCameraPath() : GetSettingInt("ShowCameraPath", 0) != 0);
    if (gStageSlot) gStageSlot->SetShowCameraPath(on);
    return on;
}
bool FlipCenterPicture(CDoc&) {
    const bool on = !(gStageSlot ? gStageSlot->CenterPicture() : GetSettingInt("CenterPic", 0) != 0);
    if (gStageSlot) gStageSlot->SetCenterPicture(on);
    return on;
}
bool FlipTvSafe(CDoc&) {
    const bool on = !(gViewerSlot ? gViewerSlot->ShowTvSafe() : GetSettingInt("ShowTVSafe", 0) != 0);
    if (gViewerSlot) gViewerSlot->SetShowTvSafe(on);
    return on;
}

void RepaintStage(MainUi&) {
    if (gStageSlot) gStageSlot->Repaint();
}
// The status line shows draft quality and motion blur.
void RepaintMainWindow(MainUi& ui) { ui.RepaintMain(); }
void RenderViewerFull(MainUi&) {
    if (gViewerSlot) gViewerSlot->RenderFull();
}

const Toggle kToggles[] = {
    {kCmdAutoAddKeys, "AutoAddKey", FlipAutoAddKey, nullptr},
    {kCmdShowCameraPath, "ShowCameraPath", FlipCameraPath, RepaintStage},
    {kCmdAutoRescale, "RescaleShow", FlipRescaleShow, nullptr},
    {kCmdDraftQuality, "DraftRender", FlipDraftRender, RepaintMainWindow},
    {kCmdMotionBlur, "BlurFrames", FlipMotionBlur, RepaintMainWindow},
    {kCmdMultiProcessors, "MultiProcess", FlipTwoThreads, nullptr},
    {kCmdCenterPic, "CenterPic", FlipCenterPicture, RepaintStage},
    {kCmdShowTvSafe, "ShowTVSafe", FlipTvSafe, RenderViewerFull},
};

const Toggle* FindToggle(int command) {
    for (const Toggle& t : kToggles)
        if (t.command == command) return &t;
    return nullptr;
}

}  // namespace

void QuickSave(CDoc& show, MainUi& ui) {
    if (!show.showFile.path[0]) {
        SaveShow(show, ui);
        return;
    }
    const int previous = show.currentTime;
    // The show is written while it stands at time 0. The time kept in previous brings the user
    // back to the same frame afterwards.
    show.GoToTime(0, true);
    const FileRef file = show.showFile;
    show.SaveShowFile(file);
    show.GoToTime(previous, true);
}

void ShowFrameInViewer(CDoc& show, int time) {
    int w = 0, h = 0;
    if (!gViewerSlot || !gViewerSlot->ClientSize(&w, &h)) return;
    // A client area of 320 by 265 leaves a frame of 320 by 240. At a height of 25 or less nothing
    // remains, and the check below returns before a bitmap is made.
    h -= 25;  // the button bar
    if (w <= 0 || h <= 0) return;
    CDib frame(w, h, 32);
    show.RenderFrame(time, FrameMode::kWholeFrame, true, w, h, &frame, true);
    gViewerSlot->DrawPicture(frame);
}

namespace {

// The commands of each menu; false for a command of another menu.
bool FileCommand(int command, CDoc& show, MainUi& ui) {
    switch (command) {
        case kCmdLoadPicture: LoadPictureCommand(show, ui); return true;
        case kCmdNewShow: NewShow(show, ui); return true;
        case kCmdLoadShow: LoadShow(show, ui); return true;
        case kCmdSaveShow: SaveShow(show, ui); return true;
        case kCmdApplyAndClose: ui.EndEditor(kEditorApply); return true;
        case kCmdQuitDiscard: ui.EndEditor(kEditorDiscard); return true;
        case kCmdMakeStillImage: MakeStillImage(show, ui); return true;
        default: return false;
    }
}

bool EditCommand(int command, CDoc& show, MainUi& ui) {
    // The edit commands act on the picture shown at the current time, so it is looked up once
    // before the switch.
    const int picture = show.PictureAt(show.currentTime);
    switch (command) {
        case kCmdUndo:
            show.Undo();
            show.GoToTime(show.currentTime, true);
            return true;
        case kCmdRedo:
            show.Redo();
            show.GoToTime(show.currentTime, true);
            return true;
        case kCmdCopy: Copy(show, ui, picture); return true;
        case kCmdCut:
            // Above 0 excludes both the negative index for no key and key 0, which must stay. The
            // copy has to come before the deletion, while the key still exists.
            if (show.currentKey > 0) {
                Copy(show, ui, picture);
                DeleteCurrent(show, picture);
            }
            return true;
        case kCmdDelete:
            if (show.currentKey > 0) DeleteCurrent(show, picture);  // key 0 stays
            return true;
        case kCmdPaste: Paste(show, picture); return true;
        case kCmdDeleteAllKeys: DeleteAllKeys(show, ui, picture); return true;
        case kCmdUniformSpeed:
            if (ui.AskYesNo("Space keys at a uniform speed?", "Uniform Speed")) show.UniformSpeed(picture);
            show.GoToTime(0, true);
            return true;
        case kCmdPrepPicture:
        case kCmdAdvancedOptions:
        case kCmdViewerAspect: ui.OpenOptionDialog(command); return true;
        default: return false;
    }
}

// The Options and Render menus: the show's ease and aspect.
bool ShowOptionCommand(int command, CDoc& show, MainUi& ui) {
    switch (command) {
        case kCmdEaseInOut:
        case kCmdEaseIn:
        case kCmdEaseOut:
        case kCmdNoSlows: SetEase(show, ui, command); return true;
        case kCmdNoCurves:
            // The exclusive or flips only the flag and leaves the chosen ease alone, the
            // counterpart of the masking in SetEase.
            show.EaseType ^= kNoCurvesFlag;
            ui.CheckItem(command, (show.EaseType & kNoCurvesFlag) != 0);
            show.ClearEases();
            SetSettingInt("EaseType", show.EaseType);
            if (gStageSlot) gStageSlot->Repaint();
            show.modified = true;
            return true;
        case kCmdAspect43:
        case kCmdAspect169:
        case kCmdLetterBox169: SetAspect(show, ui, command); return true;
        default: return false;
    }
}

// Returns true for its commands even when their window is closed: the command is then handled by
// doing nothing, and ExecuteCommand stops looking.
bool ViewCommand(int command, const CDoc& show) {
    switch (command) {
        case kCmdStageZoomIn:
            if (gStageSlot) SetStageScale(StageZoomIn(gStageSlot->Scale()));
            return true;
        case kCmdStageZoomOut:
            if (gStageSlot) SetStageScale(StageZoomOut(gStageSlot->Scale()));
            return true;
        case kCmdEnlargeTimeline:
        case kCmdContractTimeline:
            if (gTimelineSlot) {
                const int s = gTimelineSlot->FramesPer60Pixels();
                gTimelineSlot->SetFramesPer60Pixels(command == kCmdEnlargeTimeline
                                                        ? EnlargedTimeScale(s, show.frameRate)
                                                        : ContractedTimeScale(s, show.frameRate));
                // A new scale moves the cursor's place on the timeline, so this must follow the
                // change of scale.
                gTimelineSlot->KeepCursorVisible();
            }
            return true;
        default: return false;
    }
}

bool HelpCommand(int command, const CDoc& show, MainUi& ui) {
    switch (command) {
        case kCmdContents: {
            char help[300];
            // No separator is inserted, so pluginFolder must end in one. At most 255 characters of
            // it are used; with the 9 of the file name and the terminator that makes 265, which
            // fits the buffer.
            std::snprintf(help, sizeof help, "%.255sGlide.hlp", show.pluginFolder);
            ui.OpenHelp(help);
            return true;
        }
        case kCmdAbout: About(); return true;
        default: return false;
    }
}

// A menu item that flips a setting: its check mark and the setting follow.
bool ToggleCommand(int command, CDoc& show, MainUi& ui) {
    const Toggle* toggle = FindToggle(command);
    if (!toggle) return false;
    // The flip comes first because its result, the new state, feeds both the check mark and the
    // setting. The redraw comes last, when all of them agree.
    const bool on = toggle->flip(show);
    ui.CheckItem(command, on);
    SetFlag(toggle->setting, on);
    if (toggle->redraw) toggle->redraw(ui);
    return true;
}

}  // namespace

void ExecuteCommand(int command, CDoc& show, MainUi& ui) {
    // An unknown command does nothing.
    (void)(ToggleCommand(command, show, ui) || FileCommand(command, show, ui) || EditCommand(command, show, ui) ||
           ShowOptionCommand(command, show, ui) || ViewCommand(command, show) || HelpCommand(command, show, ui));
}
