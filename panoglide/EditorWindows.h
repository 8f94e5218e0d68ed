// The stage, the timeline and the viewer: the main window opens them in that order when
// the editor opens and closes them before itself. Each registers itself in its slot
// (EditorSlots.h) while it exists.
#pragma once

class CDoc;
class WindowObject;

bool OpenStageWindow(WindowObject& mainWindow, CDoc& show);
void CloseStageWindow();

bool OpenTimelineWindow(WindowObject& mainWindow, CDoc& show);
void CloseTimelineWindow();

bool OpenViewerWindow(WindowObject& mainWindow, CDoc& show);
void CloseViewerWindow();
