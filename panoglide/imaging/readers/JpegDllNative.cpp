#include "JpegDll.h"

// There is no JPEG library outside Windows: JPEG pictures are simply not readable.
bool LoadPlatformJpegLibrary(JpegLibrary*) { return false; }

void UnloadPlatformJpegLibrary(JpegLibrary*) {}
