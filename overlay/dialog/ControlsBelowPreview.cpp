/*
 * Moves a dialog's child windows down as one block when the highest of them would start too near
 * the preview, then makes the window taller by the same distance. One pass over the children finds
 * the smallest top, and a second shifts them all equally, so their layout relative to each other
 * is kept.
 */
#include "ControlsBelowPreview.h"

#include <algorithm>
#include <climits>

namespace overlay {

namespace {

RECT ClientRectOf(HWND dialog, HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

}  // namespace

int KeepControlsBelow(HWND dialog, int previewBottom) {
    int top = INT_MAX;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        top = std::min(top, static_cast<int>(ClientRectOf(dialog, c).top));
    if (top == INT_MAX) return 0;
    // With previewBottom 300 and the highest control at 290 the shift is 14; zero or less means
    // there is room already.
    const int shift = previewBottom + kControlGap - top;
    if (shift <= 0) return 0;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        const RECT r = ClientRectOf(dialog, c);
        SetWindowPos(c, nullptr, r.left, r.top + shift, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RECT window{};
    GetWindowRect(dialog, &window);
    // Half the growth goes upwards so the window stays centred, but not above the screen's
    // working area, where its caption could not be reached.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(dialog, MONITOR_DEFAULTTONEAREST), &monitor);
    const int y = std::max(static_cast<int>(window.top) - shift / 2, static_cast<int>(monitor.rcWork.top));
    // The min keeps a window that already starts above the working area from being pulled down.
    SetWindowPos(dialog, nullptr, window.left, std::min(y, static_cast<int>(window.top)), window.right - window.left,
                 window.bottom - window.top + shift, SWP_NOZORDER | SWP_NOACTIVATE);
    return shift;
}

}  // namespace overlay
