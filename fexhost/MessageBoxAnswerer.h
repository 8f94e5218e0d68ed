// Answers the message boxes a module opens while fexhost runs without a person: each box
// any thread of the process shows is reported as "Title: text" and closed with its default
// button, as a user pressing Enter would.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace fexhost {

class MessageBoxAnswerer {
public:
    MessageBoxAnswerer();
    ~MessageBoxAnswerer();  // stops and joins the watching thread
    MessageBoxAnswerer(const MessageBoxAnswerer&) = delete;
    MessageBoxAnswerer& operator=(const MessageBoxAnswerer&) = delete;

private:
    static unsigned __stdcall Watch(void* self);
    static BOOL CALLBACK Visit(HWND window, LPARAM self);
    void Answer(HWND box);

    HANDLE stop_ = nullptr;
    HANDLE thread_ = nullptr;
    std::vector<HWND> answered_;  // boxes told to close that may still be on screen
};

// The parts of a message box window: its title, its text and the button Enter presses.
// False when the window is not a message box.
bool ReadMessageBox(HWND window, std::wstring& title, std::wstring& text, int& defaultButton);

}  // namespace fexhost
