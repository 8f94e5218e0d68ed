// Panoglide.fex through the host stand-in: identity, the show record it keeps, and the
// frames it renders.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Effect.h"
#include "HostPath.h"
#include "ImageFile.h"
#include "PictureFixtures.h"
#include "SimdLevel.h"

using namespace fexhost;

namespace {

std::wstring Scratch(const char* name) {
    const std::wstring dir = WindowsPath(Widen(SCRATCH));
    CreateDirectoryW(dir.c_str(), nullptr);
    return dir + L"\\" + Widen(name);
}

std::string Narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }

// A 24-bit bottom-up BMP; colour(x, y) with y from the top gives blue, green, red.
void WriteBmp(const std::wstring& path, int w, int h, const std::function<uint32_t(int, int)>& colour) {
    BmpSpec spec;
    spec.width = w;
    spec.height = h;
    spec.colour = colour;
    const Bytes f = MakeBmp(spec);
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, f.data(), static_cast<DWORD>(f.size()), &written, nullptr);
    CloseHandle(file);
}

struct Key {
    float x, y, width, rotZ;
    int time;
    float rotX = 0, rotY = 0;
};

// A show record as the editor writes one: a picture item with its keys, and the trailer.
Bytes ShowRecord(const std::string& picture, const std::vector<Key>& keys, int16_t tag, int32_t borderPercent = 0) {
    Bytes r;
    auto put = [&](const void* p, size_t n) {
        r.insert(r.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
    };
    auto i16 = [&](int16_t v) { put(&v, 2); };
    auto i32 = [&](int32_t v) { put(&v, 4); };
    auto f32 = [&](float v) { put(&v, 4); };
    i16(0x1234);
    i16(tag);
    i32(0);
    i16(0);
    i32(0);
    char path[256] = {};
    std::strncpy(path, picture.c_str(), 255);
    put(path, 256);
    i32(static_cast<int32_t>(keys.size()));
    for (size_t i = 0; i < keys.size(); ++i) {
        const Key& k = keys[i];
        f32(k.x);
        f32(i == 0 ? 110.0f : 0.0f);
        f32(k.y);
        f32(k.width);
        f32(k.width * 0.75f);
        f32(k.rotX);
        f32(k.rotY);
        f32(k.rotZ);
        f32(1000.0f);
        f32(0);
        f32(0);
        f32(i == 0 ? 30.0f : 0.0f);
        i32(k.time);
        i16(0);
        i16(0);
    }
    i32(0);
    i32(borderPercent);
    i32(0);
    i16(0);
    i16(0x3232);
    i32(0);
    const int32_t length = static_cast<int32_t>(r.size());
    std::memcpy(&r[4], &length, 4);
    r.resize(4096, 0);
    return r;
}

struct Show {
    std::shared_ptr<Module> module;
    std::unique_ptr<Effect> effect;
    Show() {
        std::string error;
        if (!LoadReadyEffect(PANOGLIDE_MODULE, module, effect, error)) throw std::runtime_error(error);
    }
    Ref<HostImage> Render(int frame, int field = -1, int w = 64, int h = 48, int bits = 32) {
        auto image = MakeHost<HostImage>(ImageShape{w, h, bits, true});
        auto target = MakeHost<HostFrame>(image);
        auto position = MakeHost<HostPosition>();
        position->rateNumerator = 25;
        position->rateDenominator = 1;
        position->frameNumber = frame;
        position->fieldMode = field;
        effect->parameters->duration = FramesDuration(30, 25, 1);
        effect->Render(*target, nullptr, *position);
        return image;
    }
};

// An uncompressed 24-bit Targa, bottom line first, every pixel the same grey.
void WriteGreyTarga(const std::wstring& path, int w, int h) {
    Bytes f(18 + 3 * static_cast<size_t>(w) * h, 0x60);
    std::memset(f.data(), 0, 18);
    f[2] = 2;
    f[12] = w & 255;
    f[13] = w >> 8;
    f[14] = h & 255;
    f[15] = h >> 8;
    f[16] = 24;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, f.data(), static_cast<DWORD>(f.size()), &written, nullptr);
    CloseHandle(file);
}

