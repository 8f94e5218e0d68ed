/*
 * Finds an effect module, loads it and looks up the two functions it must export. Load returns a
 * shared Module that owns the library handle, or null with a message; the library is unloaded when
 * the last owner lets go. Windows error codes are turned into one-line UTF-8 messages for these
 * and other failures.
 */
#include "Module.h"

#include "HostPath.h"

namespace fexhost {

std::string SystemMessage(DWORD code) {
    wchar_t* text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message = text ? text : L"";
    // FormatMessageW allocated this buffer itself, which has to be released with LocalFree.
    if (text) LocalFree(text);
    // System messages end in a line break, which would split the line before the code is added.
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' '))
        message.pop_back();
    for (wchar_t& c : message)
        if (c == L'\n' || c == L'\r') c = L' ';
    if (message.empty()) message = L"error";
    return Utf8(message) + " (" + std::to_string(code) + ")";
}

// A bare file name that is not in the current folder names one of the build's modules:
// "Plateon.fex" is found in the modules folder beside fexhost.exe, from any folder.
static std::wstring ModuleFile(const std::wstring& path) {
    std::wstring file = WindowsPath(path);
    if (GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES) return file;
    // Only a bare name is looked up beside the program; a path with a folder or drive is taken as
    // given.
    if (path.find_first_of(L"\\/:") != std::wstring::npos) return file;
    wchar_t exe[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, exe, MAX_PATH);
    // A length of MAX_PATH means the name was cut off, so no folder can be taken from it.
    if (length == 0 || length >= MAX_PATH) return file;
    std::wstring folder(exe, length);
    const size_t slash = folder.find_last_of(L"\\/");
    if (slash == std::wstring::npos) return file;
    const std::wstring beside = folder.substr(0, slash + 1) + L"modules\\" + path;
    return GetFileAttributesW(beside.c_str()) != INVALID_FILE_ATTRIBUTES ? beside : file;
}

std::shared_ptr<Module> Module::Load(const std::wstring& path, std::string& error) {
    const std::wstring file = ModuleFile(path);
    if (GetFileAttributesW(file.c_str()) == INVALID_FILE_ATTRIBUTES) {
        error = "module not found: " + Utf8(path);
        return nullptr;
    }
    // No error boxes for a file that is not a DLL: the stand-in runs without a user.
    const UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE handle = LoadLibraryW(file.c_str());
    // Read before SetErrorMode, since a later system call may change the last error.
    const DWORD code = GetLastError();
    SetErrorMode(oldMode);
    if (handle == nullptr) {
        error = "cannot load module " + Utf8(path) + ": " + SystemMessage(code);
        return nullptr;
    }
    // From here the Module owns the handle, so the early return below unloads the library too.
    std::shared_ptr<Module> module(new Module(handle));
    // The names are in the decorated form of 32-bit stdcall functions, where the number after @ is
    // the size of the arguments in bytes.
    module->registerEffects =
        reinterpret_cast<RegisterEffectsFn>(reinterpret_cast<void*>(GetProcAddress(handle, "_registerEffects@8")));
    module->createEffect =
        reinterpret_cast<CreateEffectFn>(reinterpret_cast<void*>(GetProcAddress(handle, "_createEffect@4")));
    if (module->registerEffects == nullptr || module->createEffect == nullptr) {
        error = "not an effect module: " + Utf8(path) + " has no export " +
                (module->registerEffects == nullptr ? "_registerEffects@8" : "_createEffect@4");
        return nullptr;
    }
    return module;
}

// Unloading removes the module's code, so objects and function pointers that came from it must not
// be used after the last shared_ptr is gone.
Module::~Module() { FreeLibrary(handle_); }

}  // namespace fexhost
