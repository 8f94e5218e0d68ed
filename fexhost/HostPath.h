// File paths as given on a command line: Windows paths, or Unix paths when running under
// Wine (the build and the tests pass those).
#pragma once

#include <string>

namespace fexhost {

// A path that starts with '/' is a Unix path: Wine's own conversion when present, else the
// drive Z: that Wine maps to the Unix root. Any other path is returned as it is.
std::wstring WindowsPath(const std::wstring& path);
std::wstring Widen(const std::string& utf8);
std::string Utf8(const std::wstring& text);

}  // namespace fexhost
