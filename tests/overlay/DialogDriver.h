// Drives a settings dialog from inside its own modal loop: a thread hook notices the dialog
// being created and starts a timer; the timer runs the test's script, which sends the
// dialog the messages a user's clicks, scrolls and drags would, and closes it. Fakes for the
// dialog seams answer file dialogs and message boxes and record help and web calls.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "OverlayRecord.h"

namespace dialog_test {

// Runs `script` once, from a timer inside the modal loop of the next dialog this thread
// creates. A script that does not close the dialog has it cancelled afterwards.
class ModalScript {
public:
    explicit ModalScript(std::function<void(HWND)> script);
    ~ModalScript();
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;
    bool ran() const { return ran_; }

private:
    static LRESULT CALLBACK OnCbt(int code, WPARAM wParam, LPARAM lParam);
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD);
    std::function<void(HWND)> script_;
    HHOOK hook_ = nullptr;
    HWND dialog_ = nullptr;
    bool ran_ = false;
};

// What a user does, as messages sent to the dialog.
void Click(HWND dialog, int id);      // a button or check box, as a click does
void CloseWith(HWND dialog, int id);  // OK or Cancel
// A slider moved as a user moves it, the track bar itself moving its thumb before it tells
// the dialog: the line, page and end codes by their keys (Left, Right, Page Up, Page Down,
// Home, End) pressed on the focused slider through the dialog's loop; the thumb codes by
// putting the thumb at `position` first, as a drag does; the end of a track as it comes.
void Scroll(HWND dialog, int sliderId, int code, int position = 0);
// A key pressed and let go on control `id`, with the focus there, through the dialog's loop.
void Key(HWND dialog, int id, UINT virtualKey);
int SliderPosition(HWND dialog, int sliderId);
// Press at `from`, move through `to`, release at `to`; points are preview pixels.
void Drag(HWND dialog, POINT from, POINT to);
void Mouse(HWND dialog, UINT message, POINT preview, WPARAM keys);
// The same through the dialog's message queue, as the system delivers mouse input; handled
// before it returns.
void PostMouse(HWND dialog, UINT message, POINT preview, WPARAM keys);
// The same routed as the system routes a user's mouse: to the window holding the capture,
// else to the visible, enabled control under the point, else to the dialog; in that
// window's own coordinates, through the queue. What a control covers never reaches the
// dialog.
void UserMouse(HWND dialog, UINT message, POINT preview, WPARAM keys);
// Where control `id` lies in the dialog's client area.
RECT ControlRect(HWND dialog, int id);
// Lets the dialog's loop run for `ms` milliseconds (timers, repaints).
void Pump(DWORD ms);
std::wstring ControlText(HWND dialog, int id);
bool Enabled(HWND dialog, int id);
bool Checked(HWND dialog, int id);

// The dialog as it shows now, caption and controls included: 32-bit pixels, top row first.
struct Capture {
    int width = 0, height = 0;
    int clientX = 0, clientY = 0;  // where the client area starts in the capture
    std::vector<uint32_t> pixels;  // 0x00RRGGBB
    uint32_t ClientPixel(int x, int y) const;
};
Capture CaptureDialog(HWND dialog);
// Saves it as PNG under the build tree's screenshots folder; returns the file's path.
std::wstring SaveScreenshot(const Capture& capture, const std::string& name);

// What is wrong with the layout of dialog template `templateId` of this module, each fault
// in a line: a static text or button whose text, measured in its own font, is wider than
// the room its control gives it by more than `slack` pixels; text-bearing controls that
// overlap; controls outside the client area. Empty when the layout is sound.
std::vector<std::string> LayoutFaults(int templateId, int slack = 0);
// The same checks on a dialog as it shows, after its own initialisation moved its controls.
std::vector<std::string> LayoutFaults(HWND dialog, int slack = 0);

// Fakes of the dialog seams; installed while the object lives.
struct FakeSeams {
    FakeSeams();
    ~FakeSeams();
    std::vector<std::wstring> filesToChoose;  // answers of the open-file dialog, in turn
    std::vector<std::wstring> filters;        // what the dialog was asked with
    struct Message {
        std::wstring text, caption;
        UINT type;
    };
    std::vector<Message> messages;
    std::vector<std::wstring> helpFiles;
    std::vector<std::wstring> webPages;
};

// Writes a picture file (by extension: .png or .bmp) of w x h: a disc of `colour` with a
// white rim on transparent (PNG) or black (BMP) ground.
std::wstring WritePicture(const std::wstring& path, int w, int h, uint32_t argb);
std::wstring ScratchDir();
std::wstring TestPath(const std::string& unixOrWindows);

// The host's installation folder in the registry, as the Help button reads it.
void SetHostFolder(const wchar_t* folder);  // null removes it

}  // namespace dialog_test
