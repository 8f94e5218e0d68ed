// The editor's menu bar: items in order, and the state each starts with.
#include "MainCommands.h"

#include "Settings.h"

// One flat list holds all the menus: a row with a menu name opens a menu, and the rows with
// nullptr belong to it until the next name. When the first row of a menu moves or goes, its name
// must pass to the new first row. The character after "/" is only text here. The keys themselves
// are matched by number in MainKeys.cpp, so a changed shortcut needs a change in both places.
const MenuItem kMainMenu[] = {
    {"File", kCmdLoadPicture, "Load Picture/E"},
    {nullptr, -1, nullptr},
    {nullptr, kCmdNewShow, "New Show/N"},
    {nullptr, kCmdLoadShow, "Load Show/O"},
    {nullptr, kCmdSaveShow, "Save Show/S"},
    {nullptr, -1, nullptr},
    {nullptr, kCmdApplyAndClose, "Apply Moves and Close/Q"},
    {nullptr, kCmdQuitDiscard, "Quit - DON'T Apply changes"},

    {"Edit", kCmdUndo, "Undo/Z"},
    {nullptr, kCmdRedo, "Redo/Y"},
    {nullptr, -1, nullptr},
    {nullptr, kCmdCut, "Cut/X"},
    {nullptr, kCmdCopy, "Copy/C"},
    {nullptr, kCmdPaste, "Paste/V"},
    {nullptr, kCmdDelete, "Delete"},
    {nullptr, -1, nullptr},
    {nullptr, kCmdDeleteAllKeys, "Delete All Keys"},
    {nullptr, kCmdUniformSpeed, "Uniform Speed"},
    {nullptr, kCmdPrepPicture, "Prep Picture"},

    {"Options", kCmdAutoAddKeys, "Auto-Add Keys"},
    {nullptr, kCmdShowCameraPath, "Show Camera Path"},
    {nullptr, kCmdAutoRescale, "Auto-Rescale Show"},
    {nullptr, -1, nullptr},
    {nullptr, kCmdEaseInOut, "Slow-in & Slow Out"},
    {nullptr, kCmdEaseIn, "Slow-in"},
    {nullptr, kCmdEaseOut, "Slow-out"},
    {nullptr, kCmdNoSlows, "No Slows"},
    {nullptr, -1, nullptr},
    {nullptr, kCmdNoCurves, "No Curves"},

    {"Render", kCmdAspect43, "4:3 Aspect Ratio"},
    {nullptr, kCmdAspect169, "16:9 Aspect Ratio"},
    {nullptr, kCmdLetterBox169, "LetterBox 16:9"},
    {nullptr, -1, nullptr},
    {nullptr, kCmdDraftQuality, "Draft quality"},
    {nullptr, kCmdMotionBlur, "Add Motion Blur"},
    {nullptr, kCmdMultiProcessors, "Multiple Processors"},
    {nullptr, -1, nullptr},
    {nullptr, kCmdAdvancedOptions, "Advanced Options"},

    {"View", kCmdCenterPic, "Center Pic on Stage"},
    {nullptr, kCmdShowTvSafe, "Show TV Safe Area"},
    {nullptr, -1, nullptr},
    {nullptr, kCmdStageZoomIn, "Stage Zoom In"},
    {nullptr, kCmdStageZoomOut, "Stage Zoom Out"},
    {nullptr, -1, nullptr},
    {nullptr, kCmdEnlargeTimeline, "Enlarge Timeline/>"},
    {nullptr, kCmdContractTimeline, "Contract Timeline/<"},

    {"Help", kCmdContents, "Contents"},
    {nullptr, kCmdAbout, "About"},
};
// Taken from the table itself, so a new row needs no second edit.
const size_t kMainMenuCount = sizeof kMainMenu / sizeof kMainMenu[0];

// Reads the settings anew on each call and knows nothing of the show, so items that depend on the
// show get a fixed start here.
int InitialItemFlags(int command) {
    // One number carries two choices: the low four bits the kind of slow, the next four bits
    // whether curves are off.
    const int ease = GetSettingInt("EaseType", 0);
    // With nothing stored, 7500 makes 4:3 the checked ratio.
    const int aspect = GetSettingInt("AspectMode", 7500);
    switch (command) {
        // Any value but 0 reads as on; only "checked" may come of it, never "greyed".
        case kCmdAutoAddKeys: return GetSettingInt("AutoAddKey", 1) != 0 ? 1 : 0;
        case kCmdShowCameraPath: return GetSettingInt("ShowCameraPath", 0) != 0 ? 1 : 0;
        case kCmdAutoRescale: return GetSettingInt("RescaleShow", 0) != 0 ? 1 : 0;
        case kCmdDraftQuality: return GetSettingInt("DraftRender", 0) != 0 ? 1 : 0;
        case kCmdMultiProcessors: return GetSettingInt("MultiProcess", 0) != 0 ? 1 : 0;
        case kCmdCenterPic: return GetSettingInt("CenterPic", 0) != 0 ? 1 : 0;
        case kCmdShowTvSafe: return GetSettingInt("ShowTVSafe", 0) != 0 ? 1 : 0;
        case kCmdEaseInOut:
        case kCmdEaseIn:
        case kCmdEaseOut:
        // The four commands are numbered 1003 to 1006 in a row, so the distance from the first is
        // the stored value: 2 checks 1005, Slow-out. They must stay consecutive and in this order.
        // A value from 4 to 15 checks none of them.
        case kCmdNoSlows: return (ease & 15) == command - kCmdEaseInOut ? 1 : 0;
        // Independent of the slows: 0x12 checks both Slow-out and No Curves.
        case kCmdNoCurves: return (ease & 0xF0) ? 1 : 0;
        case kCmdAspect43: return aspect == 7500 ? 1 : 0;
        case kCmdAspect169: return aspect == 5625 ? 1 : 0;
        // One more than the 16:9 value, which keeps the two modes apart though their shapes are
        // nearly equal. The comparisons must therefore stay exact.
        case kCmdLetterBox169: return aspect == 5626 ? 1 : 0;
        case kCmdMotionBlur: return GetSettingInt("BlurFrames", 0) != 0 ? 1 : 0;
        case kCmdUndo:
        case kCmdRedo:
        case kCmdCut:
        case kCmdCopy:
        case kCmdPaste:
        // Greyed until UpdateEditMenu sets them from the show's current key, clipboard and undo
        // counts.
        case kCmdDelete: return 2;
        default: return 0;
    }
}