// The module's placeholder bitmap as its resource script names it (a 1-bit BMP, read here
// from the source tree: this program has no such resource); true where a bit is set, rows
// from the top line.
std::vector<std::vector<bool>> PlaceholderBits() {
    std::vector<std::vector<bool>> bits;
    HANDLE file = CreateFileW(WindowsPath(Widen(PLACEHOLDER_BMP)).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return bits;
    Bytes f(64 * 1024);
    DWORD got = 0;
    ReadFile(file, f.data(), static_cast<DWORD>(f.size()), &got, nullptr);
    CloseHandle(file);
    f.resize(got);
    auto le32 = [&](size_t at) {
        return f[at] | f[at + 1] << 8 | f[at + 2] << 16 | static_cast<uint32_t>(f[at + 3]) << 24;
    };
    const uint32_t offset = le32(10), w = le32(18), h = le32(22);
    const uint32_t stride = (w + 31) / 32 * 4;
    if (f.size() < offset + stride * h) return bits;
    for (uint32_t y = 0; y < h; ++y) {
        const uint8_t* row = &f[offset + (h - 1 - y) * stride];
        std::vector<bool> line(w);
        for (uint32_t x = 0; x < w; ++x) line[x] = (row[x / 8] & (0x80 >> (x % 8))) != 0;
        bits.push_back(line);
    }
    return bits;
}

// Whether the frame is the placeholder stretched over it, nearest pixel: white where its
// bit is set, black elsewhere.
::testing::AssertionResult ShowsThePlaceholder(HostImage& frame) {
    const std::vector<std::vector<bool>> bits = PlaceholderBits();
    if (bits.size() != 120 || bits[0].size() != 160) return ::testing::AssertionFailure() << "no 160 x 120 placeholder";
    const int w = frame.GetWidth(), h = frame.GetHeight();
    int white = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Frame and bitmap rows count from the bottom when they are scaled.
            const int sourceRow = 119 - (h - 1 - y) * 120 / h;
            const bool set = bits[sourceRow][x * 160 / w];
            const uint8_t* p = frame.At(x, y);
            const uint8_t v = set ? 255 : 0;
            if (p[0] != v || p[1] != v || p[2] != v)
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is " << int(p[0]) << ","
                                                     << int(p[1]) << "," << int(p[2]) << ", not " << int(v);
            white += set;
        }
    if (white == 0 || white == w * h) return ::testing::AssertionFailure() << "the placeholder has one colour";
    return ::testing::AssertionSuccess();
}

// Answers the information boxes this process shows while it lives, keeping their texts:
// the module's boxes are the system's own and would block a render for good.
class BoxAnswerer {
public:
    BoxAnswerer() : thread_([this] { Run(); }) {}
    ~BoxAnswerer() { Stop(); }
    // The texts of the boxes answered; answers no more.
    std::vector<std::string> Texts() {
        Stop();
        return texts_;
    }

private:
    void Stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    static BOOL CALLBACK Find(HWND w, LPARAM found) {
        DWORD process = 0;
        GetWindowThreadProcessId(w, &process);
        char cls[16] = {};
        GetClassNameA(w, cls, sizeof cls);
        if (process != GetCurrentProcessId() || std::strcmp(cls, "#32770") != 0 || !IsWindowVisible(w)) return TRUE;
        *reinterpret_cast<HWND*>(found) = w;
        return FALSE;
    }
    void Run() {
        while (!stop_) {
            HWND box = nullptr;
            EnumWindows(Find, reinterpret_cast<LPARAM>(&box));
            if (box) {
                char text[512] = {};
                GetDlgItemTextA(box, 0xFFFF, text, sizeof text);  // a message box's text control
                texts_.push_back(text);
                SendMessageA(box, WM_COMMAND, IDOK, 0);
                for (int i = 0; i < 200 && IsWindow(box); ++i) Sleep(10);
            }
            Sleep(10);
        }
    }
    std::atomic<bool> stop_{false};
    std::vector<std::string> texts_;
    std::thread thread_;
};

