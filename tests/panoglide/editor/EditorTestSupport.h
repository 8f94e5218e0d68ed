// Helpers of the editor layer's Windows tests: the started platform, a plain editor window,
// pixels read back from a window's surface, screenshots, and posted user input.
#pragma once

#include "Win32Layer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The layer's operations on windows the tests hold as Win32 handles.
inline Surface TakeWindowSurface(HWND window) { return TakeWindowSurface(FromHwnd(window)); }
inline void ReleaseWindowSurface(HWND window) { ReleaseWindowSurface(FromHwnd(window)); }
inline bool PostToWindow(HWND window, MessageId message, MessageWord wparam, MessageLong lparam) {
    return PostToWindow(FromHwnd(window), message, wparam, lparam);
}

namespace editor_test {

// Starts the platform layer on the test program (resources linked in) with its settings
// file in a scratch folder, and stops it again.
class PlatformSession {
public:
    PlatformSession();
    ~PlatformSession();
};

// A visible pop-up editor window of the given client size at (40, 40).
class TestWindow : public WindowObject {
public:
    TestWindow(int width, int height);
    ~TestWindow() override;
    // Fills the client area with one colour.
    void Clear(RgbColour colour);
};

// What a window's client area shows: 0x00RRGGBB, top row first.
struct Capture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[size_t(y) * width + x]; }
    bool operator==(const Capture& o) const { return width == o.width && height == o.height && pixels == o.pixels; }
};
Capture CaptureClient(HWND window);
inline Capture CaptureClient(WindowHandle window) { return CaptureClient(ToHwnd(window)); }
// The whole window: frame, caption and scroll bars too.
Capture CaptureWindow(HWND window);
inline Capture CaptureWindow(WindowHandle window) { return CaptureWindow(ToHwnd(window)); }
// 0x00RRGGBB of a colour value (red in the low byte).
inline uint32_t Rgb32(RgbColour c) { return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF); }
// Saves the capture as PNG under the build tree's screenshots folder; returns its path.
std::string SaveScreenshot(const Capture& capture, const std::string& name);

// Posted user input in client coordinates.
void PostMouse(HWND window, UINT message, int x, int y);
void PostClick(HWND window, int x, int y);  // down and up
void PostKey(HWND window, WPARAM key);      // key-down
inline void PostMouse(WindowHandle window, UINT message, int x, int y) { PostMouse(ToHwnd(window), message, x, y); }
inline void PostClick(WindowHandle window, int x, int y) { PostClick(ToHwnd(window), x, y); }
inline void PostKey(WindowHandle window, WPARAM key) { PostKey(ToHwnd(window), key); }
// Runs `action(window)` when a message `marker` for `window` is retrieved from the queue
// by any loop (the forms and the chooser do not dispatch), while alive.
class OnRetrieved {
public:
    OnRetrieved(HWND window, UINT marker, void (*action)(HWND));
    OnRetrieved(WindowHandle window, UINT marker, void (*action)(HWND)) : OnRetrieved(ToHwnd(window), marker, action) {}
    ~OnRetrieved();
    OnRetrieved(const OnRetrieved&) = delete;
    OnRetrieved& operator=(const OnRetrieved&) = delete;

private:
    HHOOK hook_ = nullptr;
};
// Dispatches what is waiting.
void Pump();

// The whole program's platform for the editor's window tests: settings in a fresh file in
// `folder` (made when missing), questions answered No, no beeps; `seams`, when given,
// sets the program's own answers afterwards.
class EditorEnvironment : public ::testing::Environment {
public:
    explicit EditorEnvironment(const char* folder, void (*seams)() = nullptr) : folder_(folder), seams_(seams) {}
    void SetUp() override;
    void TearDown() override;

private:
    const char* folder_;
    void (*seams_)();
};

// Writes a 24-bit BMP whose pixel (x, y), y counted from the top, has the colour
// colour(x, y) as 0x00RRGGBB.
void WriteBmp24(const std::string& path, int width, int height, const std::function<uint32_t(int, int)>& colour);
// The editor tests' usual picture: blue fading downward, green rightward, red stripes every
// 64 columns.
void WriteGradientBmp(const std::string& path, int width, int height);

}  // namespace editor_test
