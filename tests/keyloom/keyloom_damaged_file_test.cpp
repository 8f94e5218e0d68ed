// Damaged movie files through the real module, as a user meets them: `fexhost record` and
// `fexhost render` in a process of their own, run from another folder than the module's.
// Each damage once made the system's AVI library or media graph crash or hang inside the
// render; now every frame must come out as the input, and the renders must end (a hang shows
// as this test's own time limit).
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "HostPath.h"
#include "ImageFile.h"
#include "KeyloomHarness.h"
#include "MovieDamage.h"

using namespace fexhost;
using namespace keyloom_test;
using keyloom::test::Damage;

namespace {

std::wstring Quote(const std::wstring& arg) { return L"\"" + arg + L"\""; }

// fexhost.exe with the arguments, from `folder`; its exit code, or -1 when it did not start.
long Fexhost(const std::vector<std::wstring>& args, const std::wstring& folder) {
    std::wstring line = Quote(WindowsPath(Widen(FEXHOST_EXE)));
    for (const std::wstring& a : args) line += L" " + Quote(a);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si, &pi)) return -1;
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return static_cast<long>(code);
}

// Renders frames 0 to 2 of `movie` read by `kind` over a plain input colour and checks that
// each rendered frame is exactly the input.
void ExpectInputPassedThrough(const std::wstring& movie, int kind) {
    const std::wstring folder = Scratch("");
    const std::wstring module = WindowsPath(Widen(KEYLOOM_MODULE));
    const std::wstring record = Scratch("damaged.rec");
    ASSERT_EQ(Fexhost({L"record", module, L"--set", L"path=" + movie, L"--set", L"kind=" + std::to_wstring(kind),
                       L"--set", L"placement=0,0,360,240", L"--out", record},
                      folder),
              0);
    for (int frame : {0, 1, 2}) {
        wchar_t name[32];
        swprintf(name, 32, L"damaged-%04d.bmp", frame);
        DeleteFileW((folder + name).c_str());
    }
    ASSERT_EQ(Fexhost({L"render", module, L"--record", record, L"--input", L"colour:3050F0", L"--size", L"96x64",
                       L"--frames", L"0-2", L"--out", Scratch("damaged-%04d.bmp")},
                      folder),
              0)
        << "the render crashed";
    for (int frame : {0, 1, 2}) {
        char name[32];
        std::snprintf(name, sizeof name, "damaged-%04d.bmp", frame);
        Picture picture;
        std::string error;
        ASSERT_TRUE(ReadPictureFile(Scratch(name), picture, error)) << error;
        int other = 0;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                const uint8_t* p = picture.At(x, y);
                if (p[0] != 0xF0 || p[1] != 0x50 || p[2] != 0x30) ++other;
            }
        EXPECT_EQ(other, 0) << "frame " << frame;
    }
}

TEST(KeyloomDamagedFiles, EveryDamagedAviPassesTheInputThroughInBothReaders) {
    const std::vector<Damage>& damages = keyloom::test::AviDamages();
    for (size_t i = 0; i < damages.size(); ++i) {
        const Damage& d = damages[i];
        const std::wstring movie = Scratch(("damaged-" + std::to_string(i) + ".avi").c_str());
        std::string error;
        ASSERT_TRUE(WriteFileBytes(movie, d.Make(), error)) << error;
        for (int kind : {1, 2}) {
            SCOPED_TRACE(std::string(d.what) + ", kind " + std::to_string(kind));
            ExpectInputPassedThrough(movie, kind);
        }
    }
}

TEST(KeyloomDamagedFiles, EveryDamagedMpegPassesTheInputThrough) {
    const std::vector<Damage>& damages = keyloom::test::MpegDamages();
    for (size_t i = 0; i < damages.size(); ++i) {
        const Damage& d = damages[i];
        SCOPED_TRACE(d.what);
        const std::wstring movie = Scratch(("damaged-" + std::to_string(i) + ".mpg").c_str());
        std::string error;
        ASSERT_TRUE(WriteFileBytes(movie, d.Make(), error)) << error;
        ExpectInputPassedThrough(movie, 2);
    }
}

TEST(KeyloomDamagedFiles, TheIntactClipsStillShowThroughTheSameCommands) {
    // The same commands on the undamaged clips do change the frame: the checks above see
    // the pass-through, not a render that never draws.
    for (auto [clip, kind] :
         {std::pair{"counter-cinepak.avi", 2}, {"counter-32x24.avi", 1}, {"counter-mpeg1.mpg", 2}}) {
        SCOPED_TRACE(std::string(clip) + ", kind " + std::to_string(kind));
        const std::wstring record = Scratch("intact.rec");
        const std::wstring module = WindowsPath(Widen(KEYLOOM_MODULE));
        ASSERT_EQ(Fexhost({L"record", module, L"--set", L"path=" + Clip(clip), L"--set",
                           L"kind=" + std::to_wstring(kind), L"--set", L"placement=0,0,360,240", L"--out", record},
                          Scratch("")),
                  0);
        ASSERT_EQ(Fexhost({L"render", module, L"--record", record, L"--input", L"colour:3050F0", L"--size", L"96x64",
                           L"--frames", L"1", L"--out", Scratch("intact-%04d.bmp")},
                          Scratch("")),
                  0);
        Picture picture;
        std::string error;
        ASSERT_TRUE(ReadPictureFile(Scratch("intact-0001.bmp"), picture, error)) << error;
        const uint8_t* top = picture.At(48, 10);  // the clip's reddish top band
        EXPECT_GT(top[2], 180);
        EXPECT_LT(top[0], 80);
    }
}

}  // namespace