// Runs fexhost.exe with the arguments in the folder given; its exit code, or -1.
long RunFexhost(const std::vector<std::wstring>& args, const std::wstring& folder, std::string* errors) {
    // Wine starts its desktop process for the first program that needs it, which then
    // inherits that program's handles: started from a child, it would hold the pipe open.
    GetDesktopWindow();
    std::wstring line = L"\"" + WindowsPath(Widen(FEXHOST_EXE)) + L"\"";
    for (const std::wstring& a : args) line += L" \"" + a + L"\"";
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE errRead = nullptr, errWrite = nullptr;
    CreatePipe(&errRead, &errWrite, &inherit, 0);
    SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = errWrite;
    si.hStdError = errWrite;
    PROCESS_INFORMATION pi{};
    const BOOL started =
        CreateProcessW(nullptr, &line[0], nullptr, nullptr, TRUE, 0, nullptr, folder.c_str(), &si, &pi);
    CloseHandle(errWrite);
    DWORD code = static_cast<DWORD>(-1);
    if (started) {
        char buffer[1024];
        DWORD got = 0;
        while (ReadFile(errRead, buffer, sizeof buffer, &got, nullptr) && got > 0) errors->append(buffer, got);
        if (WaitForSingleObject(pi.hProcess, 60000) != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
        GetExitCodeProcess(pi.hProcess, &code);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
    CloseHandle(errRead);
    return static_cast<long>(code);
}

uint32_t Bgr(HostImage& image, int x, int y) {
    const uint8_t* p = image.At(x, y);
    return p[0] | p[1] << 8 | p[2] << 16;
}

// Whether the pixel is mostly the given primary: 'r', 'g' or 'b'.
bool Mostly(HostImage& image, int x, int y, char primary) {
    const uint8_t* p = image.At(x, y);
    const int b = p[0], g = p[1], r = p[2];
    switch (primary) {
        case 'r': return r > 150 && g < 80 && b < 80;
        case 'g': return g > 150 && r < 80 && b < 80;
        case 'b': return b > 150 && r < 80 && g < 80;
    }
    return false;
}

// The settings file the module reads when it is loaded (Panoglide.ini in the Windows
// folder) holds the given text for the length of a test; what was there comes back after.
class SettingsFileText {
public:
    explicit SettingsFileText(const std::string& text) {
        wchar_t folder[MAX_PATH] = {};
        GetWindowsDirectoryW(folder, MAX_PATH);
        path_ = std::wstring(folder) + L"\\Panoglide.ini";
        existed_ = Read(saved_);
        Write(text);
    }
    ~SettingsFileText() {
        if (existed_)
            Write(saved_);
        else
            DeleteFileW(path_.c_str());
    }
    void Write(const std::string& text) const {
        HANDLE file = CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        CloseHandle(file);
    }

private:
    bool Read(std::string& text) const {
        HANDLE file = CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) return false;
        char buffer[4096];
        DWORD got = 0;
        while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
        CloseHandle(file);
        return true;
    }
    std::wstring path_;
    std::string saved_;
    bool existed_ = false;
};

bool ModuleMapped() { return GetModuleHandleW(L"Panoglide.fex") != nullptr; }

// A two-thread render leaves the render worker waiting for the next frame, holding the
// module; it lets go after its idle time (1.5 s). Waits at most 10 s.
bool UnmappedWithinTenSeconds() {
    for (int i = 0; i < 1000 && ModuleMapped(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return !ModuleMapped();
}

Bytes FramePixels(HostImage& image) {
    Bytes pixels;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) pixels.insert(pixels.end(), image.At(x, y), image.At(x, y) + 4);
    return pixels;
}

TEST(PanoglideModule, UnloadWhileTheRenderWorkerIdlesThenLoadAndRenderAgain) {
    const std::wstring picture = Scratch("rings.bmp");
    WriteBmp(picture, 200, 150, [](int x, int y) {
        const int d = (x - 90) * (x - 90) + (y - 70) * (y - 70);
        return static_cast<uint32_t>((d / 40 % 256) << 16 | (x * 5 % 256) << 8 | (y * 3 + d / 7) % 256);
    });
    const Bytes record = ShowRecord(Narrow(picture), {{100, 75, 180, 0, 0}, {110, 70, 90, 0, 25}}, 31);
    auto renderFrames = [&] {
        Show s;
        s.effect->SetRecord(record);
        std::vector<Bytes> frames;
        for (int t : {0, 7, 19}) frames.push_back(FramePixels(*s.Render(t, -1, 160, 121)));
        return frames;
    };
    ASSERT_TRUE(UnmappedWithinTenSeconds()) << "left mapped by an earlier test";

    std::vector<Bytes> oneThread;
    {
        SettingsFileText settings("[Panoglide]\r\nMultiProcess=0\r\n");
        oneThread = renderFrames();
        // One thread: no worker, so the host's FreeLibrary unloads the module at once.
        EXPECT_FALSE(ModuleMapped());
    }
    SettingsFileText settings("[Panoglide]\r\nMultiProcess=1\r\n");
    EXPECT_EQ(renderFrames(), oneThread);
    // The idle worker holds the module after the host's FreeLibrary; loaded again now, it
    // is the same module, and it renders.
    EXPECT_TRUE(ModuleMapped());
    EXPECT_EQ(renderFrames(), oneThread);
    // The worker leaves by itself and unloads the module (its unload runs on the worker);
    // the process goes on, and a fresh load renders the same frames.
    ASSERT_TRUE(UnmappedWithinTenSeconds());
    EXPECT_EQ(renderFrames(), oneThread);
    // Not restoring the settings file before the module's own unload has written it.
    EXPECT_TRUE(UnmappedWithinTenSeconds());
}

TEST(PanoglideModule, RegistersAndDeclaresItsShowRecord) {
    Show s;
    Registration r = RegisterModule(*s.module);
    const CallLog expected = {
        "SetCategory(\"Tarnwick\")",
        "SetName(\"Panoglide\")",
        "SetEffectId({BC1E3122-0FFC-4592-9320-EA6DD491A707})",
        "SetVersion(\"1.0\")",
        "SetNumber(1)",
        "SetPair(1, 4)",
        "RegisterEffect",
    };
    EXPECT_EQ(r.descriptor->calls, expected);
    HostParameter* p = s.effect->Parameter();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->name, L"CustomUI-Parm");
    EXPECT_EQ(s.effect->Record(), Bytes(4096, 0));
    EXPECT_EQ(s.effect->DefaultRecord(), Bytes(4096, 0));
    const char* certificate = s.effect->Certificate();
    ASSERT_NE(certificate, nullptr);
    EXPECT_NE(std::strstr(certificate, "\"BC1E3122-0FFC-4592-9320-EA6DD491A707\""), nullptr);
    EXPECT_EQ(s.effect->Certificate(), certificate);

    void* none = reinterpret_cast<void*>(1);
    EXPECT_EQ(s.effect->effect->QueryInterface(RTFx::IID_IBuffer, &none), RTFx::kNoInterface);
    EXPECT_EQ(none, nullptr);
    const int32_t before = s.effect->effect->GetRefCount();
    void* ui = nullptr;
    ASSERT_EQ(s.effect->effect->QueryInterface(RTFx::IID_ICustomUI, &ui), RTFx::kOk);
    EXPECT_EQ(s.effect->effect->GetRefCount(), before + 1);
    static_cast<RTFx::ICustomUI*>(ui)->Release();
    EXPECT_EQ(s.effect->effect->GetRefCount(), before);
}

TEST(PanoglideModule, FreshInstanceRendersTheCurrentShow) {
    Show s;
    auto frame = s.Render(0);
    const uint32_t first = Bgr(*frame, 0, 0);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) ASSERT_EQ(Bgr(*frame, x, y), first) << x << "," << y;
}

