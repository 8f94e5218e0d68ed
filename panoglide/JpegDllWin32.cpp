/*
 * Binds the JPEG library at run time rather than at link time, so the program can start without it
 * and learns from the result whether the module was found.
 */
#include <windows.h>

#include "JpegDll.h"

bool LoadPlatformJpegLibrary(JpegLibrary* library) {
    HMODULE module = LoadLibraryA("TarnwickJpeg");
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
    // Clearing the handle makes a second unload do nothing instead of releasing the module twice.
    if (library->handle) {
        FreeLibrary(static_cast<HMODULE>(library->handle));
        library->handle = nullptr;
    }
}
