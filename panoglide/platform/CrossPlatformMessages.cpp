/*
 * Appends the optional code to a message and hands the result to exactly one box: the calling
 * thread's if set, else the shared one, else the platform's.
 */
#include "CrossPlatformMessages.h"

#include <cstdio>

namespace {
MessageBoxFunction g_box = nullptr;
// Null at the start of each thread: a new thread does not inherit its creator's box.
thread_local MessageBoxFunction t_box = nullptr;
void* g_topmostWindow = nullptr;
}  // namespace

void SetTopmostEditorWindow(void* window) { g_topmostWindow = window; }
void* TopmostEditorWindow() { return g_topmostWindow; }

MessageBoxFunction SetMessageBoxFunction(MessageBoxFunction box) {
    MessageBoxFunction previous = g_box;
    g_box = box;
    return previous;
}

MessageBoxFunction SetThreadMessageBoxFunction(MessageBoxFunction box) {
    MessageBoxFunction previous = t_box;
    t_box = box;
    return previous;
}

void ShowMessage(const char* text, long code) {
    std::string shown = text ? text : "";
    if (code != kNoMessageCode) {
        // Enough for a 64-bit long: 20 characters at most, 6 around them and the NUL make 27.
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, "  [ %ld ]", code);
        shown += suffix;
    }
    if (t_box) {
        t_box(shown);
    } else if (g_box) {
        g_box(shown);
    } else {
        PlatformMessageBox(shown);
    }
}