TEST(PanoglideModule, RendersThePictureOfItsRecordUpright) {
    const std::wstring picture = Scratch("quadrants.bmp");
    WriteBmp(picture, 64, 48,
             [](int x, int y) { return y < 24 ? (x < 32 ? 0xFF0000u : 0x00FF00u) : (x < 32 ? 0x0000FFu : 0xFFFFFFu); });
    Show s;
    s.effect->SetRecord(ShowRecord(Narrow(picture), {{32, 24, 64, 0, 0}, {32, 24, 64, 0, 25}}, 11));
    for (int bits : {32, 24}) {
        auto frame = s.Render(3, -1, 64, 48, bits);
        EXPECT_TRUE(Mostly(*frame, 8, 6, 'r')) << bits;
        EXPECT_TRUE(Mostly(*frame, 56, 6, 'g')) << bits;
        EXPECT_TRUE(Mostly(*frame, 8, 42, 'b')) << bits;
    }
}

TEST(PanoglideModule, InstancesKeepTheirOwnShowsAndReReadOnlyOnASwitch) {
    const std::wstring red = Scratch("red.bmp"), blue = Scratch("blue.bmp");
    WriteBmp(red, 40, 30, [](int, int) { return 0xFF0000u; });
    WriteBmp(blue, 40, 30, [](int, int) { return 0x0000FFu; });
    Show a, b;
    a.effect->SetRecord(ShowRecord(Narrow(red), {{20, 15, 40, 0, 0}, {20, 15, 40, 0, 25}}, 101));
    b.effect->SetRecord(ShowRecord(Narrow(blue), {{20, 15, 40, 0, 0}, {20, 15, 40, 0, 25}}, 202));
    EXPECT_TRUE(Mostly(*a.Render(0), 32, 24, 'r'));
    EXPECT_TRUE(Mostly(*b.Render(0), 32, 24, 'b'));
    EXPECT_TRUE(Mostly(*a.Render(1), 32, 24, 'r'));

    // The picture changes on disk: A's next frames reuse the prepared picture...
    WriteBmp(red, 40, 30, [](int, int) { return 0x00FF00u; });
    EXPECT_TRUE(Mostly(*a.Render(2), 32, 24, 'r'));
    EXPECT_TRUE(Mostly(*a.Render(3), 32, 24, 'r'));
    // ...until another instance's show was in between: then A's record is read again.
    EXPECT_TRUE(Mostly(*b.Render(1), 32, 24, 'b'));
    EXPECT_TRUE(Mostly(*a.Render(4), 32, 24, 'g'));
}

