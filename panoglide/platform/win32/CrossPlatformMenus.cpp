// The editor's menu bar: drop-down menus and items with their Ctrl-key texts.
#include <string>

#include "Win32Layer.h"

namespace {
// Builds a window's menu bar and changes its items later by command number. The calls depend on
// order through the shared handles: CreateMenuBar first, then AddMenu, whose new drop-down
// receives the AddItem calls until the next AddMenu.
HMENU gMenuBar = nullptr;
HMENU gCurrentMenu = nullptr;
HWND gMenuWindow = nullptr;

// Rewrites an item with its own text and the given state.
void RewriteItem(int command, UINT state) {
    if (!gMenuBar) return;
    char text[256] = {};
    // A length of 0 may also mean an item with empty text, so only a failed state query as well
    // shows that the command does not exist.
    if (GetMenuStringA(gMenuBar, static_cast<UINT>(command), text, sizeof text, MF_BYCOMMAND) <= 0 &&
        GetMenuState(gMenuBar, static_cast<UINT>(command), MF_BYCOMMAND) == static_cast<UINT>(-1))
        return;
    // The whole item is replaced, so state bits not passed here are cleared.
    ModifyMenuA(gMenuBar, static_cast<UINT>(command), MF_BYCOMMAND | MF_STRING | state, static_cast<UINT_PTR>(command),
                text);
}
}  // namespace

void CreateMenuBar(WindowObject* window) {
    gMenuBar = CreateMenu();
    gCurrentMenu = nullptr;
    gMenuWindow = window ? ToHwnd(window->Handle()) : nullptr;
    if (gMenuWindow) SetMenu(gMenuWindow, gMenuBar);
}

HMENU MenuBar() { return gMenuBar; }

void RedrawMenuBar(WindowObject* window) {
    if (window && window->Handle()) DrawMenuBar(ToHwnd(window->Handle()));
}

void AddMenu(const char* title, int flags) {
    if (!gMenuBar) return;
    gCurrentMenu = CreatePopupMenu();
    UINT state = MF_POPUP | MF_STRING;
    if (flags & 4) state |= MF_GRAYED | MF_DISABLED;
    const std::string shown = Win32MenuText(title);
    // With MF_POPUP, the id argument carries the drop-down's handle.
    AppendMenuA(gMenuBar, state, reinterpret_cast<UINT_PTR>(gCurrentMenu), shown.c_str());
    // Windows does not repaint an attached bar by itself when it changes.
    if (gMenuWindow) DrawMenuBar(gMenuWindow);
}

void AddItem(int command, const char* text, int flags) {
    if (!gCurrentMenu) return;
    if (command == -1) {
        AppendMenuA(gCurrentMenu, MF_SEPARATOR, 0, nullptr);
        return;
    }
    UINT state = MF_STRING;
    if (flags & 1) state |= MF_CHECKED;
    if (flags & 2) state |= MF_GRAYED;
    const std::string shown = Win32MenuText(text);
    AppendMenuA(gCurrentMenu, state, static_cast<UINT_PTR>(command), shown.c_str());
}

void CheckItem(int command, bool checked) { RewriteItem(command, checked ? MF_CHECKED : MF_UNCHECKED); }

void SetItemState(int command, int flags) {
    // The bits add up: 3 gives a checked, greyed item, and 0 a plain enabled one.
    UINT state = 0;
    if (flags & 1) state |= MF_CHECKED;
    if (flags & 2) state |= MF_GRAYED;
    if (flags & 4) state |= MF_DISABLED;
    RewriteItem(command, state);
}
