/*
 * Converts strings between UTF-8 and UTF-16 and turns Unix paths into ones the Windows file calls
 * accept.
 */
#include "HostPath.h"

#include <windows.h>

namespace fexhost {

std::wstring Widen(const std::string& utf8) {
    if (utf8.empty()) return {};
    // This call only measures. With an explicit length the count has no terminator, so the string
    // gets its exact size.
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring out(size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), &out[0], n);
    return out;
}

std::string Utf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), &out[0], n, nullptr, nullptr);
    return out;
}

std::wstring WindowsPath(const std::wstring& path) {
    if (path.empty() || path[0] != L'/') return path;
    using DosName = WCHAR*(CDECL*)(const char*);
    // Looked up at run time because plain Windows has no such export.
    if (HMODULE kernel = GetModuleHandleW(L"kernel32.dll")) {
        auto convert =
            reinterpret_cast<DosName>(reinterpret_cast<void*>(GetProcAddress(kernel, "wine_get_dos_file_name")));
        if (convert != nullptr) {
            if (WCHAR* dos = convert(Utf8(path).c_str())) {
                std::wstring out(dos);
                // Wine allocates the name on the process heap, so it is copied and then freed
                // there.
                HeapFree(GetProcessHeap(), 0, dos);
                return out;
            }
        }
    }
    // "/tmp/a.bmp" becomes "Z:\tmp\a.bmp".
    std::wstring out = L"Z:" + path;
    for (wchar_t& c : out)
        if (c == L'/') c = L'\\';
    return out;
}

}  // namespace fexhost
