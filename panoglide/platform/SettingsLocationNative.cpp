#include <cstdio>
#include <cstdlib>

#include "SettingsLocation.h"

char DefaultSettingsFolder(char* out, std::size_t size) {
    if (size == 0) return '/';
    out[0] = '\0';
    // No Windows folder here: the user's configuration folder as the desktop names it
    // ($XDG_CONFIG_HOME, else ~/.config), or the current folder without a home.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    if (config && config[0] == '/') {
        std::snprintf(out, size, "%s", config);
    } else if (home && *home) {
        std::snprintf(out, size, "%s/.config", home);
    } else {
        std::snprintf(out, size, ".");
    }
    return '/';
}

char FolderSeparator() { return '/'; }
