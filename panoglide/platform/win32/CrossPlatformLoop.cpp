// The editor's modal message loop and the message helpers of the option forms and the
// viewer.
#include "Win32Layer.h"

namespace {

// The last message taken, whole: dispatched as it came, with its time and point.
MSG gLast = {};

void FromMsg(const MSG& in, LayerMessage* out) {
    gLast = in;
    out->window = FromHwnd(in.hwnd);
    out->message = in.message;
    out->wparam = in.wParam;
    out->lparam = in.lParam;
}

MSG ToMsg(const LayerMessage& in) {
    if (in.window == FromHwnd(gLast.hwnd) && in.message == gLast.message && in.wparam == gLast.wParam &&
        in.lparam == gLast.lParam)
        return gLast;
    MSG out = {};
    out.hwnd = ToHwnd(in.window);
    out.message = in.message;
    out.wParam = in.wparam;
    out.lParam = in.lparam;
    return out;
}

}  // namespace

int RunEditorLoop(bool ownWindowsOnly) {
    MSG message = {};
    for (;;) {
        // The pause is part of the loop's character: at most about 100 messages a second.
        Sleep(10);
        if (GetMessageA(&message, nullptr, 0, 0) <= 0) return static_cast<int>(message.wParam);
        // The host's windows stay inert while the editor runs.
        if (ownWindowsOnly && !IsInWindowList(FromHwnd(message.hwnd))) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

bool PeekMessage(LayerMessage* message) {
    MSG m = {};
    if (!PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) return false;
    FromMsg(m, message);
    return true;
}

bool GetMessage(LayerMessage* message) {
    MSG m = {};
    const bool more = GetMessageA(&m, nullptr, 0, 0) > 0;
    FromMsg(m, message);
    return more;
}

void DispatchMessage(const LayerMessage& message) {
    const MSG m = ToMsg(message);
    TranslateMessage(&m);
    DispatchMessageA(&m);
}
