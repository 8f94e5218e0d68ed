#include <windows.h>

#include "CrossPlatformMessages.h"

void PlatformMessageBox(const std::string& text) {
    // Owned by the desktop and topmost, so no editor window needs to exist.
    MessageBoxA(nullptr, text.c_str(), "", MB_OK | MB_ICONINFORMATION | MB_TOPMOST | MB_SETFOREGROUND);
}
