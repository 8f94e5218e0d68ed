#include <windows.h>

#include "CrossPlatformMessages.h"

void PlatformMessageBox(const std::string& text) {
    // Topmost and owned by the desktop, so no editor window needs to exist; above the
    // topmost editor window when there is one.
    MessageBoxA(static_cast<HWND>(TopmostEditorWindow()), text.c_str(), "",
                MB_OK | MB_ICONINFORMATION | MB_TOPMOST | MB_SETFOREGROUND);
}
