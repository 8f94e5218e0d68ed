// An effect module loaded by path, with its two exports found by their exact decorated
// names, as the host finds them.
#pragma once

#include <RTFx.h>

#include <memory>
#include <string>

namespace fexhost {

using RegisterEffectsFn = RTFx::Code(__stdcall*)(RTFx::IEffectRegistry*, RTFx::IEffectDescriptor*);
using CreateEffectFn = RTFx::IEffect*(__stdcall*)(void*);

class Module {
public:
    // Null with a one-line `error` when the file cannot be loaded or lacks an export.
    static std::shared_ptr<Module> Load(const std::wstring& path, std::string& error);
    ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    RegisterEffectsFn registerEffects = nullptr;
    CreateEffectFn createEffect = nullptr;
    HMODULE Handle() const { return handle_; }

private:
    explicit Module(HMODULE handle) : handle_(handle) {}
    HMODULE handle_;
};

// The text of a Windows error code, on one line.
std::string SystemMessage(DWORD code);

}  // namespace fexhost
