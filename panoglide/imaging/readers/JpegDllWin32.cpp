#include <windows.h>

#include <string>

#include "JpegDll.h"

namespace {

constexpr wchar_t kLibraryFile[] = L"TarnwickJpeg.dll";

// The folder (with its closing backslash) of the module that holds this reader: the
// plug-in folder in a host, whose own folder the system's search never looks in.
std::wstring FolderOfThisModule() {
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&FolderOfThisModule), &module)) {
        return {};
    }
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD got = GetModuleFileNameW(module, &path[0], static_cast<DWORD>(path.size()));
        if (got == 0) {
            return {};
        }
        if (got < path.size()) {
            path.resize(got);
            break;
        }
        if (path.size() >= 32768) {
            return {};
        }
        path.resize(path.size() * 2);  // the name was cut short
    }
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

}  // namespace

bool LoadPlatformJpegLibrary(JpegLibrary* library) {
    // Beside the module first, then by name as the system searches for it.
    HMODULE module = nullptr;
    const std::wstring folder = FolderOfThisModule();
    if (!folder.empty()) {
        module = LoadLibraryW((folder + kLibraryFile).c_str());
    }
    if (!module) {
        module = LoadLibraryW(kLibraryFile);
    }
    if (!module) {
        return false;
    }
    library->handle = module;
    library->ijlInit = reinterpret_cast<IjlInitFunction>(reinterpret_cast<void*>(GetProcAddress(module, "ijlInit")));
    library->ijlRead = reinterpret_cast<IjlReadFunction>(reinterpret_cast<void*>(GetProcAddress(module, "ijlRead")));
    library->ijlFree = reinterpret_cast<IjlFreeFunction>(reinterpret_cast<void*>(GetProcAddress(module, "ijlFree")));
    return true;
}

void UnloadPlatformJpegLibrary(JpegLibrary* library) {
    if (library->handle) {
        FreeLibrary(static_cast<HMODULE>(library->handle));
        library->handle = nullptr;
    }
}
