// The editor's modal message loop and the message helpers of the option forms and the
// viewer.
#include "CrossPlatform.h"

int RunEditorLoop(bool ownWindowsOnly) {
    MSG message = {};
    for (;;) {
        // The pause is part of the loop's character: at most about 100 messages a second.
        Sleep(10);
        if (GetMessageA(&message, nullptr, 0, 0) <= 0) return static_cast<int>(message.wParam);
        // The host's windows stay inert while the editor runs.
        if (ownWindowsOnly && !IsInWindowList(message.hwnd)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

bool PeekMessage(MSG* message) { return PeekMessageA(message, nullptr, 0, 0, PM_REMOVE) != 0; }

bool GetMessage(MSG* message) { return GetMessageA(message, nullptr, 0, 0) > 0; }

void DispatchMessage(const MSG& message) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
}
