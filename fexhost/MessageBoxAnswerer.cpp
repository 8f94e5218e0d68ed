#include "MessageBoxAnswerer.h"

#include "HostPath.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace fexhost {

namespace {

// Replies come from the box's own thread; the limit only guards against a window that hangs.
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
        if (c == L'\r' || c == L'\n' || c == L'\t')
            out += L' ';
        else if (c >= 0x20)
            out += c;
    }
    return out;
}

struct Children {
    std::vector<HWND> statics, buttons;
};

BOOL CALLBACK CollectChild(HWND child, LPARAM into) {
    Children& c = *reinterpret_cast<Children*>(into);
    const std::wstring cls = ClassOf(child);
    if (_wcsicmp(cls.c_str(), L"Static") == 0)
        c.statics.push_back(child);
    else if (_wcsicmp(cls.c_str(), L"Button") == 0)
        c.buttons.push_back(child);
    return TRUE;
}

}  // namespace

bool ReadMessageBox(HWND window, std::wstring& title, std::wstring& text, int& defaultButton) {
    if (ClassOf(window) != L"#32770") return false;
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

namespace {

// Boxes already answered that may be activated again before they close.
HWND g_answered[16];
std::wstring g_untitled;
size_t g_answeredCount = 0;

bool AlreadyAnswered(HWND box) {
    size_t kept = 0;
    bool found = false;
    for (size_t i = 0; i < g_answeredCount; ++i) {
        if (!IsWindow(g_answered[i])) continue;
        found = found || g_answered[i] == box;
        g_answered[kept++] = g_answered[i];
    }
    g_answeredCount = kept;
    return found;
}

void Answer(HWND box) {
    if (AlreadyAnswered(box)) return;
    std::wstring title, text;
    int button = 0;
    if (!ReadMessageBox(box, title, text, button)) return;
    if (title.empty()) title = g_untitled;
    const std::string line = Utf8(OneLine(title)) + ": " + Utf8(OneLine(text)) + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    // Posted: the box's own modal loop takes it once activation is over.
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), LPARAM(GetDlgItem(box, button)));
    if (g_answeredCount < 16) g_answered[g_answeredCount++] = box;
}

// A box is activated before its dialog has finished setting itself up (the default button
// among other things), so it is answered from a timer its own modal loop runs.
HWND g_pending[16];
size_t g_pendingCount = 0;

void CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    const size_t count = g_pendingCount;
    g_pendingCount = 0;
    for (size_t i = 0; i < count; ++i)
        if (IsWindow(g_pending[i])) Answer(g_pending[i]);
}

LRESULT CALLBACK OnTrainingEvent(int code, WPARAM wParam, LPARAM lParam) {
    const HWND window = reinterpret_cast<HWND>(wParam);
    if (code == HCBT_ACTIVATE && ClassOf(window) == L"#32770" && !AlreadyAnswered(window) && g_pendingCount < 16) {
        g_pending[g_pendingCount++] = window;
        SetTimer(nullptr, 0, 0, &OnTimer);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

MessageBoxAnswerer::MessageBoxAnswerer(const std::wstring& untitled) {
    g_untitled = untitled;
    hook_ = SetWindowsHookExW(WH_CBT, &OnTrainingEvent, nullptr, GetCurrentThreadId());
}

MessageBoxAnswerer::~MessageBoxAnswerer() {
    if (hook_) UnhookWindowsHookEx(hook_);
}

}  // namespace fexhost
