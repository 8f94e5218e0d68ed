// What the main window's commands need from the window layer: questions, file dialogs,
// the menu's marks, the main window itself and the option dialogs. The main window
// implements it on the platform; tests implement it to answer and to watch.
#pragma once

#include "FileRef.h"

class MainUi {
public:
    virtual bool AskYesNo(const char* text, const char* title) = 0;
    // 1 Yes, 0 No, -1 Cancel.
    virtual int AskYesNoCancel(const char* text, const char* title) = 0;
    // The filter is written with "|" between its parts; the dialog may rewrite it in place.
    virtual bool AskOpenFile(FileRef* result, char* filter, const char* defaultExtension, const FileRef* initial) = 0;
    virtual bool AskSaveFile(FileRef* result, char* filter, const char* defaultExtension, const FileRef* initial) = 0;
    virtual void CheckItem(int command, bool checked) = 0;
    // Menu item flags: 1 checked, 2 greyed.
    virtual void SetItemState(int command, int flags) = 0;
    // Repaints the main window (background and status panel).
    virtual void RepaintMain() = 0;
    // Null or empty names no show.
    virtual void SetTitle(const char* showPath) = 0;
    // Ends the editor's loop: 0 applies the changes, 1 discards them.
    virtual void EndEditor(int result) = 0;
    virtual void OpenHelp(const char* helpFile) = 0;
    // The option dialogs: Prep Pictures (1025), Advanced Options (1036), viewer aspect (1008).
    virtual void OpenOptionDialog(int command) = 0;

protected:
    ~MainUi() = default;
};
