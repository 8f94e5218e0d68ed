// The editor's own windows, in creation order.
#include <algorithm>

#include "SystemSteps.h"

namespace {

WindowHandle gWindows[kWindowListSize] = {};
int gWindowCount = 0;

}  // namespace

void ClearWindowList() { gWindowCount = 0; }

WindowHandle WindowListEntry(int index) { return index >= 0 && index < gWindowCount ? gWindows[index] : nullptr; }

void AddToWindowList(WindowHandle window) {
    if (gWindowCount < kWindowListSize) gWindows[gWindowCount++] = window;
}

void RemoveFromWindowList(WindowHandle window) {
    WindowHandle* end = gWindows + gWindowCount;
    WindowHandle* at = std::find(gWindows, end, window);
    if (at == end) return;
    std::copy(at + 1, end, at);
    --gWindowCount;
}

// No window is never one of the editor's: a thread message is not theirs.
bool IsInWindowList(WindowHandle window) {
    return window && std::find(gWindows, gWindows + gWindowCount, window) != gWindows + gWindowCount;
}

int WindowListCount() { return gWindowCount; }
