// Panoglide.fex's custom user interface through the host stand-in: the editor opens over
// the effect's record, and a second thread plays the user with posted messages. Applying
// writes the edited show into the record; discarding leaves it as it was.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Effect.h"
#include "HostPath.h"
#include "HostServices.h"

using namespace fexhost;

namespace {

using Bytes = std::vector<uint8_t>;

// The count sits after the 8 header bytes and the FileRef of 2 + 4 + 256 bytes, so a change to the
// field order in TwoKeyRecord moves it.
constexpr int kKeyCountOffset = 270;  // header 8, picture item's FileRef 262

std::wstring Scratch(const char* name) {
    const std::wstring dir = WindowsPath(Widen(SCRATCH));
    CreateDirectoryW(dir.c_str(), nullptr);
    return dir + L"\\" + Widen(name);
}

void WriteGreyBmp(const std::wstring& path, int w, int h) {
    // BMP rows are padded to a multiple of four bytes: the 80-pixel picture of the test needs 240
    // and no padding, while 81 pixels would need 243 and get 244.
    const int stride = (w * 3 + 3) & ~3;
    // Everything is first filled with the grey level, then the 54 header bytes are cleared, so
    // header fields not set below are zero.
    Bytes f(54 + stride * h, 0x70);
    std::memset(f.data(), 0, 54);
    auto put32 = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i) f[at + i] = (v >> (8 * i)) & 255;
    };
    f[0] = 'B', f[1] = 'M';
    // The positive height makes the rows run bottom-up, and the pixels start at byte 54, right
    // after the two headers of 14 and 40 bytes.
    put32(2, static_cast<uint32_t>(f.size())), put32(10, 54), put32(14, 40), put32(18, w), put32(22, h);
    f[26] = 1, f[28] = 24;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, f.data(), static_cast<DWORD>(f.size()), &written, nullptr);
    CloseHandle(file);
}

