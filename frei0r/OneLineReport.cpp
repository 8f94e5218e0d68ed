#include "OneLineReport.h"

#include <cstdio>
#include <mutex>
#include <set>

namespace {

constexpr size_t kMostLines = 256;

}  // namespace

void SayOncePerProcess(const std::string& line) {
    // Never destroyed: a host's render thread may still report while the process exits.
    static std::mutex* const lock = new std::mutex;
    static std::set<std::string>* const said = new std::set<std::string>;
    std::lock_guard<std::mutex> hold(*lock);
    if (said->size() >= kMostLines || !said->insert(line).second) return;
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}
