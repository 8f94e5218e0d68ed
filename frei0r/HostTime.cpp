#include "HostTime.h"

#include <dlfcn.h>

#include <cstring>

namespace {

// Whether the object holding `address` defines libavfilter's version call itself (not
// through one of its dependencies: MLT's modules may link libavfilter too).
bool DefinesLibavfilter(const Dl_info& caller) {
    void* object = dlopen(caller.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
    if (!object) return false;
    bool found = false;
    if (void* symbol = dlsym(object, "avfilter_version")) {
        Dl_info defined{};
        found = dladdr(symbol, &defined) && defined.dli_fbase == caller.dli_fbase;
    }
    dlclose(object);
    return found;
}

}  // namespace

double HostSecondsPerTimeUnit(const void* caller) {
    Dl_info info{};
    if (caller && dladdr(caller, &info) && info.dli_fname) {
        if (DefinesLibavfilter(info)) return 0.001;
        // A static ffmpeg exports none of its symbols: its name tells.
        const char* name = std::strrchr(info.dli_fname, '/');
        name = name ? name + 1 : info.dli_fname;
        if (std::strstr(name, "libavfilter") || std::strcmp(name, "ffmpeg") == 0) return 0.001;
        if (std::strstr(name, "mlt") || std::strstr(name, "gst")) return 1.0;
    }
    if (dlsym(RTLD_DEFAULT, "mlt_factory_init")) return 1.0;
    if (dlsym(RTLD_DEFAULT, "avfilter_graph_alloc")) return 0.001;
    return 1.0;
}
