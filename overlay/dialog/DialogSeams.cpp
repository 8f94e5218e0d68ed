/*
 * Supplies the real Windows calls behind the dialogs' replaceable functions, and reads the host's
 * folder from the registry. SystemSeams holds the fixed table of real calls, while Seams hands out
 * one shared, changeable copy of it that the dialog code calls through. HostFolder goes straight
 * to the registry and is not part of that table.
 */
#include "DialogSeams.h"

#include <commdlg.h>
#include <htmlhelp.h>
#include <shellapi.h>

namespace overlay {

namespace {

bool SystemOpenFile(HWND owner, const wchar_t* filter, std::wstring& path) {
    wchar_t buffer[260] = {};
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filter;
    ofn.lpstrFile = buffer;
    ofn.nMaxFile = 260;
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_READONLY;
    // Cancel and failure, such as a path too long for the buffer, both give false and leave `path`
    // as it was.
    if (!GetOpenFileNameW(&ofn)) return false;
    path = buffer;
    return true;
}

int SystemMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type) {
    return MessageBoxW(owner, text, caption, type);
}

// The help viewer is loaded when first asked for, so the module loads without it.
void SystemShowHelp(const std::wstring& file) {
    using HtmlHelpFn = HWND(WINAPI*)(HWND, LPCWSTR, UINT, DWORD_PTR);
    // The lookup runs once; if it fails, the null is remembered and later requests for help do
    // nothing.
    static const HtmlHelpFn htmlHelp = [] {
        HMODULE viewer = LoadLibraryW(L"hhctrl.ocx");  // kept: its windows outlive the call
        return viewer ? reinterpret_cast<HtmlHelpFn>(reinterpret_cast<void*>(GetProcAddress(viewer, "HtmlHelpW")))
                      : nullptr;
    }();
    if (htmlHelp) htmlHelp(nullptr, file.c_str(), HH_DISPLAY_TOPIC, 0);
}

void SystemOpenWebPage(const wchar_t* address) {
    ShellExecuteW(nullptr, L"open", address, nullptr, nullptr, SW_SHOWNORMAL);
}

// Closes a registry key at the end of a scope.
struct RegistryKey {
    HKEY key = nullptr;
    ~RegistryKey() {
        if (key) RegCloseKey(key);
    }
};

}  // namespace

const DialogSeams& SystemSeams() {
    static const DialogSeams seams = {SystemOpenFile, SystemMessageBox, SystemShowHelp, SystemOpenWebPage};
    return seams;
}

// Since this is a copy, assigning SystemSeams() to it puts the real calls back.
DialogSeams& Seams() {
    static DialogSeams seams = SystemSeams();
    return seams;
}

bool HostFolder(std::wstring& folder) {
    RegistryKey k;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Pinnacle Systems\\Studio 9", 0, KEY_READ, &k.key) !=
        ERROR_SUCCESS)
        return false;
    DWORD type = 0, bytes = 0;
    if (RegQueryValueExW(k.key, L"Main path", nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS) return false;
    if ((type != REG_SZ && type != REG_EXPAND_SZ) || bytes == 0) return false;
    // The first query gave only the size in bytes. A value of 12 bytes gets 7 zeroed characters,
    // and the second query may fill 6 of them, so a NUL always follows.
    std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
    if (RegQueryValueExW(k.key, L"Main path", nullptr, &type, reinterpret_cast<BYTE*>(&text[0]), &bytes) !=
        ERROR_SUCCESS)
        return false;
    text.resize(wcsnlen(text.c_str(), text.size()));  // the stored value may lack its NUL
    folder = text;
    return true;
}

}  // namespace overlay
