// Resources of the plug-in module. Bitmaps come as packed device-independent bitmaps:
// the 40-byte header, the palette, then the rows.
#pragma once

#include <cstddef>
#include <cstdint>

struct ResourceBytes {
    const uint8_t* data;
    size_t size;
};

// The module whose resources are used (an HMODULE in the Windows build), set at start-up.
// Until then, and when set to null, it is the module that holds this code: the plug-in in
// a host, the program itself in a test. The host's program is never searched for them.
void SetResourceModule(void* module);
void* ResourceModule();

// False when the module has no bitmap of that number.
bool FindBitmapResource(int resourceId, ResourceBytes* bytes);