TEST(PanoglideModule, BothFieldsComeFromTheirOwnTimes) {
    const std::wstring stripes = Scratch("stripes.bmp");
    WriteBmp(stripes, 400, 48, [](int x, int) { return (x / 4) % 2 ? 0xFFFFFFu : 0x000000u; });
    Show s;
    // A fast pan: 300 picture pixels in 30 frames.
    s.effect->SetRecord(ShowRecord(Narrow(stripes), {{32, 24, 64, 0, 0}, {332, 24, 64, 0, 30}}, 7));
    auto progressive = s.Render(10, -1);
    auto interlaced = s.Render(10, 2);
    // Rows that differ from the next one: the renderer's own edge rows aside, a progressive
    // frame of vertical stripes has none, an interlaced one of a fast pan nearly all.
    auto differingRows = [](HostImage& image) {
        std::vector<int> rows;
        for (int y = 0; y + 1 < 48; ++y)
            for (int x = 0; x < 64; ++x)
                if (Bgr(image, x, y) != Bgr(image, x, y + 1)) {
                    rows.push_back(y);
                    break;
                }
        return rows;
    };
    const std::vector<int> p = differingRows(*progressive), i = differingRows(*interlaced);
    EXPECT_LE(p.size(), 2u) << (p.empty() ? -1 : p[0]);
    EXPECT_GT(i.size(), 40u);
    for (int field : {0, 1}) {
        auto one = s.Render(10, field);
        EXPECT_EQ(one->GetWidth(), 64);
    }
}

// The placeholder comes from the module's own resources: the host's program has none.
TEST(PanoglideModule, MissingPictureWithMessagesOffShowsThePlaceholder) {
    ASSERT_TRUE(UnmappedWithinTenSeconds()) << "left mapped by an earlier test";
    SettingsFileText settings("[Panoglide]\r\nShowPicError=0\r\n");
    Show s;
    s.effect->SetRecord(
        ShowRecord(Narrow(Scratch("no such picture.bmp")), {{32, 24, 64, 0, 0}, {40, 30, 50, 0, 25}}, 41));
    for (int frame : {0, 12}) {
        EXPECT_TRUE(ShowsThePlaceholder(*s.Render(frame, -1, 320, 240))) << frame;
        EXPECT_TRUE(ShowsThePlaceholder(*s.Render(frame, -1, 200, 150))) << frame;
    }
}

// A 40 x 8191 picture at border 5 % (1 pixel a side) needs a 42 x 8193 working picture, more
// than a picture may have: a picture error like an unreadable file, which the setting
// "ShowPicError" silences.
TEST(PanoglideModule, APictureTooLargeWithItsBorderIsAPictureError) {
    const std::wstring tall = Scratch("tall.tga");
    WriteGreyTarga(tall, 40, 8191);
    const Bytes record = ShowRecord(Narrow(tall), {{20, 100, 40, 0, 0}, {20, 200, 40, 0, 25}}, 43, 5);
    ASSERT_TRUE(UnmappedWithinTenSeconds()) << "left mapped by an earlier test";
    {
        SettingsFileText settings("[Panoglide]\r\nShowPicError=0\r\n");
        Show s;
        s.effect->SetRecord(record);
        BoxAnswerer boxes;
        Ref<HostImage> frame = s.Render(0, -1, 160, 120);
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{});
        EXPECT_TRUE(ShowsThePlaceholder(*frame));
    }
    ASSERT_TRUE(UnmappedWithinTenSeconds());
    SettingsFileText settings("[Panoglide]\r\nShowPicError=1\r\n");
    Show s;
    s.effect->SetRecord(record);
    BoxAnswerer boxes;
    s.Render(0, -1, 160, 120);
    const std::vector<std::string> texts = boxes.Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].rfind("Not Enough Memory to load Image", 0), 0u) << texts[0];
    EXPECT_NE(texts[0].find("42 x 8193"), std::string::npos) << texts[0];
    EXPECT_NE(texts[0].find("8192"), std::string::npos) << texts[0];
}

