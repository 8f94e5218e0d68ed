// Plain geometry and text rules of the editor's drawing layer, free of any window system so
// they can be checked on their own: rectangles and points, triangle corners, the slider's
// marker and number, and menu item texts.
#pragma once

#include <string>

// Left, top, right, bottom; the right and bottom edges are outside for fills and line ends.
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

struct Point {
    int x = 0, y = 0;
};

// Corners of Triangle(x, y, size, direction): 0 up, 90 right, 180 down, anything else left.
void TriangleCorners(int x, int y, int size, int direction, Point corners[3]);

// The number a slider shows for value 0..100 of `maximum`: truncated, at most maximum, and
// at most maximum - 1 when the maximum is below 100.
long SliderNumber(int value, int maximum);
// Centre x of the slider's value marker for the slider's rectangle.
int SliderMarkX(const Rect& rect, int value);

// What a menu shows for an item text: "Save Show/S" -> "Save Show\tCtrl+S"; a text without
// "/" unchanged.
std::string MenuItemText(const char* text);
// The same text as Win32 menus take it: a single "&" there marks the next character as the
// mnemonic and is not shown, so every "&" of the text is doubled to show as itself.
std::string Win32MenuText(const char* text);
