// Where the tests find the build's programs and modules (given as Unix paths by the build).
#pragma once

#include <HostPath.h>

#include <windows.h>

#include <string>

namespace fexhost_test {

inline std::wstring BuildPath(const char* unixPath) { return fexhost::WindowsPath(fexhost::Widen(unixPath)); }

// A fresh folder for one test's files.
inline std::wstring ScratchFolder(const wchar_t* name) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    std::wstring folder = std::wstring(temp) + L"fexhost-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" + name;
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder + L"\\";
}

}  // namespace fexhost_test
