// Question boxes, the text-entry dialog and the file dialogs, each behind a seam.

#include <cstdio>
#include <cstring>

#include "EditorResourceIds.h"
#include "Win32Layer.h"

#include <commdlg.h>

FileRef gEditorFileLocation = {};

namespace {

DialogSeams gSeams;
WindowObject* gDialogOwner = nullptr;

int SystemQuestion(const char* text, const char* title, unsigned type) {
    // Topmost and owned by the desktop, so no editor window needs to exist; above the
    // topmost editor window when there is one.
    return MessageBoxA(static_cast<HWND>(MessageBoxOwner()), text ? text : "", title ? title : "",
                       type | MB_ICONQUESTION | MB_TOPMOST);
}

int Question(const char* text, const char* title, unsigned type) {
    return gSeams.question ? gSeams.question(text, title, type) : SystemQuestion(text, title, type);
}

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
            SetWindowLongPtrA(dialog, DWLP_USER, lparam);
            SetWindowTextA(dialog, state->title ? state->title : "");
            SetDlgItemTextA(dialog, kAskTextLine1, state->line1 ? state->line1 : "");
            SetDlgItemTextA(dialog, kAskTextLine2, state->line2 ? state->line2 : "");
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

void SystemAskText(char* text, const char* title, const char* line1, const char* line2) {
    AskTextState state = {text, title, line1, line2};
    HWND owner = gDialogOwner ? ToHwnd(gDialogOwner->Handle()) : nullptr;
    const int number = PlatformResourceNumber() ? PlatformResourceNumber() : 101;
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
    std::snprintf(path, sizeof path, "%s", result->path);
    ofn.nMaxFile = sizeof path;
    ofn.lpstrInitialDir = initial && initial->path[0] ? initial->path : nullptr;
    if (save) {
        ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
        // The dialog wants the extension without its dot.
        if (defaultExtension && *defaultExtension == '.') ++defaultExtension;
        ofn.lpstrDefExt = defaultExtension;
        if (!GetSaveFileNameA(&ofn)) return false;
    } else {
        ofn.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
        if (!GetOpenFileNameA(&ofn)) return false;
    }
    std::snprintf(result->path, sizeof result->path, "%s", path);
    return true;
}

bool AskFile(bool save, WindowHandle owner, FileRef* result, char* filter, const char* defaultExtension,
             const FileRef* initial) {
    if (!result) return false;
    // "a|b|" becomes "a\0b\0": with the string's own terminator the list ends in two NULs.
    if (filter)
        for (char* p = filter; *p; ++p)
            if (*p == '|') *p = '\0';
    // The name field starts with the result's path without a trailing backslash.
    result->path[sizeof result->path - 1] = '\0';
    const size_t length = std::strlen(result->path);
    if (length > 0 && result->path[length - 1] == '\\') result->path[length - 1] = '\0';
    const bool chosen = gSeams.fileDialog ? gSeams.fileDialog(save, owner, result, filter, defaultExtension, initial)
                                          : SystemFileDialog(save, owner, result, filter, defaultExtension, initial);
    result->path[sizeof result->path - 1] = '\0';
    result->volumeRef = 0;
    result->folderId = 0;
    return chosen;
}

}  // namespace

DialogSeams& PlatformDialogSeams() { return gSeams; }

int AskYesNoCancel(const char* text, const char* title) {
    switch (Question(text, title, MB_YESNOCANCEL)) {
        case IDYES: return 1;
        case IDNO: return 0;
        default: return -1;
    }
}

bool AskYesNo(const char* text, const char* title) { return Question(text, title, MB_YESNO) == IDYES; }

void SetDialogOwner(WindowObject* owner) { gDialogOwner = owner; }
WindowObject* DialogOwner() { return gDialogOwner; }

void AskText(char* text, const char* title, const char* line1, const char* line2) {
    if (!text) return;
    text[kAskTextSize - 1] = '\0';
    if (gSeams.askText) {
        gSeams.askText(text, title, line1, line2);
    } else {
        SystemAskText(text, title, line1, line2);
    }
    text[kAskTextSize - 1] = '\0';
}

bool AskOpenFile(WindowHandle owner, FileRef* result, char* filter, const char* defaultExtension,
                 const FileRef* initial) {
    return AskFile(false, owner, result, filter, defaultExtension, initial);
}

bool AskSaveFile(WindowHandle owner, FileRef* result, char* filter, const char* defaultExtension,
                 const FileRef* initial) {
    return AskFile(true, owner, result, filter, defaultExtension, initial);
}
