/*
 * Turns a host's time into seconds with a factor of 1 or 0.001, chosen from the file name of the
 * module that holds the calling code or, failing that, from symbols found in the process.
 */
#include "HostTime.h"

#include <dlfcn.h>

#include <cstring>

namespace frei0r_filters {

namespace {

double SecondsPerUnit(const void* caller) {
    Dl_info info{};
    if (caller && dladdr(caller, &info) && info.dli_fname) {
        const char* name = std::strrchr(info.dli_fname, '/');
        name = name ? name + 1 : info.dli_fname;
        if (std::strstr(name, "libavfilter") || std::strcmp(name, "ffmpeg") == 0) return 0.001;
        if (std::strstr(name, "mlt") || std::strstr(name, "gst")) return 1.0;
    }
    // Asked before FFmpeg's symbol, so a process holding both counts as seconds.
    if (dlsym(RTLD_DEFAULT, "mlt_factory_init")) return 1.0;
    if (dlsym(RTLD_DEFAULT, "avfilter_graph_alloc")) return 0.001;
    return 1.0;
}

}  // namespace

double HostSeconds(double time, const void* caller) {
    static const double unit = SecondsPerUnit(caller);
    return time * unit;
}

}  // namespace frei0r_filters
