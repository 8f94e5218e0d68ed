// An instance's one line on standard error: its first problem is said, later ones stay quiet,
// so a bad setting does not print a line per frame.
#pragma once

#include <cstdio>
#include <string>

class OneLineReport {
public:
    void Say(const std::string& line) {
        if (said_) return;
        said_ = true;
        std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
    }

private:
    bool said_ = false;
};
