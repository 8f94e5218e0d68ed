// Keyloom.fex: the module entry and its two exports.
#include <new>

#include "KeyloomEffect.h"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        // Only process attach is handled, so thread notifications are switched off.
        DisableThreadLibraryCalls(instance);
        overlay::OnModuleAttach(instance);
    }
    return TRUE;
}

extern "C" RTFx::Code __stdcall registerEffects(RTFx::IEffectRegistry* registry, RTFx::IEffectDescriptor* descriptor) {
    return overlay::RegisterOverlayEffect(registry, descriptor, keyloom::kIdentity);
}

// A failed allocation gives null instead of an exception crossing the C boundary; the argument is
// ignored.
extern "C" RTFx::IEffect* __stdcall createEffect(void*) { return new (std::nothrow) keyloom::KeyloomEffect(); }
