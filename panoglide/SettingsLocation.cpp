#include "SettingsLocation.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#endif

char DefaultSettingsFolder(char* out, std::size_t size) {
  if (size == 0) return '/';
  out[0] = '\0';
#ifdef _WIN32
  // The file has always lived in the Windows folder; the drive root is the fallback.
  char folder[128];
  UINT n = GetWindowsDirectoryA(folder, sizeof folder);
  if (n == 0 || n >= sizeof folder) std::strcpy(folder, "c:");
  std::snprintf(out, size, "%s", folder);
  return '\\';
#else
  // No Windows folder here: the user's home folder, or the current folder without one.
  const char* home = std::getenv("HOME");
  std::snprintf(out, size, "%s", (home && *home) ? home : ".");
  return '/';
#endif
}