// A show record with one picture and two keys (at 0 and 25), padded to 4096 bytes.
Bytes TwoKeyRecord(const std::string& picture) {
    Bytes r;
    auto put = [&](const void* p, size_t n) {
        r.insert(r.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
    };
    auto i16 = [&](int16_t v) { put(&v, 2); };
    auto i32 = [&](int32_t v) { put(&v, 4); };
    auto f32 = [&](float v) { put(&v, 4); };
    // The second value is the change tag at byte 2 that the test compares after applying; the zero
    // at byte 4 holds the place of the length, which is filled in at the end.
    i16(0x1234), i16(77), i32(0), i16(0), i32(0);
    char path[256] = {};
    std::strncpy(path, picture.c_str(), 255);
    put(path, 256);
    i32(2);
    for (int i = 0; i < 2; ++i) {
        // Each key takes 56 bytes: twelve floats, the time and two 16-bit values.
        f32(40), f32(i == 0 ? 110.0f : 0.0f), f32(30), f32(60 + 10 * i), f32(45), f32(0), f32(0), f32(0);
        f32(1000.0f), f32(0), f32(0), f32(i == 0 ? 30.0f : 0.0f);
        i32(25 * i), i16(0), i16(0);
    }
    i32(0), i32(0), i32(0), i16(0), i16(0x3232), i32(0);
    // The length is taken before the padding: 274 bytes up to the keys, 112 of keys and 20 of
    // trailer give 406.
    const int32_t length = static_cast<int32_t>(r.size());
    std::memcpy(&r[4], &length, 4);
    r.resize(4096, 0);
    return r;
}

int32_t KeyCount(const Bytes& record) {
    int32_t n = 0;
    // Offset 270 is not a multiple of four, so the count is copied out rather than read through an
    // int32_t pointer.
    std::memcpy(&n, &record[kKeyCountOffset], 4);
    return n;
}

// The editor's main window of this process (other test programs may have one open too).
BOOL CALLBACK FindOwnEditor(HWND w, LPARAM found) {
    DWORD process = 0;
    GetWindowThreadProcessId(w, &process);
    char title[64] = {};
    GetWindowTextA(w, title, sizeof title);
    // TRUE lets the enumeration go on to the next window; the first match ends it.
    if (process != GetCurrentProcessId() || std::strcmp(title, "Tarnwick Panoglide") != 0) return TRUE;
    *reinterpret_cast<HWND*>(found) = w;
    return FALSE;
}

// Null while no window matches, which the polling in User relies on.
HWND OwnEditorWindow() {
    HWND found = nullptr;
    EnumWindows(FindOwnEditor, reinterpret_cast<LPARAM>(&found));
    return found;
}

// Plays the user: waits for the maximised editor, then posts what `act` posts. An editor
// still open ten seconds later is told to discard, so that a fault fails the test instead
// of hanging it.
std::thread User(std::function<void(HWND, const RECT&)> act) {
    // The thread keeps its own copy of `act`, since the parameter is gone once User returns.
    return std::thread([act] {
        HWND window = nullptr;
        for (int i = 0; i < 1000 && !(window && IsZoomed(window)); ++i) {
            Sleep(10);
            window = OwnEditorWindow();
        }
        // With no window after about ten seconds there is nothing to post to, and the thread just
        // ends.
        if (!window) return;
        Sleep(100);
        RECT client;
        GetClientRect(window, &client);
        act(window, client);
        for (int i = 0; i < 1000 && IsWindow(window); ++i) Sleep(10);
        // The same command as the discarding way out, so a way that should have applied then fails
        // its checks.
        if (IsWindow(window)) PostMessageA(window, WM_COMMAND, 2002, 0);
    });
}

struct Editor {
    std::shared_ptr<Module> module;
    // Declared after the module so that it is destroyed first, while this struct still holds the
    // module.
    std::unique_ptr<Effect> effect;
    Editor() {
        std::string error;
        // A constructor cannot use the ASSERT macros, so a failed load is thrown and fails the
        // test.
        if (!LoadReadyEffect(PANOGLIDE_MODULE, module, effect, error)) throw std::runtime_error(error);
    }
    BOOL Open(std::function<void(HWND, const RECT&)> act) {
        auto position = MakeHost<HostPosition>();
        position->rateNumerator = 25;
        position->rateDenominator = 1;
        effect->parameters->duration = FramesDuration(60, 25, 1);
        auto services = MakeHost<HostServices>();
        auto callback = MakeHost<HostCustomUICallback>();
        // The user must be running before ShowCustomUI, which occupies this thread until the
        // editor closes.
        std::thread user = User(std::move(act));
        const BOOL result = effect->ShowCustomUI(*position, *services, *callback);
        // Joining also keeps alive whatever `act` captured by reference until the thread has
        // finished with it.
        user.join();
        return result;
    }
};

TEST(PanoglideEditor, EachWayOutAppliesOrDiscardsTheEdit) {
    const std::wstring picture = Scratch("grey.bmp");
    WriteGreyBmp(picture, 80, 60);
    const Bytes original = TwoKeyRecord(std::string(picture.begin(), picture.end()));
    struct Way {
        const char* name;
        bool applies;
        std::function<void(HWND, const RECT&)> leave;
    };
    const Way ways[] = {
        {"close box", true, [](HWND w, const RECT&) { PostMessageA(w, WM_CLOSE, 0, 0); }},
        {"Ctrl+Q", true, [](HWND w, const RECT&) { PostMessageA(w, WM_CHAR, 17, 0); }},
        {"OK button", true,
         [](HWND w, const RECT& c) {
             // The point is counted from the bottom of the client area, which is why User measures
             // it only after waiting for the maximised window.
             PostMessageA(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(66, c.bottom - 61));
             PostMessageA(w, WM_LBUTTONUP, 0, MAKELPARAM(66, c.bottom - 61));
         }},
        {"Apply Moves and Close", true, [](HWND w, const RECT&) { PostMessageA(w, WM_COMMAND, 2001, 0); }},
        {"Quit - DON'T Apply changes", false, [](HWND w, const RECT&) { PostMessageA(w, WM_COMMAND, 2002, 0); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // A new instance with the original record for each way, so no edit carries over to the
        // next.
        Editor editor;
        editor.effect->SetRecord(original);
        // Messages posted by one thread to a window's queue keep their order, so the key is added
        // before the editor is told to close.
        const BOOL applied = editor.Open([&](HWND w, const RECT& c) {
            PostMessageA(w, WM_KEYDOWN, VK_END, 0);     // to the last frame
            PostMessageA(w, WM_KEYDOWN, VK_RETURN, 0);  // a key there
            way.leave(w, c);
        });
        const Bytes after = editor.effect->Record();
        ASSERT_EQ(after.size(), 4096u);
        if (way.applies) {
            EXPECT_TRUE(applied);
            // The two keys at 0 and 25 plus the one added at the end.
            EXPECT_EQ(KeyCount(after), 3);
            EXPECT_NE(std::memcmp(&after[2], &original[2], 2), 0);  // a new change tag
        } else {
            EXPECT_FALSE(applied);
            EXPECT_EQ(after, original);
        }
    }
}

TEST(PanoglideEditor, AFreshInstanceGetsAShowRecordOnApply) {
    Editor editor;
    ASSERT_EQ(editor.effect->Record(), Bytes(4096, 0));
    // Left with Ctrl+Q and no edit: applying alone must turn the all-zero record into a show
    // record.
    EXPECT_TRUE(editor.Open([](HWND w, const RECT&) { PostMessageA(w, WM_CHAR, 17, 0); }));
    const Bytes after = editor.effect->Record();
    // The record opens with 0x1234, accepted in either byte order.
    EXPECT_TRUE((after[0] == 0x34 && after[1] == 0x12) || (after[0] == 0x12 && after[1] == 0x34));
}

}  // namespace
