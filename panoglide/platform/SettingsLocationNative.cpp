#include <cstdio>
#include <cstdlib>

#include "SettingsLocation.h"

char DefaultSettingsFolder(char* out, std::size_t size) {
    if (size == 0) return '/';
    out[0] = '\0';
    // No Windows folder here: the user's home folder, or the current folder without one.
    const char* home = std::getenv("HOME");
    std::snprintf(out, size, "%s", (home && *home) ? home : ".");
    return '/';
}

char FolderSeparator() { return '/'; }
