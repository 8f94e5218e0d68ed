#include <windows.h>

#include <cstdio>
#include <cstring>

#include "SettingsLocation.h"

char DefaultSettingsFolder(char* out, std::size_t size) {
    if (size == 0) return '/';
    out[0] = '\0';
    // The file has always lived in the Windows folder; the drive root is the fallback.
    char folder[128];
    UINT n = GetWindowsDirectoryA(folder, sizeof folder);
    if (n == 0 || n >= sizeof folder) std::strcpy(folder, "c:");
    std::snprintf(out, size, "%s", folder);
    return '\\';
}

char FolderSeparator() { return '\\'; }
