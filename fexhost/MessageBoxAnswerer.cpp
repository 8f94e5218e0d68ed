#include "MessageBoxAnswerer.h"

#include "HostPath.h"

#include <process.h>

#include <algorithm>
#include <cstdio>

namespace fexhost {

namespace {

// Boxes are looked for this often: a few hundredths of a second per box is all a render loses.
constexpr DWORD kPollMilliseconds = 20;
// Another thread's window answers through its message loop; a box busy elsewhere is tried again.
constexpr UINT kReplyMilliseconds = 500;

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

bool TextOf(HWND window, std::wstring& out) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kReplyMilliseconds, &length))
        return false;
    std::wstring text(size_t(length) + 1, L'\0');
    DWORD_PTR got = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, WPARAM(text.size()), LPARAM(&text[0]), SMTO_ABORTIFHUNG,
                             kReplyMilliseconds, &got))
        return false;
    text.resize(std::min<size_t>(size_t(got), text.size()));
    out = text;
    return true;
}

// One line: line breaks become spaces, other control characters are dropped.
std::wstring OneLine(const std::wstring& text) {
    std::wstring out;
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') continue;
        if (c == L'\r' || c == L'\n' || c == L'\t') out += L' ';
        else if (c >= 0x20) out += c;
    }
    return out;
}

struct Children {
    std::vector<HWND> statics, buttons;
};

BOOL CALLBACK CollectChild(HWND child, LPARAM into) {
    Children& c = *reinterpret_cast<Children*>(into);
    const std::wstring cls = ClassOf(child);
    if (_wcsicmp(cls.c_str(), L"Static") == 0) c.statics.push_back(child);
    else if (_wcsicmp(cls.c_str(), L"Button") == 0) c.buttons.push_back(child);
    return TRUE;
}

}  // namespace

bool ReadMessageBox(HWND window, std::wstring& title, std::wstring& text, int& defaultButton) {
    if (ClassOf(window) != L"#32770" || !IsWindowVisible(window)) return false;
    Children children;
    EnumChildWindows(window, CollectChild, LPARAM(&children));
    if (children.buttons.empty()) return false;
    // A message box's buttons carry the standard command ids and nothing else does.
    for (HWND b : children.buttons) {
        const int id = GetDlgCtrlID(b);
        if (id < IDOK || id > IDCONTINUE) return false;
    }
    // The text is the one static with text; the icon's static has none.
    text.clear();
    for (HWND s : children.statics) {
        std::wstring t;
        if (TextOf(s, t) && !t.empty()) {
            text = t;
            break;
        }
    }
    if (!TextOf(window, title)) return false;
    // Enter presses the button drawn as the default; the dialog's default id is the fallback.
    defaultButton = 0;
    for (HWND b : children.buttons)
        if ((GetWindowLongW(b, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) defaultButton = GetDlgCtrlID(b);
    DWORD_PTR reply = 0;
    if (defaultButton == 0 &&
        SendMessageTimeoutW(window, DM_GETDEFID, 0, 0, SMTO_ABORTIFHUNG, kReplyMilliseconds, &reply) &&
        HIWORD(reply) == DC_HASDEFID)
        defaultButton = LOWORD(reply);
    if (defaultButton == 0) defaultButton = GetDlgCtrlID(children.buttons.front());
    return true;
}

MessageBoxAnswerer::MessageBoxAnswerer() {
    stop_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (stop_) thread_ = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, &Watch, this, 0, nullptr));
}

MessageBoxAnswerer::~MessageBoxAnswerer() {
    if (thread_) {
        SetEvent(stop_);
        WaitForSingleObject(thread_, INFINITE);
        CloseHandle(thread_);
    }
    if (stop_) CloseHandle(stop_);
}

unsigned __stdcall MessageBoxAnswerer::Watch(void* self) {
    MessageBoxAnswerer& a = *static_cast<MessageBoxAnswerer*>(self);
    while (WaitForSingleObject(a.stop_, kPollMilliseconds) == WAIT_TIMEOUT) {
        a.answered_.erase(std::remove_if(a.answered_.begin(), a.answered_.end(),
                                         [](HWND w) { return !IsWindow(w); }),
                          a.answered_.end());
        EnumWindows(&Visit, LPARAM(&a));
    }
    return 0;
}

BOOL CALLBACK MessageBoxAnswerer::Visit(HWND window, LPARAM self) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId()) reinterpret_cast<MessageBoxAnswerer*>(self)->Answer(window);
    return TRUE;
}

void MessageBoxAnswerer::Answer(HWND box) {
    if (std::find(answered_.begin(), answered_.end(), box) != answered_.end()) return;
    std::wstring title, text;
    int button = 0;
    if (!ReadMessageBox(box, title, text, button)) return;
    const std::string line = Utf8(OneLine(title)) + ": " + Utf8(OneLine(text)) + "\n";
    std::fprintf(stderr, "%s", line.c_str());
    std::fflush(stderr);
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), LPARAM(GetDlgItem(box, button)));
    answered_.push_back(box);
}

}  // namespace fexhost
