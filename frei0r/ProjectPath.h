// A file parameter under a second name that MLT's project files know.
//
// MLT's XML writer stores every path under the project's folder relative to it (the project's
// root="..."), but its reader makes a path whole again only for properties of a few names:
// "resource" for producers, filters and transitions, "filename" for filters, among others.
// A file under the parameter's own name ("picture", "clip", "show", "record") saved by
// Kdenlive or Shotcut would then be looked for in the working folder of whoever opens or
// renders the project. So each file parameter has a second name from MLT's list, the one the
// Kdenlive and Shotcut descriptions use; a path given there wins over the own name's.
#pragma once

#include <string>

// The path to use: the second name's when it holds one, else the own name's. Empty and "0"
// are no path (a host without a description fills every text parameter with "0").
inline std::string ProjectPathToUse(const std::string& own, const std::string& second) {
    return second.empty() || second == "0" ? own : second;
}
