// The show editor's commands and keyboard, as the main window runs them: menu items,
// Ctrl keys and the playback and navigation keys. Everything here works on the show, the
// settings and the other windows' slots, and asks the window layer through MainUi, so it
// runs the same with and without windows.
#pragma once

#include "EditorSlots.h"

#include <cstddef>

class CDoc;
class MainUi;
struct KeyFrame;

enum MainCommand {
    kCmdShowCameraPath = 1000,
    kCmdAutoAddKeys = 1001,
    kCmdAutoRescale = 1002,
    kCmdEaseInOut = 1003,
    kCmdEaseIn = 1004,
    kCmdEaseOut = 1005,
    kCmdNoSlows = 1006,
    kCmdNoCurves = 1007,
    kCmdViewerAspect = 1008,
    kCmdLoadPicture = 1010,
    kCmdContents = 1020,
    kCmdUniformSpeed = 1022,
    kCmdDeleteAllKeys = 1024,
    kCmdPrepPicture = 1025,
    kCmdAbout = 1026,
    kCmdAspect43 = 1030,
    kCmdAspect169 = 1031,
    kCmdLetterBox169 = 1032,
    kCmdDraftQuality = 1033,
    kCmdMultiProcessors = 1034,
    kCmdMotionBlur = 1035,
    kCmdAdvancedOptions = 1036,
    kCmdMakeStillImage = 1037,
    kCmdShowTvSafe = 1040,
    kCmdCenterPic = 1041,
    kCmdStageZoomIn = 1042,
    kCmdStageZoomOut = 1043,
    kCmdEnlargeTimeline = 1044,
    kCmdContractTimeline = 1045,
    kCmdApplyAndClose = 2001,
    kCmdQuitDiscard = 2002,
    kCmdSaveShow = 2003,
    kCmdLoadShow = 2004,
    kCmdNewShow = 2005,
    kCmdCopy = 9000,
    kCmdCut = 9001,
    kCmdPaste = 9002,
    kCmdDelete = 9003,
    kCmdUndo = 9004,
    kCmdRedo = 9005,
};

// Runs one command (unknown numbers do nothing).
void ExecuteCommand(int command, CDoc& show, MainUi& ui);

// One key-down (character false) or character message of the main window or of a window
// that passes its keys on.
void HandleKey(int code, bool character, CDoc& show, MainUi& ui);

// Ctrl+S: writes the show to its own file without asking, or asks for a name (Save Show)
// when it has none.
void QuickSave(CDoc& show, MainUi& ui);

// Renders the show at a time into the viewer's client area above its button bar.
void ShowFrameInViewer(CDoc& show, int time);

// --- the menu bar ---
struct MenuItem {
    const char* menu;  // set on the first item of each menu
    int command;       // -1 a separator
    const char* text;
};
extern const MenuItem kMainMenu[];
extern const size_t kMainMenuCount;
// The flags an item starts with (1 checked, 2 greyed), from the settings of the moment.
int InitialItemFlags(int command);

// --- the Edit menu ---
struct EditMenuState {
    bool undo, redo, cut, copy, paste, del;
};
EditMenuState EditMenuStates(const CDoc& show);
// Sets the six Edit items through the window layer.
void UpdateEditMenu(const CDoc& show, MainUi& ui);

// --- zoom and timeline steps ---
double StageZoomIn(double scale);
double StageZoomOut(double scale);
// The setting "StageScale" for a scale: percent, truncated.
int StageScalePercent(double scale);
// Frames per 60 pixels after Enlarge or Contract Timeline at a frame rate × 100.
int EnlargedTimeScale(int scale, int frameRate100);
int ContractedTimeScale(int scale, int frameRate100);

// --- the status panel ---
// Whether zoom radio row 0..3 (100 %, 50 %, 25 %, 10 %) is selected at a stage scale.
bool ZoomRowSelected(int row, double scale);
// The scale chosen by a click at (x, y) in a client area whose bottom is `bottom`: false
// outside the buttons; a click on the line between two rows keeps `current`.
bool ZoomButtonScale(int x, int y, int bottom, double current, double* scale);
// "Pos   x,y", "Wid  w" and "Rot   z,x,y" of a key.
void FormatCameraReadouts(const KeyFrame& key, char pos[64], char wid[64], char rot[64]);
// The line under the panel: rate and the render settings in effect.
void FormatStatusLine(const CDoc& show, char* out, size_t size);
// "Tarnwick Panoglide", then " - " and the show's name when a path is given.
void FormatTitle(const char* showPath, char* out, size_t size);
// The file name of a path without its folder and from its first "." on.
void ShortFileName(const char* path, char* out, size_t size);
