#include <windows.h>

#include "CrossPlatformMessages.h"

void* MessageBoxOwner() {
    // A hidden viewer (while a file dialog runs, say) has nothing a box could open under.
    HWND topmost = static_cast<HWND>(TopmostEditorWindow());
    return topmost && IsWindowVisible(topmost) ? topmost : nullptr;
}

void PlatformMessageBox(const std::string& text) {
    // Topmost and owned by the desktop, so no editor window needs to exist; above the
    // topmost editor window when there is one.
    MessageBoxA(static_cast<HWND>(MessageBoxOwner()), text.c_str(), "",
                MB_OK | MB_ICONINFORMATION | MB_TOPMOST | MB_SETFOREGROUND);
}
