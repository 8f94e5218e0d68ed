// Answers the message boxes a module opens while fexhost runs without a person: each box
// shown on the thread that drives the module is reported on stderr as "Title: text" and
// closed with its default button, as a user pressing Enter would.
#pragma once

#include <windows.h>

#include <string>

namespace fexhost {

// A computer-based-training hook on the calling thread: a box is answered as it is
// activated, inside the module's own MessageBox call, with no other thread and no polling.
class MessageBoxAnswerer {
public:
    // A box without a title is reported under `untitled` (the module's name).
    explicit MessageBoxAnswerer(const std::wstring& untitled);
    ~MessageBoxAnswerer();
    MessageBoxAnswerer(const MessageBoxAnswerer&) = delete;
    MessageBoxAnswerer& operator=(const MessageBoxAnswerer&) = delete;

private:
    HHOOK hook_ = nullptr;
};

// The parts of a message box window: its title, its text and the button Enter presses.
// False when the window is not a message box.
bool ReadMessageBox(HWND window, std::wstring& title, std::wstring& text, int& defaultButton);

}  // namespace fexhost
