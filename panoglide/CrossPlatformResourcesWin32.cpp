/*
 * Looks up a bitmap resource by number and hands out a pointer into the module's own memory,
 * without a copy.
 */
#include <windows.h>

#include "CrossPlatformResources.h"

namespace {
void* g_module = nullptr;
}

void SetResourceModule(void* module) { g_module = module; }
void* ResourceModule() { return g_module; }

bool FindBitmapResource(int resourceId, ResourceBytes* bytes) {
    HMODULE module = static_cast<HMODULE>(g_module);
    // Null means the executable that started the process, so a DLL's own bitmaps are found only
    // after SetResourceModule.
    if (!module) {
        module = GetModuleHandleW(nullptr);
    }
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(resourceId), MAKEINTRESOURCEW(2) /* RT_BITMAP */);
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
    // An RT_BITMAP resource begins at the info header, with no bitmap file header before it.
    bytes->data = static_cast<const uint8_t*>(data);
    bytes->size = size;
    return true;
}
