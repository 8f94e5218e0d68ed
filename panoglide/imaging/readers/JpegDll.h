// The JPEG reader: decoding is left to the TarnwickJpeg library, loaded by name for each
// read (from beside the module first) and driven through the Intel JPEG Library calls.
#pragma once

#include "CDib.h"
#include "IjlInterface.h"

// One loaded instance of the library. `handle` belongs to whoever loaded it.
struct JpegLibrary {
    void* handle = nullptr;
    IjlInitFunction ijlInit = nullptr;
    IjlReadFunction ijlRead = nullptr;
    IjlFreeFunction ijlFree = nullptr;
};

// Loads the library (true when it could be loaded at all; missing calls stay null) and
// unloads it again. Tests put a library of their own in place; null restores the
// platform's loader.
using JpegLibraryLoader = bool (*)(JpegLibrary* library);
using JpegLibraryUnloader = void (*)(JpegLibrary* library);
void SetJpegLibraryFunctions(JpegLibraryLoader loader, JpegLibraryUnloader unloader);

// Whether the library can be loaded at all (the show notes this at start-up).
bool JpegLibraryAvailable();

// Reads the JPEG file at `path` into a 24-bit bottom-up picture with blue first.
int ReadJpeg(CDib& picture, const char* path);

// The platform's own loader: on Windows TarnwickJpeg.dll from the folder of the module
// holding this reader, else by name; elsewhere libjpeg-turbo, linked in.
bool LoadPlatformJpegLibrary(JpegLibrary* library);
void UnloadPlatformJpegLibrary(JpegLibrary* library);
