// Windows the editor does not have yet: opening one succeeds without a window, so its
// slot stays empty.
#include "EditorWindows.h"



bool OpenTimelineWindow(WindowObject&, CDoc&) { return true; }

void CloseTimelineWindow() {}


bool OpenViewerWindow(WindowObject&, CDoc&) { return true; }

void CloseViewerWindow() {}
