// Cursors, the edit box of the option forms, clocks and the help viewer.
#include <string>

#include "SystemSteps.h"
#include "Win32Layer.h"

#include <shellapi.h>

namespace {

using HtmlHelpFunction = HWND(WINAPI*)(HWND, LPCSTR, UINT, DWORD_PTR);

// The user guide (Guide.html) in the help file's folder, or empty when there is none there.
std::string GuideBeside(const char* helpFile) {
    if (!helpFile) return {};
    std::string guide = helpFile;
    const size_t slash = guide.find_last_of("\\/");
    guide = (slash == std::string::npos ? std::string() : guide.substr(0, slash + 1)) + "Guide.html";
    return GetFileAttributesA(guide.c_str()) != INVALID_FILE_ATTRIBUTES ? guide : std::string();
}

}  // namespace

void SystemHelp(WindowHandle window, const char* helpFile) {
    // The user guide, the same page the native editor opens, in the browser when it is
    // installed beside the help file's name.
    const std::string guide = GuideBeside(helpFile);
    if (!guide.empty()) {
        ShellExecuteA(ToHwnd(window), "open", guide.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
        return;
    }
    // The help viewer lives in hhctrl.ocx, loaded only when help is asked for.
    static HMODULE viewer = LoadLibraryA("hhctrl.ocx");
    if (!viewer) return;
    auto htmlHelp = reinterpret_cast<HtmlHelpFunction>(reinterpret_cast<void*>(GetProcAddress(viewer, "HtmlHelpA")));
    const UINT kDisplayContents = 1;  // HH_DISPLAY_TOC
    if (htmlHelp) htmlHelp(ToHwnd(window), helpFile, kDisplayContents, 0);
}

void SetCursorShape(int number) {
    static const LPCSTR kSystem[] = {reinterpret_cast<LPCSTR>(IDC_ARROW),   reinterpret_cast<LPCSTR>(IDC_CROSS),
                                     reinterpret_cast<LPCSTR>(IDC_IBEAM),   reinterpret_cast<LPCSTR>(IDC_NO),
                                     reinterpret_cast<LPCSTR>(IDC_SIZEALL), reinterpret_cast<LPCSTR>(IDC_SIZENESW),
                                     reinterpret_cast<LPCSTR>(IDC_SIZENS),  reinterpret_cast<LPCSTR>(IDC_SIZENWSE),
                                     reinterpret_cast<LPCSTR>(IDC_SIZEWE),  reinterpret_cast<LPCSTR>(IDC_UPARROW),
                                     reinterpret_cast<LPCSTR>(IDC_WAIT)};
    static const int kOwn[] = {106, 135, 136};
    HCURSOR cursor = nullptr;
    if (number >= 1 && number <= 11) {
        cursor = LoadCursorA(nullptr, kSystem[number - 1]);
    } else if (number >= 12 && number <= 14) {
        cursor = LoadCursorA(ToInstance(ResourceInstance()), MAKEINTRESOURCEA(kOwn[number - 12]));
    } else {
        SetCursor(nullptr);  // no cursor: the pointer is hidden
        return;
    }
    if (cursor) SetCursor(cursor);  // a cursor that cannot be loaded leaves the old one
}

EditBox::~EditBox() { DestroyEditBox(); }

bool EditBox::CreateEditBox(WindowHandle parentWindow, int x, int y, int width, int height, int controlId,
                            EditorFont font) {
    DestroyEditBox();
    edit_ = FromHwnd(CreateWindowExA(
        0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, x, y, width, height, ToHwnd(parentWindow),
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)), ToInstance(ResourceInstance()), nullptr));
    if (!edit_) return false;
    AddToWindowList(edit_);
    if (HFONT h = PlatformFont(font)) SendMessageA(ToHwnd(edit_), WM_SETFONT, reinterpret_cast<WPARAM>(h), TRUE);
    ShowWindow(ToHwnd(edit_), SW_SHOW);
    SetFocus(ToHwnd(edit_));
    return true;
}

void EditBox::SetText(const char* text, bool selectAll) {
    if (!edit_) return;
    SetWindowTextA(ToHwnd(edit_), text ? text : "");
    if (selectAll) SendMessageA(ToHwnd(edit_), EM_SETSEL, 0, -1);
}

void EditBox::Select(int from, int to) {
    if (!edit_) return;
    SendMessageA(ToHwnd(edit_), EM_SETSEL, static_cast<WPARAM>(from), static_cast<LPARAM>(to));
    SetFocus(ToHwnd(edit_));
}

void EditBox::GetText(char* buffer, int size) const {
    if (!buffer || size <= 0) return;
    buffer[0] = '\0';
    if (edit_) GetWindowTextA(ToHwnd(edit_), buffer, size);
}

void EditBox::Focus() {
    if (edit_) SetFocus(ToHwnd(edit_));
}

void EditBox::Show() {
    if (edit_) ShowWindow(ToHwnd(edit_), SW_SHOW);
}

void EditBox::DestroyEditBox() {
    if (!edit_) return;
    RemoveFromWindowList(edit_);
    HWND edit = ToHwnd(edit_);
    edit_ = nullptr;
    DestroyWindow(edit);
}

uint32_t Milliseconds() { return GetTickCount(); }

int64_t CounterFrequency() {
    LARGE_INTEGER f = {};
    QueryPerformanceFrequency(&f);
    return f.QuadPart;
}

int64_t Counter() {
    LARGE_INTEGER c = {};
    QueryPerformanceCounter(&c);
    return c.QuadPart;
}