// The host keeps its program in its own folder and the effect in a plug-in folder, and runs
// from a third: the JPEG library is found beside the module that reads the picture.
TEST(PanoglideModule, JpegPicturesReadWithTheLibraryOnlyBesideTheModule) {
    const std::wstring plugins = Scratch("plug-ins"), elsewhere = Scratch("elsewhere");
    CreateDirectoryW(plugins.c_str(), nullptr);
    CreateDirectoryW(elsewhere.c_str(), nullptr);
    const std::wstring module = plugins + L"\\Panoglide.fex", library = plugins + L"\\TarnwickJpeg.dll";
    ASSERT_TRUE(CopyFileW(WindowsPath(Widen(PANOGLIDE_MODULE)).c_str(), module.c_str(), FALSE));
    ASSERT_TRUE(CopyFileW(WindowsPath(Widen(TARNWICK_JPEG)).c_str(), library.c_str(), FALSE));
    const std::wstring picture = Scratch("quadrants.jpg"), record = Scratch("jpeg.rec"), out = Scratch("jpeg.bmp");
    ASSERT_TRUE(CopyFileW(WindowsPath(Widen(FIXTURES "/quadrants.jpg")).c_str(), picture.c_str(), FALSE));
    std::string error;
    ASSERT_TRUE(WriteFileBytes(record, ShowRecord(Narrow(picture), {{8, 8, 16, 0, 0}, {8, 8, 16, 0, 25}}, 47), error));
    DeleteFileW(out.c_str());
    // An unreadable picture then gives the placeholder instead of a box that would hold the
    // run; the colours stay as decoded.
    SettingsFileText settings("[Panoglide]\r\nShowPicError=0\r\nVideoColors=0\r\n");
    std::string errors;
    ASSERT_EQ(
        RunFexhost({L"render", module, L"--record", record, L"--size", L"64x48", L"--out", out}, elsewhere, &errors), 0)
        << errors;
    Picture frame;
    ASSERT_TRUE(ReadPictureFile(out, frame, error)) << error;
    auto looksLike = [&](int x, int y, int red, int green, int blue) {
        const uint8_t* p = frame.At(x, y);
        return std::abs(p[2] - red) <= 12 && std::abs(p[1] - green) <= 12 && std::abs(p[0] - blue) <= 12;
    };
    EXPECT_TRUE(looksLike(16, 12, 255, 0, 0)) << "top left red";
    EXPECT_TRUE(looksLike(48, 12, 0, 255, 0)) << "top right green";
    EXPECT_TRUE(looksLike(16, 36, 0, 0, 255)) << "bottom left blue";
    EXPECT_TRUE(looksLike(48, 36, 255, 255, 255)) << "bottom right white";
}

// Pictures of the kinds the system's imaging component reads (and run-length Targa files),
// as common tools write them: the 9 x 6 pattern of the decoded-picture fixtures.
const char* const kDecodedKinds[] = {"rgb.png",
                                     "rgba.png",
                                     "plain.gif",
                                     "transparent.gif",
                                     "lzw.tif",
                                     "lzw-directory-first.tif",
                                     "deflate-directory-first.tif",
                                     "packbits-directory-first.tif",
                                     "sixteen-directory-first.tif",
                                     "palette.tif",
                                     "min-is-white.tif",
                                     "rle8.bmp",
                                     "four.bmp",
                                     "bitfields.bmp",
                                     "rle.tga",
                                     "rle-mapped.tga",
                                     "cmyk-packbits.psd"};

