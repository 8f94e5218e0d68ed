// Where the platform keeps the settings file when no folder has been chosen (one half in
// SettingsLocationWin32.cpp, the other in SettingsLocationNative.cpp).
#pragma once

#include <cstddef>

// Writes the default folder (no trailing separator) into out and returns the separator to
// put between it and the file name.
char DefaultSettingsFolder(char* out, std::size_t size);
// The separator between a chosen folder and the file name.
char FolderSeparator();
