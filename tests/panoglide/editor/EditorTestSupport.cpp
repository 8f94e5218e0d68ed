/*
 * Runs the platform layer for window tests, feeds it input and reads back what the windows show. A
 * test starts the platform through PlatformSession or EditorEnvironment, both of which set the
 * settings folder before StartPlatform. Posted input waits in the queue until Pump or another
 * message loop retrieves it. Window pixels are then copied into a Capture, which can be compared
 * or saved as PNG.
 */
#include "EditorTestSupport.h"

#include "PictureFixtures.h"

#include <gdiplus.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Settings.h"
#include "UserFeedback.h"

namespace editor_test {

namespace {

void TestWindowProcedure(WindowHandle window, MessageId message, MessageWord, MessageLong) {
    // Nothing to paint: the tests draw themselves; validating stops repeated paints.
    if (message == WM_PAINT) ValidateRect(ToHwnd(window), nullptr);
}

std::string BinaryDir() {
    const char* dir = std::getenv("NODERA_BINARY_DIR");
    return dir ? dir : ".";
}

// Wine reaches the Unix tree through drive Z:.
std::wstring WindowsPath(const std::string& unix) {
    // "/tmp/a.png" becomes "Z:\tmp\a.png", while a relative path gets no drive. Each byte is
    // widened by itself, so paths have to be ASCII.
    std::wstring out = unix.size() && unix[0] == '/' ? L"Z:" : L"";
    for (char c : unix) out += c == '/' ? L'\\' : wchar_t(c);
    return out;
}

// A hook procedure gets no context pointer, so the live OnRetrieved leaves its target here. There
// is one set of these, so a second object alive at the same time would replace the first one's
// target.
HWND gHookWindow = nullptr;
UINT gHookMarker = 0;
void (*gHookAction)(HWND) = nullptr;

LRESULT CALLBACK OnGetMessage(int code, WPARAM wparam, LPARAM lparam) {
    auto* msg = reinterpret_cast<MSG*>(lparam);
    // Requiring PM_REMOVE keeps a message that is first peeked at and then removed from running
    // the action twice.
    if (code == HC_ACTION && wparam == PM_REMOVE && msg->hwnd == gHookWindow && msg->message == gHookMarker &&
        gHookAction)
        gHookAction(msg->hwnd);
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

}  // namespace

PlatformSession::PlatformSession() {
    const std::string folder = BinaryDir() + "/tests/editor-settings";
    std::filesystem::create_directories(folder);
    SetSettingsFolder(folder.c_str());
    StartPlatform(GetModuleHandleW(nullptr), "PanoglideTest", 101);
}

PlatformSession::~PlatformSession() { StopPlatform(); }

TestWindow::TestWindow(int width, int height) {
    if (!Create(nullptr, kPopup, TestWindowProcedure)) return;
    Move(40, 40, 40 + width, 40 + height, false);
    Show(1);
    // Dispatches what creating and showing the window queued, so it does not arrive in the middle
    // of a test.
    Pump();
}

TestWindow::~TestWindow() { Destroy(); }

void TestWindow::Clear(RgbColour colour) {
    TakeWindowSurface(Handle());
    Rect r;
    if (GetClientRect(&r)) FillRect(colour, r);
    ReleaseWindowSurface(Handle());
}

namespace {

// What a device context shows in (0, 0)-(width, height).
Capture CaptureDc(HDC dc, int width, int height) {
    Capture c;
    c.width = width;
    c.height = height;
    // Without a context or an area the capture keeps its size but has no pixels, so At must not be
    // called on it.
    if (!dc || width <= 0 || height <= 0) return c;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = c.width;
    info.bmiHeader.biHeight = -c.height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, section);
    BitBlt(memory, 0, 0, c.width, c.height, dc, 0, 0, SRCCOPY);
    // GDI may batch the BitBlt; the flush completes it before the section's memory is read
    // directly.
    GdiFlush();
    const auto* p = static_cast<const uint32_t*>(bits);
    // Rows of 32-bit pixels need no padding, so the whole image is one run of width * height
    // values.
    c.pixels.assign(p, p + size_t(c.width) * c.height);
    // The fourth byte holds no colour; clearing it lets captures compare by colour alone.
    for (uint32_t& px : c.pixels) px &= 0xFFFFFF;
    // A bitmap cannot be deleted while selected into a device context, so the old one goes back
    // first.
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(section);
    return c;
}

}  // namespace

Capture CaptureClient(HWND window) {
    RECT r;
    ::GetClientRect(window, &r);
    HDC dc = GetDC(window);
    Capture c = CaptureDc(dc, r.right, r.bottom);
    ReleaseDC(window, dc);
    return c;
}

Capture CaptureWindow(HWND window) {
    RECT r;
    ::GetWindowRect(window, &r);
    HDC dc = GetWindowDC(window);
    // The rectangle is in screen coordinates, so the size is a difference; the window DC itself
    // starts at the frame's top-left corner.
    Capture c = CaptureDc(dc, r.right - r.left, r.bottom - r.top);
    ReleaseDC(window, dc);
    return c;
}

std::string SaveScreenshot(const Capture& capture, const std::string& name) {
    namespace gp = Gdiplus::DllExports;
    // The initialiser runs on the first call only, and GDI+ then stays started until the process
    // ends.
    static ULONG_PTR token = [] {
        ULONG_PTR t = 0;
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&t, &input, nullptr);
        return t;
    }();
    (void)token;
    const std::string dir = BinaryDir() + "/screenshots";
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/" + name + ".png";
    // The GDI+ bitmap uses this buffer without copying it, so the vector must outlive the bitmap.
    std::vector<uint32_t> argb(capture.pixels);
    for (uint32_t& p : argb) p |= 0xFF000000u;  // GDI leaves the alpha bytes 0
    static const CLSID png = {0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
    Gdiplus::GpBitmap* bitmap = nullptr;
    if (gp::GdipCreateBitmapFromScan0(capture.width, capture.height, capture.width * 4, PixelFormat32bppARGB,
                                      reinterpret_cast<BYTE*>(argb.data()), &bitmap) != Gdiplus::Ok)
        return std::string();
    const std::wstring wide = WindowsPath(path);
    const bool ok = gp::GdipSaveImageToFile(reinterpret_cast<Gdiplus::GpImage*>(bitmap), wide.c_str(), &png, nullptr) ==
                    Gdiplus::Ok;
    gp::GdipDisposeImage(reinterpret_cast<Gdiplus::GpImage*>(bitmap));
    return ok ? path : std::string();
}

void PostMouse(HWND window, UINT message, int x, int y) {
    // Down and move messages report the left button as held, so posted moves act as a drag; other
    // messages carry no button flag.
    PostMessageA(window, message, message == WM_LBUTTONDOWN || message == WM_MOUSEMOVE ? MK_LBUTTON : 0,
                 MAKELPARAM(x, y));
}

void PostClick(HWND window, int x, int y) {
    PostMouse(window, WM_LBUTTONDOWN, x, y);
    PostMouse(window, WM_LBUTTONUP, x, y);
}

// The last argument is a repeat count of 1. No key-up follows.
void PostKey(HWND window, WPARAM key) { PostMessageA(window, WM_KEYDOWN, key, 1); }

OnRetrieved::OnRetrieved(HWND window, UINT marker, void (*action)(HWND)) {
    gHookWindow = window;
    gHookMarker = marker;
    gHookAction = action;
    // The hook covers the calling thread only, so the object must be made on the thread that
    // retrieves the window's messages. The target is stored first, ready for the first call.
    hook_ = SetWindowsHookExA(WH_GETMESSAGE, OnGetMessage, nullptr, GetCurrentThreadId());
}

OnRetrieved::~OnRetrieved() {
    if (hook_) UnhookWindowsHookEx(hook_);
    gHookAction = nullptr;
}

void Pump() {
    MSG m;
    // Does not wait for messages, but also handles those that handlers post meanwhile, and ends
    // once the queue is empty.
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

void EditorEnvironment::SetUp() {
    std::filesystem::create_directories(folder_);
    SetSettingsFolder(folder_);
    // Removes the file an earlier run may have left, before the platform starts, so each run
    // begins without stored settings.
    std::remove(SettingsFilePath());
    StartPlatform(GetModuleHandleA(nullptr), "Panoglide", 101);
    // Answers in code, so no test stops at a modal question.
    PlatformDialogSeams().question = [](const char*, const char*, UINT) { return IDNO; };
    SetBeepFunction([] {});
    if (seams_) seams_();
}

void EditorEnvironment::TearDown() { StopPlatform(); }

void WriteBmp24(const std::string& path, int width, int height, const std::function<uint32_t(int, int)>& colour) {
    BmpSpec spec;
    spec.width = width;
    spec.height = height;
    spec.colour = colour;
    WriteFileBytes(path, MakeBmp(spec));
}

void WriteGradientBmp(const std::string& path, int w, int h) {
    WriteBmp24(path, w, h, [w, h](int x, int y) {
        // With h = 120, blue runs from 252 in the top row to 0 in the bottom one. Red is 230 in
        // columns 0-15, 64-79 and so on, and 90 in between.
        const uint32_t blue = 255 * (h - 1 - y) / h, green = 255 * x / w, red = (x / 16) % 4 == 0 ? 230 : 90;
        return red << 16 | green << 8 | blue;
    });
}

}  // namespace editor_test