Bytes FixtureBytes(const std::string& name) {
    Bytes bytes;
    HANDLE file = CreateFileW(WindowsPath(Widen(FIXTURES "/decoded/" + name)).c_str(), GENERIC_READ, FILE_SHARE_READ,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    bytes.resize(64 * 1024);
    DWORD got = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
    CloseHandle(file);
    bytes.resize(got);
    return bytes;
}

// The host runs from its own folder with the effect in a plug-in folder; each kind renders
// upright with red and blue in place: a window of 8 x 6 picture pixels from (0.5, 0) over a
// 64 x 48 frame makes every picture pixel 8 frame pixels.
TEST(PanoglideModule, PicturesReadByTheSystemRenderUprightThroughTheHost) {
    const std::wstring plugins = Scratch("decoded plug-ins"), elsewhere = Scratch("decoded elsewhere");
    CreateDirectoryW(plugins.c_str(), nullptr);
    CreateDirectoryW(elsewhere.c_str(), nullptr);
    const std::wstring module = plugins + L"\\Panoglide.fex";
    ASSERT_TRUE(CopyFileW(WindowsPath(Widen(PANOGLIDE_MODULE)).c_str(), module.c_str(), FALSE));
    SettingsFileText settings("[Panoglide]\r\nShowPicError=0\r\nVideoColors=0\r\n");
    int16_t tag = 60;
    for (const char* kind : {"rgba.png", "plain.gif", "lzw.tif", "palette.tif", "rle8.bmp", "rle.tga"}) {
        const std::wstring picture = Scratch(kind), record = Scratch("decoded.rec"), out = Scratch("decoded.bmp");
        std::string error;
        ASSERT_TRUE(WriteFileBytes(picture, FixtureBytes(kind), error)) << kind;
        ASSERT_TRUE(WriteFileBytes(
            record, ShowRecord(Narrow(picture), {{4.5f, 3, 8, 0, 0}, {4.5f, 3, 8, 0, 25}}, tag++), error));
        DeleteFileW(out.c_str());
        std::string errors;
        ASSERT_EQ(RunFexhost({L"render", module, L"--record", record, L"--size", L"64x48", L"--out", out}, elsewhere,
                             &errors),
                  0)
            << kind << ": " << errors;
        Picture frame;
        ASSERT_TRUE(ReadPictureFile(out, frame, error)) << kind << ": " << error;
        auto looksLike = [&](int x, int y, int red, int green, int blue) {
            const uint8_t* p = frame.At(x, y);
            return std::abs(p[2] - red) <= 12 && std::abs(p[1] - green) <= 12 && std::abs(p[0] - blue) <= 12;
        };
        EXPECT_TRUE(looksLike(8, 12, 255, 0, 0)) << kind << ": top left red";
        EXPECT_TRUE(looksLike(32, 12, 0, 255, 0)) << kind << ": top middle green";
        EXPECT_TRUE(looksLike(56, 12, 0, 0, 255)) << kind << ": top right blue";
        EXPECT_TRUE(looksLike(8, 36, 255, 255, 0)) << kind << ": bottom left yellow";
        EXPECT_TRUE(looksLike(32, 36, 255, 255, 255)) << kind << ": bottom middle white";
    }
}

// A file of each kind cut in half is refused: with messages off the placeholder shows, and
// the render neither crashes nor hangs. (A TIFF cut inside its directory, which ImageMagick
// writes after the pixels, no longer says what it holds: the plain TIFF reader reads it with
// its defaults, as it always did; such a render only has to come back.)
TEST(PanoglideModule, TruncatedPicturesOfEachKindShowThePlaceholder) {
    ASSERT_TRUE(UnmappedWithinTenSeconds()) << "left mapped by an earlier test";
    SettingsFileText settings("[Panoglide]\r\nShowPicError=0\r\n");
    Show s;
    int16_t tag = 80;
    for (const char* kind : kDecodedKinds) {
        const Bytes whole = FixtureBytes(kind);
        ASSERT_GT(whole.size(), 40u) << kind;
        const size_t cut = whole.size() / 2;
        const std::wstring picture = Scratch((std::string("cut-") + kind).c_str());
        std::string error;
        ASSERT_TRUE(WriteFileBytes(picture, Bytes(whole.begin(), whole.begin() + cut), error)) << kind;
        s.effect->SetRecord(ShowRecord(Narrow(picture), {{4.5f, 3, 8, 0, 0}, {4.5f, 3, 8, 0, 25}}, tag++));
        Ref<HostImage> frame = s.Render(0, -1, 160, 120);
        const size_t directory = whole[4] | whole[5] << 8 | whole[6] << 16 | static_cast<size_t>(whole[7]) << 24;
        const bool tiff = whole[0] == 'I' && whole[1] == 'I';
        if (tiff && (directory + 2 > cut || directory + 2 + 12 * (whole[directory] | whole[directory + 1] << 8) > cut))
            continue;
        EXPECT_TRUE(ShowsThePlaceholder(*frame)) << kind;
    }
}

// With messages on, the box names the file it could not read.
TEST(PanoglideModule, AnUnreadablePictureIsNamedInItsBox) {
    ASSERT_TRUE(UnmappedWithinTenSeconds()) << "left mapped by an earlier test";
    const Bytes whole = FixtureBytes("rgb.png");
    const std::wstring picture = Scratch("half a picture.png");
    std::string error;
    ASSERT_TRUE(WriteFileBytes(picture, Bytes(whole.begin(), whole.begin() + whole.size() / 2), error));
    SettingsFileText settings("[Panoglide]\r\nShowPicError=1\r\n");
    Show s;
    s.effect->SetRecord(ShowRecord(Narrow(picture), {{4.5f, 3, 8, 0, 0}, {4.5f, 3, 8, 0, 25}}, 99));
    BoxAnswerer boxes;
    s.Render(0, -1, 160, 120);
    const std::vector<std::string> texts = boxes.Texts();
    ASSERT_GE(texts.size(), 1u);
    EXPECT_EQ(texts[0], "Can't read image file \"half a picture.png\"  [ 3 ]");
}


// The frames fexhost renders in a folder of its own, with NODERA_SIMD naming the vector
// level, as Targa files (which keep the alpha byte): "frame0000.tga" ...
struct LevelRun {
    const wchar_t* level;
    bool twoThreads;
};

const wchar_t* LevelText(SimdLevel level) {
    return level == SimdLevel::Avx2 ? L"avx2" : level == SimdLevel::Sse41 ? L"sse41" : L"sse2";
}

struct FrameSetting {
    const char* name;
    const wchar_t* size;
    const wchar_t* bits;
    const wchar_t* field;
    bool blur;
};

// Every frame file of a run, in frame order; empty when the run failed.
std::vector<Bytes> RenderFrames(const FrameSetting& k, const LevelRun& run, const std::wstring& record,
                                const std::wstring& folder, std::string* errors) {
    SettingsFileText settings(std::string("[Panoglide]\r\nMultiProcess=") + (run.twoThreads ? "1" : "0") +
                              "\r\nBlurFrames=" + (k.blur ? "1" : "0") + "\r\n");
    CreateDirectoryW(folder.c_str(), nullptr);
    SetEnvironmentVariableW(L"NODERA_SIMD", run.level);
    const long code =
        RunFexhost({L"render", WindowsPath(Widen(PANOGLIDE_MODULE)), L"--record", record, L"--size", k.size, L"--bits",
                    k.bits, L"--field", k.field, L"--frames", L"0-39", L"--out", folder + L"\\frame%04d.tga"},
                   folder, errors);
    SetEnvironmentVariableW(L"NODERA_SIMD", nullptr);
    std::vector<Bytes> frames;
    if (code != 0) return frames;
    for (int i = 0; i < 40; ++i) {
        wchar_t name[32];
        swprintf(name, 32, L"\\frame%04d.tga", i);
        Bytes bytes;
        std::string error;
        if (!ReadFileBytes(folder + name, bytes, error)) return {};
        frames.push_back(bytes);
    }
    return frames;
}

class VectorLevelThroughTheModule : public ::testing::TestWithParam<SimdLevel> {};

// Through the real module and the host stand-in, each vector level on one render thread and
// on two gives the frames of the baseline level on one thread: a show that pans, zooms in,
// zooms far out, turns and tilts, by fields with motion blur into 24-bit images of an odd
// size and progressively into 32-bit ones.
TEST_P(VectorLevelThroughTheModule, RendersTheBaselineFramesOnOneThreadAndOnTwo) {
    if (GetParam() > ActiveSimdLevel()) {
        GTEST_SKIP() << "the " << Narrow(LevelText(GetParam())) << " path is not tested: this processor lacks it or "
                     << "NODERA_SIMD lowers the level";
    }
    ASSERT_TRUE(UnmappedWithinTenSeconds()) << "left mapped by an earlier test";
    const std::wstring picture = Scratch("levels.bmp"), record = Scratch("levels.rec");
    WriteBmp(picture, 321, 243, [](int x, int y) {
        const uint32_t v = static_cast<uint32_t>(x * 2654435761u) ^ static_cast<uint32_t>(y * 40503u + x * y);
        return (v ^ (v >> 13)) & 0xFFFFFFu;
    });
    const Bytes show = ShowRecord(Narrow(picture),
                                  {{160, 120, 300, 0, 0},
                                   {100, 90, 40, 0, 8},
                                   {160, 120, 320, 0, 16},
                                   {150, 110, 200, 30, 24},
                                   {150, 110, 180, 60, 32, 20, -15},
                                   {140, 100, 160, 70, 39, -25, 30}},
                                  91);
    std::string error;
    ASSERT_TRUE(WriteFileBytes(record, show, error)) << error;
    const FrameSetting settings[] = {{"fields, motion blur, 24 bits", L"61x45", L"24", L"2", true},
                                     {"progressive, 32 bits", L"99x67", L"32", L"-1", false}};
    const std::wstring level = LevelText(GetParam());
    for (const FrameSetting& k : settings) {
        SCOPED_TRACE(k.name);
        std::string errors;
        const std::vector<Bytes> baseline =
            RenderFrames(k, {L"sse2", false}, record, Scratch("levels-baseline"), &errors);
        ASSERT_EQ(baseline.size(), 40u) << errors;
        // The show moves: the frames are pictures, and not one picture.
        EXPECT_NE(baseline[0], baseline[12]);
        EXPECT_NE(baseline[20], baseline[36]);
        for (bool two : {false, true}) {
            SCOPED_TRACE(two ? "two threads" : "one thread");
            const std::vector<Bytes> got =
                RenderFrames(k, {level.c_str(), two}, record, Scratch(two ? "levels-two" : "levels-one"), &errors);
            ASSERT_EQ(got.size(), 40u) << errors;
            for (int i = 0; i < 40; ++i) EXPECT_EQ(got[i], baseline[i]) << "frame " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, VectorLevelThroughTheModule,
                         ::testing::Values(SimdLevel::Sse2, SimdLevel::Sse41, SimdLevel::Avx2),
                         [](const ::testing::TestParamInfo<SimdLevel>& info) { return Narrow(LevelText(info.param)); });

}  // namespace
