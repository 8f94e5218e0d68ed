// The modal and outside-world calls of the settings dialogs: the open-file dialog, message
// boxes, the help viewer and the web browser. They go through these replaceable functions so
// a test can answer them; the defaults are the real Windows calls.
#pragma once

#include <windows.h>

#include <string>

namespace overlay {

struct DialogSeams {
    // The standard open-file dialog with a 260-character buffer; true and the path on OK.
    bool (*openFile)(HWND owner, const wchar_t* filter, std::wstring& path);
    int (*messageBox)(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type);
    // Shows a compiled help file with HTML Help (display-topic command, no owner).
    void (*showHelp)(const std::wstring& file);
    void (*openWebPage)(const wchar_t* address);
};

// The seams in use; assign members to replace them.
DialogSeams& Seams();
// The real Windows calls.
const DialogSeams& SystemSeams();

// The host's installation folder, from the registry; false when it is not recorded.
bool HostFolder(std::wstring& folder);

}  // namespace overlay
