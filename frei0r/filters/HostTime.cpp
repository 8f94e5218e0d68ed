#include "HostTime.h"

#include <dlfcn.h>

namespace frei0r_filters {

namespace {

double SecondsPerUnit() {
    if (dlsym(RTLD_DEFAULT, "mlt_factory_init")) return 1.0;
    if (dlsym(RTLD_DEFAULT, "avfilter_graph_alloc")) return 0.001;
    return 1.0;
}

}  // namespace

double HostSeconds(double time) {
    static const double unit = SecondsPerUnit();
    return time * unit;
}

}  // namespace frei0r_filters
