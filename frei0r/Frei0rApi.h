// frei0r.h as C++ plug-ins include it: the header declares its entry points without a C
// linkage block of its own.
#pragma once

extern "C" {
#include <frei0r.h>
}
