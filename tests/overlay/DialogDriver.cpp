/*
 * Plays a user against a dialog on the test's own thread. A window hook catches the dialog as it
 * is created, a timer then runs the script inside the modal loop, and the script calls the input
 * and query helpers. Helpers that post input empty the queue themselves, so its effects are in
 * place when they return. The hook, the timer and the seam replacements find their object through
 * one global each, so one script and one set of fakes work at a time, and both must exist before
 * the dialog opens.
 */
#include "DialogDriver.h"

#include <commctrl.h>
#include <gdiplus.h>

#include <cstdlib>
#include <stdexcept>

#include "DialogSeams.h"
#include "HostPath.h"

namespace dialog_test {

namespace gp = Gdiplus::DllExports;

namespace {

ModalScript* g_script = nullptr;
// CloseWith sets this and OnTimer reads it once the script returns, so a dialog the script has
// closed is not cancelled a second time.
bool g_closed = false;

// Keeps GDI+ running for the test's own drawing and encoding.
struct GdiPlus {
    ULONG_PTR token = 0;
    GdiPlus() {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&token, &input, nullptr);
    }
    ~GdiPlus() { Gdiplus::GdiplusShutdown(token); }
};
void EnsureGdiPlus() { static GdiPlus session; }

// Goes by the last four characters in either case, so "A.PNG" gets the PNG encoder. A shorter path
// or another ending returns false and leaves `out` unset.
bool EncoderFor(const std::wstring& path, CLSID& out) {
    // The standard PNG and BMP encoders.
    static const CLSID png = {0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
    static const CLSID bmp = {0x557CF400, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
    const std::wstring ext = path.size() >= 4 ? path.substr(path.size() - 4) : L"";
    if (_wcsicmp(ext.c_str(), L".png") == 0)
        out = png;
    else if (_wcsicmp(ext.c_str(), L".bmp") == 0)
        out = bmp;
    else
        return false;
    return true;
}

// Saves 32-bit pixels (0xAARRGGBB, top row first) through GDI+.
bool SavePixels(const std::wstring& path, int w, int h, std::vector<uint32_t>& argb) {
    EnsureGdiPlus();
    CLSID encoder;
    if (!EncoderFor(path, encoder)) return false;
    Gdiplus::GpBitmap* bitmap = nullptr;
    // The bitmap works on the caller's pixels without copying them, so `argb` has to stay alive
    // and unresized until the bitmap is disposed of.
    if (gp::GdipCreateBitmapFromScan0(w, h, w * 4, PixelFormat32bppARGB, reinterpret_cast<BYTE*>(argb.data()),
                                      &bitmap) != Gdiplus::Ok)
        return false;
    const bool ok = gp::GdipSaveImageToFile(reinterpret_cast<Gdiplus::GpImage*>(bitmap), path.c_str(), &encoder,
                                            nullptr) == Gdiplus::Ok;
    gp::GdipDisposeImage(reinterpret_cast<Gdiplus::GpImage*>(bitmap));
    return ok;
}

FakeSeams* g_fakes = nullptr;

}  // namespace

ModalScript::ModalScript(std::function<void(HWND)> script) : script_(std::move(script)) {
    g_script = this;
    g_closed = false;
    // The hook covers the calling thread only, so the dialog has to be opened on the thread that
    // made this object.
    hook_ = SetWindowsHookExW(WH_CBT, OnCbt, nullptr, GetCurrentThreadId());
}

ModalScript::~ModalScript() {
    if (hook_) UnhookWindowsHookEx(hook_);
    g_script = nullptr;
}

LRESULT CALLBACK ModalScript::OnCbt(int code, WPARAM wParam, LPARAM lParam) {
    ModalScript* s = g_script;
    // The first dialog is kept: once dialog_ is set, message boxes and further dialogs the script
    // opens pass by unnoticed.
    if (s && code == HCBT_CREATEWND && !s->dialog_) {
        HWND w = reinterpret_cast<HWND>(wParam);
        wchar_t cls[32] = {};
        GetClassNameW(w, cls, 32);
        const auto* create = reinterpret_cast<CBT_CREATEWNDW*>(lParam);
        // "#32770" is the system's window class for dialogs; the style test leaves out child
        // dialogs. The window has no controls yet at this point, so the script has to wait for the
        // timer.
        if (wcscmp(cls, L"#32770") == 0 && !(create->lpcs->style & WS_CHILD)) {
            s->dialog_ = w;
            SetTimer(nullptr, 0, 1, OnTimer);  // first delivered by the dialog's own loop
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void CALLBACK ModalScript::OnTimer(HWND, UINT, UINT_PTR id, DWORD) {
    // A timer repeats until killed, and the script may pump messages itself, which would deliver
    // it again in the middle of the run. Killing it and setting ran_ first keep the script to one
    // run.
    KillTimer(nullptr, id);
    ModalScript* s = g_script;
    if (!s || s->ran_) return;
    s->ran_ = true;
    // The dialog manager shows a modal dialog when its queue first runs empty, which the
    // timer's message prevented; a user sees it before acting.
    if (!IsWindowVisible(s->dialog_)) {
        ShowWindow(s->dialog_, SW_SHOWNORMAL);
        UpdateWindow(s->dialog_);
    }
    s->script_(s->dialog_);
    // Without this the modal loop would go on waiting for input and the test would hang. Posting
    // lets this procedure return before the dialog handles the cancel.
    if (!g_closed) PostMessageW(s->dialog_, WM_COMMAND, IDCANCEL, 0);
}

void Click(HWND dialog, int id) { SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

void CloseWith(HWND dialog, int id) {
    g_closed = true;
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

void Key(HWND dialog, int id, UINT virtualKey) {
    HWND control = GetDlgItem(dialog, id);
    SetFocus(control);
    // The message's lParam holds the repeat count 1 in its low word and the scan code from bit 16;
    // the release also sets bits 30 and 31, for a key that was down and is going up. With scan
    // code 0x4B the press carries 0x004B0001 and the release 0xC04B0001.
    const UINT scan = MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
    PostMessageW(control, WM_KEYDOWN, virtualKey, 1 | (scan << 16));
    PostMessageW(control, WM_KEYUP, virtualKey, 1 | (scan << 16) | 0xC0000000u);
    MSG msg;
    // IsDialogMessageW gets each message first, as in a modal loop, so that keys such as Tab act
    // as dialog keys. What it has handled must not be dispatched again.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (IsDialogMessageW(dialog, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void Scroll(HWND dialog, int sliderId, int code, int position) {
    HWND bar = GetDlgItem(dialog, sliderId);
    // A key makes the track bar move and notify the dialog itself, so those cases return. The
    // thumb codes need both steps by hand: TBM_SETPOS moves the thumb silently, and the WM_HSCROLL
    // below reports it.
    switch (code) {
        case TB_LINEUP: Key(dialog, sliderId, VK_LEFT); return;
        case TB_LINEDOWN: Key(dialog, sliderId, VK_RIGHT); return;
        case TB_PAGEUP: Key(dialog, sliderId, VK_PRIOR); return;
        case TB_PAGEDOWN: Key(dialog, sliderId, VK_NEXT); return;
        case TB_TOP: Key(dialog, sliderId, VK_HOME); return;
        case TB_BOTTOM: Key(dialog, sliderId, VK_END); return;
        case TB_THUMBTRACK:
        case TB_THUMBPOSITION: SendMessageW(bar, TBM_SETPOS, TRUE, position); break;
        default: break;
    }
    SendMessageW(dialog, WM_HSCROLL, MAKEWPARAM(code, position), reinterpret_cast<LPARAM>(bar));
}

int SliderPosition(HWND dialog, int sliderId) {
    return static_cast<int>(SendDlgItemMessageW(dialog, sliderId, TBM_GETPOS, 0, 0));
}

void Mouse(HWND dialog, UINT message, POINT p, WPARAM keys) {
    // Preview pixel (0, 0) is client point (10, 10), so (100, 50) is sent as (110, 60). The
    // message goes to the dialog whatever control lies there.
    SendMessageW(dialog, message, keys, MAKELPARAM(p.x + 10, p.y + 10));
}

void PostMouse(HWND dialog, UINT message, POINT p, WPARAM keys) {
    PostMessageW(dialog, message, keys, MAKELPARAM(p.x + 10, p.y + 10));
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void UserMouse(HWND dialog, UINT message, POINT p, WPARAM keys) {
    POINT at{p.x + 10, p.y + 10};
    HWND target = GetCapture();
    if (!target) {
        // Over bare dialog ground this returns the dialog itself; null means the point is outside
        // the dialog, which then gets the message anyway.
        target = ChildWindowFromPointEx(dialog, at, CWP_SKIPINVISIBLE | CWP_SKIPDISABLED | CWP_SKIPTRANSPARENT);
        if (!target) target = dialog;
    }
    MapWindowPoints(dialog, target, &at, 1);
    PostMessageW(target, message, keys, MAKELPARAM(at.x, at.y));
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

RECT ControlRect(HWND dialog, int id) {
    RECT r{};
    GetWindowRect(GetDlgItem(dialog, id), &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

void Drag(HWND dialog, POINT from, POINT to) {
    Mouse(dialog, WM_LBUTTONDOWN, from, MK_LBUTTON);
    Mouse(dialog, WM_MOUSEMOVE, {(from.x + to.x) / 2, (from.y + to.y) / 2}, MK_LBUTTON);
    Mouse(dialog, WM_MOUSEMOVE, to, MK_LBUTTON);
    Mouse(dialog, WM_LBUTTONUP, to, 0);
}

void Pump(DWORD ms) {
    const DWORD end = GetTickCount() + ms;
    // The signed difference stays right when the tick count wraps: started at 0xFFFFFFF0 for 32
    // ms, `end` is 0x10 and the difference is still 32, where comparing the two directly would
    // stop at once.
    while (static_cast<LONG>(end - GetTickCount()) > 0) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(5);
    }
}

std::wstring ControlText(HWND dialog, int id) {
    wchar_t text[256] = {};
    GetDlgItemTextW(dialog, id, text, 256);
    return text;
}

bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }
bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

// Bounds are those of the whole capture, so a slightly negative coordinate can read the frame or
// caption. Beyond them the answer is 0xFFFFFFFF, which no pixel equals because colours are cut to
// 24 bits.
uint32_t Capture::ClientPixel(int x, int y) const {
    const int cx = clientX + x, cy = clientY + y;
    if (cx < 0 || cy < 0 || cx >= width || cy >= height) return 0xFFFFFFFFu;
    return pixels[static_cast<size_t>(cy) * width + cx] & 0xFFFFFF;
}

Capture CaptureDialog(HWND dialog) {
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Capture c;
    RECT window{}, client{};
    GetWindowRect(dialog, &window);
    GetClientRect(dialog, &client);
    POINT origin{0, 0};
    ClientToScreen(dialog, &origin);
    c.width = window.right - window.left;
    c.height = window.bottom - window.top;
    c.clientX = origin.x - window.left;
    c.clientY = origin.y - window.top;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = c.width;
    // A negative height makes the bitmap top-down, which ClientPixel and SavePixels both count on.
    info.bmiHeader.biHeight = -c.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC source = GetWindowDC(dialog);
    HDC memory = CreateCompatibleDC(source);
    HBITMAP section = CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, section);
    BitBlt(memory, 0, 0, c.width, c.height, source, 0, 0, SRCCOPY);
    // The client area again from its own DC: it has the child controls for certain.
    HDC clientDc = GetDC(dialog);
    BitBlt(memory, c.clientX, c.clientY, client.right, client.bottom, clientDc, 0, 0, SRCCOPY);
    ReleaseDC(dialog, clientDc);
    // GDI may batch drawing calls, so they have to be finished before the bitmap's memory is read
    // directly.
    GdiFlush();
    const uint32_t* p = static_cast<const uint32_t*>(bits);
    // Rows of 32-bit pixels have no padding, so the image is one run of width * height values. It
    // is copied because the memory goes with the section.
    c.pixels.assign(p, p + static_cast<size_t>(c.width) * c.height);
    SelectObject(memory, old);
    DeleteObject(section);
    DeleteDC(memory);
    ReleaseDC(dialog, source);
    return c;
}

std::wstring SaveScreenshot(const Capture& capture, const std::string& name) {
    const char* binary = std::getenv("NODERA_BINARY_DIR");
    const std::wstring dir = fexhost::WindowsPath(fexhost::Widen(std::string(binary ? binary : ".") + "/screenshots"));
    // Makes just the last level, so the folder above has to exist. The call fails when the folder
    // is already there, which does not matter here.
    CreateDirectoryW(dir.c_str(), nullptr);
    const std::wstring path = dir + L"\\" + fexhost::Widen(name) + L".png";
    std::vector<uint32_t> argb(capture.pixels);
    for (uint32_t& p : argb) p |= 0xFF000000u;  // GDI leaves the alpha bytes 0
    SavePixels(path, capture.width, capture.height, argb);
    return path;
}

namespace {

INT_PTR CALLBACK InertDialog(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

std::string Narrow(const std::wstring& w) {
    std::string out;
    for (wchar_t c : w) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

struct Control {
    HWND window;
    int id;
    RECT rect;  // in the dialog's client coordinates
    std::wstring text, cls;
    bool bearsText() const { return cls == L"Static" || cls == L"Button"; }
    std::string name() const { return std::to_string(id) + " \"" + Narrow(text) + "\""; }
};

// The room a control leaves its text: a check box's box and gap, a push button's frame.
int TextRoom(const Control& c) {
    RECT client{};
    GetClientRect(c.window, &client);
    if (c.cls != L"Button") return client.right;
    const LONG style = GetWindowLongW(c.window, GWL_STYLE);
    const LONG type = style & BS_TYPEMASK;
    const bool push = type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || (style & BS_PUSHLIKE);
    // With an edge of 2 pixels, 2 * (2 + 4) = 12 go to the two sides, so a button 75 pixels wide
    // has room for 63.
    if (push) return client.right - 2 * (GetSystemMetrics(SM_CXEDGE) + 4);  // frame, focus rectangle, air
    return client.right - (GetSystemMetrics(SM_CXMENUCHECK) + 4);
}

int TextWidth(const Control& c) {
    HDC dc = GetDC(c.window);
    // A fresh DC has the system font, which would give wrong widths for other fonts. A control
    // using the system font answers null; then nothing is selected and the default is right.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(c.window, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, c.text.c_str(), static_cast<int>(c.text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(c.window, dc);
    return size.cx;
}

}  // namespace

std::vector<std::string> LayoutFaults(int templateId, int slack) {
    // Runs once per process. A template holding a track bar cannot be created until that class is
    // registered.
    static const bool classes = [] {
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
        return InitCommonControlsEx(&icc) != FALSE;
    }();
    (void)classes;
    HWND dialog = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId), nullptr, InertDialog, 0);
    if (!dialog) return {"template " + std::to_string(templateId) + " does not make a dialog"};
    std::vector<std::string> faults = LayoutFaults(dialog, slack);
    DestroyWindow(dialog);
    for (std::string& f : faults) f = "template " + std::to_string(templateId) + ": " + f;
    return faults;
}

std::vector<std::string> LayoutFaults(HWND dialog, int slack) {
    std::vector<std::string> faults;
    RECT client{};
    GetClientRect(dialog, &client);

    std::vector<Control> controls;
    for (HWND w = GetWindow(dialog, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        Control c{w, GetDlgCtrlID(w), {}, {}, {}};
        GetWindowRect(w, &c.rect);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&c.rect), 2);
        wchar_t buffer[256] = {};
        GetWindowTextW(w, buffer, 256);
        c.text = buffer;
        GetClassNameW(w, buffer, 256);
        c.cls = buffer;
        controls.push_back(c);
    }
    for (size_t i = 0; i < controls.size(); ++i) {
        const Control& c = controls[i];
        if (c.bearsText() && !c.text.empty()) {
            const int width = TextWidth(c), room = TextRoom(c);
            if (width > room + slack)
                faults.push_back(c.name() + ": text " + std::to_string(width) + " px, room " + std::to_string(room));
        }
        RECT inside{};
        // The part inside the client area equals the control's rectangle only when nothing sticks
        // out: a control from 10 to 110 in a client width of 100 is cut to 10 to 100.
        IntersectRect(&inside, &c.rect, &client);
        if (!EqualRect(&inside, &c.rect)) faults.push_back(c.name() + ": outside the client area");
        // Starting at i + 1 reports each pair once. Controls that merely touch do not overlap,
        // since right and bottom edges are exclusive.
        for (size_t j = i + 1; j < controls.size(); ++j) {
            RECT common{};
            if (c.bearsText() && controls[j].bearsText() && IntersectRect(&common, &c.rect, &controls[j].rect))
                faults.push_back(c.name() + " overlaps " + controls[j].name());
        }
    }
    return faults;
}

FakeSeams::FakeSeams() {
    g_fakes = this;
    overlay::DialogSeams& s = overlay::Seams();
    s.openFile = [](HWND, const wchar_t* filter, std::wstring& path) {
        // The filter is pairs of NUL-terminated texts ending with an empty one.
        std::wstring all;
        // "PNG\0*.png\0\0" is recorded as "PNG|*.png|".
        for (const wchar_t* p = filter; *p; p += wcslen(p) + 1) all += std::wstring(p) + L"|";
        g_fakes->filters.push_back(all);
        if (g_fakes->filesToChoose.empty()) return false;
        path = g_fakes->filesToChoose.front();
        g_fakes->filesToChoose.erase(g_fakes->filesToChoose.begin());
        return !path.empty();  // an empty answer is the user cancelling
    };
    s.messageBox = [](HWND, const wchar_t* text, const wchar_t* caption, UINT type) {
        g_fakes->messages.push_back({text, caption, type});
        return IDOK;
    };
    s.showHelp = [](const std::wstring& file) { g_fakes->helpFiles.push_back(file); };
    s.openWebPage = [](const wchar_t* address) { g_fakes->webPages.push_back(address); };
}

FakeSeams::~FakeSeams() {
    // The seams go back first, because the replacements use g_fakes without testing it.
    overlay::Seams() = overlay::SystemSeams();
    g_fakes = nullptr;
}

std::wstring ScratchDir() {
    const char* binary = std::getenv("NODERA_BINARY_DIR");
    const std::wstring dir =
        fexhost::WindowsPath(fexhost::Widen(std::string(binary ? binary : ".") + "/tests/dialog-scratch"));
    CreateDirectoryW(dir.c_str(), nullptr);
    return dir;
}

std::wstring TestPath(const std::string& path) { return fexhost::WindowsPath(fexhost::Widen(path)); }

std::wstring WritePicture(const std::wstring& path, int w, int h, uint32_t argb) {
    const bool png = path.size() >= 4 && _wcsicmp(path.c_str() + path.size() - 4, L".png") == 0;
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h, png ? 0x00000000u : 0xFF000000u);
    // For 100 x 80 pixels the radius is 36; the colour fills out to the root of 0.8 times that,
    // about 32.2, and the rim takes the rest.
    const double cx = w / 2.0, cy = h / 2.0, r = (w < h ? w : h) * 0.45;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy, d2 = dx * dx + dy * dy;
            if (d2 <= r * r * 0.8)
                pixels[static_cast<size_t>(y) * w + x] = argb;
            else if (d2 <= r * r)
                pixels[static_cast<size_t>(y) * w + x] = 0xFFFFFFFFu;
        }
    if (!SavePixels(path, w, h, pixels)) throw std::runtime_error("cannot write a test picture");
    return path;
}

void SetHostFolder(const wchar_t* folder) {
    const wchar_t* key = L"Software\\Pinnacle Systems\\Studio 9";
    if (!folder) {
        HKEY k = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key, 0, KEY_SET_VALUE, &k) == ERROR_SUCCESS) {
            RegDeleteValueW(k, L"Main path");
            RegCloseKey(k);
        }
        return;
    }
    HKEY k = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, key, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &k, nullptr) != ERROR_SUCCESS)
        return;
    // The size is in bytes and includes the ending NUL: four characters take (4 + 1) * 2 = 10. The
    // setting is machine-wide and outlasts the process until a call with null removes it.
    RegSetValueExW(k, L"Main path", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder),
                   static_cast<DWORD>((wcslen(folder) + 1) * sizeof(wchar_t)));
    RegCloseKey(k);
}

}  // namespace dialog_test
