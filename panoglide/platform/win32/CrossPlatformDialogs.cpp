// The system's question box, text-entry dialog and file dialogs, for platform/layer/LayerDialogs.cpp.

#include <cstdio>
#include <cstring>

#include "EditorResourceIds.h"
#include "SystemSteps.h"
#include "Win32Layer.h"

#include <commdlg.h>

// Shows the system's modal question, text-entry and file dialogs and returns when the user has
// closed them. The text dialog passes a pointer to an AskTextState through DialogBoxParamA to its
// procedure, which edits the caller's buffer in place. The file dialog works on a local path and
// copies it to the result only on success.
int SystemQuestion(const char* text, const char* title, unsigned type) {
    // Topmost and owned by the desktop, so no editor window needs to exist; above the
    // topmost editor window when there is one.
    return MessageBoxA(static_cast<HWND>(MessageBoxOwner()), text ? text : "", title ? title : "",
                       type | MB_ICONQUESTION | MB_TOPMOST);
}

namespace {

// Lives on the stack of SystemAskText, which is enough because the dialog is modal. The buffer
// behind text must hold kAskTextSize characters.
struct AskTextState {
    char* text;
    const char* title;
    const char* line1;
    const char* line2;
};

INT_PTR CALLBACK AskTextProcedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_INITDIALOG: {
            auto* state = reinterpret_cast<AskTextState*>(lparam);
            // Only WM_INITDIALOG brings the pointer, so it is stored in the dialog for WM_COMMAND
            // to fetch.
            SetWindowLongPtrA(dialog, DWLP_USER, lparam);
            SetWindowTextA(dialog, state->title ? state->title : "");
            SetDlgItemTextA(dialog, kAskTextLine1, state->line1 ? state->line1 : "");
            SetDlgItemTextA(dialog, kAskTextLine2, state->line2 ? state->line2 : "");
            // One less than the buffer, to leave room for the terminating zero.
            SendDlgItemMessageA(dialog, kAskTextField, EM_LIMITTEXT, kAskTextSize - 1, 0);
            if (state->text[0]) SetDlgItemTextA(dialog, kAskTextField, state->text);
            return TRUE;
        }
        case WM_COMMAND:
            if (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL) {
                // Escape keeps what is in the field, like OK: there is no cancel result.
                auto* state = reinterpret_cast<AskTextState*>(GetWindowLongPtrA(dialog, DWLP_USER));
                GetDlgItemTextA(dialog, kAskTextField, state->text, kAskTextSize);
                EndDialog(dialog, IDOK);
                return TRUE;
            }
            break;
        default: break;
    }
    return FALSE;
}

}  // namespace

void SystemAskText(char* text, const char* title, const char* line1, const char* line2) {
    AskTextState state = {text, title, line1, line2};
    HWND owner = DialogOwner() ? ToHwnd(DialogOwner()->Handle()) : nullptr;
    const int number = PlatformResourceNumber() ? PlatformResourceNumber() : 101;
    // Returns after EndDialog. If the dialog cannot be created, the text stays as it was.
    DialogBoxParamA(ToInstance(ResourceInstance()), MAKEINTRESOURCEA(number), owner, AskTextProcedure,
                    reinterpret_cast<LPARAM>(&state));
}

bool SystemFileDialog(bool save, WindowHandle owner, FileRef* result, const char* filter, const char* defaultExtension,
                      const FileRef* initial) {
    char path[256] = {};
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = ToHwnd(owner);
    ofn.lpstrFilter = filter;
    ofn.lpstrFile = path;
    // The path already in result is the name the dialog first shows.
    std::snprintf(path, sizeof path, "%s", result->path);
    ofn.nMaxFile = sizeof path;
    // Here the path of initial is a folder to start in; null or empty leaves the choice to
    // Windows.
    ofn.lpstrInitialDir = initial && initial->path[0] ? initial->path : nullptr;
    if (save) {
        ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
        // The dialog wants the extension without its dot.
        if (defaultExtension && *defaultExtension == '.') ++defaultExtension;
        // Windows adds this when the user types a name without an extension: ".abc" is passed as
        // "abc".
        ofn.lpstrDefExt = defaultExtension;
        if (!GetSaveFileNameA(&ofn)) return false;
    } else {
        ofn.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
        if (!GetOpenFileNameA(&ofn)) return false;
    }
    // Not reached on cancel or failure, so result then keeps its old path.
    std::snprintf(result->path, sizeof result->path, "%s", path);
    return true;
}
