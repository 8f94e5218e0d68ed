// The toolkit's own steps that the layer's shared code (LayerDialogs.cpp, LayerHelp.cpp) calls:
// platform/win32 and platform/qt each supply them. Also the window list's reset and entries,
// which only the implementations use.
#pragma once

#include "CrossPlatform.h"

// The system's question box; returns kAnswerYes, kAnswerNo or kAnswerCancel.
int SystemQuestion(const char* text, const char* title, unsigned type);
// The system's text-entry dialog over DialogOwner(); edits `text` (kAskTextSize bytes).
void SystemAskText(char* text, const char* title, const char* line1, const char* line2);
// The system's open or save dialog; `filter` already NUL-separated. Writes result->path.
bool SystemFileDialog(bool save, WindowHandle owner, FileRef* result, const char* filter, const char* defaultExtension,
                      const FileRef* initial);
// The system's help viewer.
void SystemHelp(WindowHandle window, const char* helpFile);

// Empties the window list (at start-up).
void ClearWindowList();
// The listed window at index (0 .. WindowListCount() - 1), else null.
WindowHandle WindowListEntry(int index);
