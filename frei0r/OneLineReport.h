// Problems said on standard error, one line each. A host may run several instances of a
// plug-in (MLT makes one per render thread) and calls every one for every frame, so each
// line is said once in the process: the set of lines already said is the one piece of state
// the plug-ins share across instances, and it is guarded for hosts that render on threads.
#pragma once

#include <string>

// Writes `line` and a newline to standard error unless the same line was said before in this
// process. After many different lines, new ones stay quiet too (a host that keeps changing a
// bad setting cannot fill its log or this set).
void SayOncePerProcess(const std::string& line);

// The same, for code that keeps its reporter beside its other state.
class OneLineReport {
public:
    void Say(const std::string& line) const { SayOncePerProcess(line); }
};
