/*
 * Starts the window slots empty and the working key zeroed.
 */
#include "EditorSlots.h"

StageSlot* gStageSlot = nullptr;
ViewerSlot* gViewerSlot = nullptr;
TimelineSlot* gTimelineSlot = nullptr;
KeyFrame gWorkingKey = {};
