/*
 * Defines the four shared editor slot pointers, null until set elsewhere.
 */
#include "EditorSlots.h"

MainWindowSlot* gMainWindowSlot = nullptr;
StageSlot* gStageSlot = nullptr;
ViewerSlot* gViewerSlot = nullptr;
TimelineSlot* gTimelineSlot = nullptr;
