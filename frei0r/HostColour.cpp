#include "HostColour.h"

#include <dlfcn.h>

#include <cstring>

bool HostWorksInRgba(const void* caller) {
    Dl_info info{};
    if (!caller || !dladdr(caller, &info) || !info.dli_fname) return false;
    // MLT's frei0r module, libmltfrei0r.so, asks for the plug-in's information and makes its
    // instances.
    const char* name = std::strrchr(info.dli_fname, '/');
    return std::strstr(name ? name + 1 : info.dli_fname, "mlt") != nullptr;
}
