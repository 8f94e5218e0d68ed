/*
 * Computes positions and texts from plain numbers and strings, without drawing or keeping state.
 * The menu texts build on each other: the Win32 form escapes what the general form returns.
 */
#include "EditorGeometry.h"

#include <cstring>

// y grows downwards, so the upward tip lies at y - size.
void TriangleCorners(int x, int y, int size, int direction, Point corners[3]) {
    switch (direction) {
        case 0:
            corners[0] = {x - size, y + size};
            corners[1] = {x, y - size};
            corners[2] = {x + size, y + size};
            break;
        case 90:
            corners[0] = {x - size, y - size};
            corners[1] = {x + size, y};
            corners[2] = {x - size, y + size};
            break;
        case 180:
            corners[0] = {x + size, y - size};
            corners[1] = {x, y + size};
            corners[2] = {x - size, y - size};
            break;
        default:
            corners[0] = {x + size, y + size};
            corners[1] = {x - size, y};
            corners[2] = {x + size, y - size};
            break;
    }
}

long SliderNumber(int value, int maximum) {
    // The scale is a percentage of the maximum; below 100 the top value would read one
    // past the last usable number, so it stops at maximum - 1.
    long shown = static_cast<long>(maximum * value * 0.01);
    const long top = maximum < 100 ? maximum - 1 : maximum;
    return shown > top ? top : shown;
}

// The 4 matches the inset of the slider's bar. For left 0 and right 111, w is 103, so values 0, 50
// and 100 give 5, 55 and 105.
int SliderMarkX(const Rect& rect, int value) {
    const int w = (rect.right - 4) - (rect.left + 4);
    return rect.left + 4 + value * (w - 3) / 100 + 1;
}

// Splits at the first slash and uses one character after it; "Open/" shows just "Open", and null
// gives an empty text.
std::string MenuItemText(const char* text) {
    if (!text) return std::string();
    const char* slash = std::strchr(text, '/');
    if (!slash) return text;
    std::string shown(text, slash);
    if (slash[1] != '\0') {
        shown += "\tCtrl+";
        shown += slash[1];
    }
    return shown;
}

std::string Win32MenuText(const char* text) {
    std::string doubled;
    // Doubling comes after the shortcut is expanded, so an "&" used as the key is doubled too.
    for (const char c : MenuItemText(text)) {
        doubled += c;
        if (c == '&') doubled += '&';
    }
    return doubled;
}
