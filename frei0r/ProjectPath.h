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

// The path to use: the second name's when it holds one, else the own name's. Empty, "0" (a
// host without a description fills every text parameter with it) and MLT's stand-ins in
// angle brackets (every producer's "resource" is "<producer>" until something is named
// there) are no path.
inline std::string ProjectPathToUse(const std::string& own, const std::string& second) {
    const bool standIn = second.size() >= 2 && second.front() == '<' && second.back() == '>';
    return second.empty() || second == "0" || standIn ? own : second;
}
