// fexhost's commands: info, render, record and ui.
#pragma once

#include <string>
#include <vector>

namespace fexhost {

// args excludes the program name. Returns the process exit code: 0 success, 1 a failure
// while working, 2 a usage error. Errors go to stderr as one line each.
int RunFexhost(const std::vector<std::wstring>& args);

std::string Usage();
extern const char* const kVersion;

}  // namespace fexhost
