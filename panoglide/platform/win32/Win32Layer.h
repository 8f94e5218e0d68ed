// The window layer's handles as Win32 sees them, for the Win32 implementation and for tests
// that look at the windows through Win32 itself.
#pragma once

#include <windows.h>

// Win32's own macros of these names would rename the layer's operations.
#undef DrawText
#undef PeekMessage
#undef GetMessage
#undef DispatchMessage

#include "CrossPlatform.h"

static_assert(sizeof(Rect) == sizeof(RECT), "a layer Rect is a RECT");
static_assert(sizeof(SizeLimits) == sizeof(MINMAXINFO), "SizeLimits is a MINMAXINFO");

inline HWND ToHwnd(WindowHandle window) { return reinterpret_cast<HWND>(window); }
inline WindowHandle FromHwnd(HWND window) { return reinterpret_cast<WindowHandle>(window); }
inline HDC ToHdc(Surface surface) { return reinterpret_cast<HDC>(surface); }
inline Surface FromHdc(HDC dc) { return reinterpret_cast<Surface>(dc); }
inline HINSTANCE ToInstance(ModuleHandle module) { return static_cast<HINSTANCE>(module); }

// Window style for a combination of style flags.
DWORD WindowStyleFor(int styleFlags);
// One of the five fonts, or null.
HFONT PlatformFont(EditorFont which);
// The menu bar being built (null before CreateMenuBar).
HMENU MenuBar();
