// Without Win32 the module's bitmaps are compiled in (EmbeddedBitmaps.cpp, generated from
// the same .bmp files the resource script names).
#include "CrossPlatformResources.h"

#include "EmbeddedBitmaps.h"

namespace {
void* g_module = nullptr;
}

void SetResourceModule(void* module) { g_module = module; }
void* ResourceModule() { return g_module; }

bool FindBitmapResource(int resourceId, ResourceBytes* bytes) {
    for (size_t i = 0; i < kEmbeddedBitmapCount; ++i) {
        if (kEmbeddedBitmaps[i].id == resourceId) {
            bytes->data = kEmbeddedBitmaps[i].data;
            bytes->size = kEmbeddedBitmaps[i].size;
            return true;
        }
    }
    return false;
}
