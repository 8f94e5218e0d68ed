// The editor's platform layer as the module starts and stops it: the module handle, the
// resource number of the editor's icon and text-entry dialog, the five Arial fonts, the
// window list and the settings file.
#pragma once

#include "LayerTypes.h"

enum EditorFont { kNoFont = -1, kFont8 = 0, kFont10, kFont12, kFont13Bold, kFont20, kFontCount };

void StartPlatform(ModuleHandle module, const char* applicationName, int resourceNumber);
void StopPlatform();

// The module whose bitmaps, dialogs and cursors the editor uses: the plug-in module given at
// start-up, else the module that holds this code (never the host's program by default).
ModuleHandle ResourceInstance();
int PlatformResourceNumber();

// The editor's own windows, in creation order; at most 256 are listed.
constexpr int kWindowListSize = 256;
void AddToWindowList(WindowHandle window);
void RemoveFromWindowList(WindowHandle window);
bool IsInWindowList(WindowHandle window);
int WindowListCount();
