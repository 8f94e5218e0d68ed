#include <windows.h>

#include "CrossPlatformResources.h"

namespace {

void* g_module = nullptr;

// The module this code was linked into, found from the address of one of its functions.
HMODULE ModuleOfThisCode() {
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&ModuleOfThisCode), &module)) {
        return nullptr;
    }
    return module;
}

}  // namespace

void SetResourceModule(void* module) { g_module = module; }

void* ResourceModule() { return g_module ? g_module : ModuleOfThisCode(); }

bool FindBitmapResource(int resourceId, ResourceBytes* bytes) {
    HMODULE module = static_cast<HMODULE>(ResourceModule());
    HRSRC found =
        module ? FindResourceW(module, MAKEINTRESOURCEW(resourceId), MAKEINTRESOURCEW(2) /* RT_BITMAP */) : nullptr;
    if (!found) {
        return false;
    }
    DWORD size = SizeofResource(module, found);
    HGLOBAL loaded = LoadResource(module, found);
    // Resource memory belongs to the module and lives as long as it is loaded.
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data || size == 0) {
        return false;
    }
    bytes->data = static_cast<const uint8_t*>(data);
    bytes->size = size;
    return true;
}
