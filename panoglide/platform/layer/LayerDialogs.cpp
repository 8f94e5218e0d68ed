// The question boxes, the text-entry dialog and the file dialogs as the editor asks for them:
// each goes to its seam when a test set one, else to the system's own (SystemSteps.h).
#include <cstring>

#include "SystemSteps.h"

FileRef gEditorFileLocation = {};

namespace {

DialogSeams gSeams;
WindowObject* gDialogOwner = nullptr;

int Question(const char* text, const char* title, unsigned type) {
    return gSeams.question ? gSeams.question(text, title, type) : SystemQuestion(text, title, type);
}

bool AskFile(bool save, WindowHandle owner, FileRef* result, char* filter, const char* defaultExtension,
             const FileRef* initial) {
    if (!result) return false;
    // "a|b|" becomes "a\0b\0": with the string's own terminator the list ends in two NULs.
    if (filter)
        for (char* p = filter; *p; ++p)
            if (*p == '|') *p = '\0';
    // The name field starts with the result's path without a trailing separator.
    result->path[sizeof result->path - 1] = '\0';
    const size_t length = std::strlen(result->path);
    if (length > 0 && (result->path[length - 1] == '/' || result->path[length - 1] == '\\'))
        result->path[length - 1] = '\0';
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
    switch (Question(text, title, kQuestionYesNoCancel)) {
        case kAnswerYes: return 1;
        case kAnswerNo: return 0;
        default: return -1;
    }
}

bool AskYesNo(const char* text, const char* title) { return Question(text, title, kQuestionYesNo) == kAnswerYes; }

void SetDialogOwner(WindowObject* owner) { gDialogOwner = owner; }
WindowObject* DialogOwner() { return gDialogOwner; }

void AskText(char* text, const char* title, const char* line1, const char* line2) {
    if (!text) return;
    text[kAskTextSize - 1] = '\0';
    if (gSeams.askText)
        gSeams.askText(text, title, line1, line2);
    else
        SystemAskText(text, title, line1, line2);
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
