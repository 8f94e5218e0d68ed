#include "HostTime.h"

#include <dlfcn.h>

namespace {

// Whether the object holding `address` defines libavfilter's version call itself (not
// through one of its dependencies: MLT's modules may link libavfilter too).
bool InLibavfilter(const void* address) {
    Dl_info caller{};
    if (!dladdr(address, &caller) || !caller.dli_fname) return false;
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

double HostSecondsPerTimeUnit(const void* caller) { return InLibavfilter(caller) ? 0.001 : 1.0; }
