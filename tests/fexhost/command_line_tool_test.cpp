// fexhost.exe as a user runs it: exit codes, one-line errors, and files it writes.
#include "TestPaths.h"

#include <HostImage.h>
#include <HostPath.h>
#include <ImageFile.h>
#include <OverlayRecord.h>

#include <gtest/gtest.h>
#include <vfw.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

using namespace fexhost;
using fexhost_test::BuildPath;

namespace {

struct ToolRun {
    // Kept when the program cannot be started, so a failed start cannot pass for one of the exit
    // codes 0, 1 or 2 that the tests expect.
    DWORD exitCode = 0xFFFFFFFF;
    std::string out, err;
};

// Reads until ReadFile fails, which on an anonymous pipe happens once the last write handle is
// closed. The caller must have closed its own write ends before, or this waits forever.
void Drain(HANDLE pipe, std::string& into) {
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) into.append(buffer, got);
}

// Does no escaping: the argument must not contain a quote or end in a backslash, because \" would
// be read as a literal quote and join it to the next argument.
std::wstring Quote(const std::wstring& arg) { return L"\"" + arg + L"\""; }

// Runs fexhost.exe with the arguments; stdout and stderr captured separately. `whileRunning`
// is called once the program has started, before its output is read.
ToolRun Fexhost(const std::vector<std::wstring>& args, const std::function<void()>& whileRunning = nullptr) {
    ToolRun run;
    // The TRUE makes the pipe handles inheritable, which the child needs for its output ends.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE outRead, outWrite, errRead, errWrite;
    CreatePipe(&outRead, &outWrite, &inherit, 0);
    CreatePipe(&errRead, &errWrite, &inherit, 0);
    // The read ends stay with this process; the child gets just the ends it writes to.
    SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
    // No application name is passed to CreateProcessW, so the quoted program path has to come
    // first on the line.
    std::wstring line = Quote(BuildPath(FEXHOST_EXE));
    for (const std::wstring& a : args) line += L" " + Quote(a);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = outWrite;
    si.hStdError = errWrite;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION pi{};
    // CreateProcessW may write into the command line, hence the mutable buffer of `line` and not a
    // constant string.
    const BOOL started = CreateProcessW(nullptr, &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
    // The child has its own copies by now. With these left open the pipes would not end when the
    // child exits, and Drain would not return.
    CloseHandle(outWrite);
    CloseHandle(errWrite);
    if (started) {
        if (whileRunning) whileRunning();
        // stderr is short (one line); read stdout to its end first so the child never blocks.
        Drain(outRead, run.out);
        Drain(errRead, run.err);
        // Both pipes have ended by now, so this normally returns quickly. A program still running
        // after the 60 s reports STILL_ACTIVE (259) as its exit code, which fails the tests'
        // checks as well.
        WaitForSingleObject(pi.hProcess, 60000);
        GetExitCodeProcess(pi.hProcess, &run.exitCode);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
    CloseHandle(outRead);
    CloseHandle(errRead);
    return run;
}

class FexhostTool : public ::testing::Test {
protected:
    // Created once for all tests of the suite, so files of one test remain visible to the next. A
    // test should use file names of its own, or delete a leftover before relying on the file being
    // new.
    static void SetUpTestSuite() { folder_ = new std::wstring(fexhost_test::ScratchFolder(L"cli")); }
    static std::wstring File(const wchar_t* name) { return *folder_ + name; }
    static std::wstring* folder_;
    // The module that calls itself Inverter: its output is 255 minus the input in each colour
    // channel, which the pixel checks below rely on.
    const std::wstring module_ = BuildPath(TEST_MODULE);
    const std::wstring keyloom_ = BuildPath(KEYLOOM_MODULE);
};
std::wstring* FexhostTool::folder_ = nullptr;

TEST_F(FexhostTool, InfoPrintsTheEffectsIdentity) {
    const ToolRun r = Fexhost({L"info", module_});
    EXPECT_EQ(r.exitCode, 0u) << r.err;
    // Each text is searched for by itself, so the order of the lines is not tested. The
    // certificate entry has no line end because just its beginning is compared.
    for (const char* line :
         {"name: Inverter\n", "category: Nodera Tests\n", "version: 0.1\n",
          "effect-id: {5A1B2C3D-0000-4000-8000-00000000F0F0}\n", "certificate: TESTMODULE-CERT-BEGIN 5A1B2C3D",
          "parameter: Effect data\n", "record-size: 532\n"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << " in\n" << r.out;
}

TEST_F(FexhostTool, TakesUnixPathsAndNonAsciiFileNames) {
    // Accented Latin letters together with a Greek one, which Windows-1252 lacks: a conversion
    // through that code page on the way to the module would lose the name.
    const std::wstring copy = File(L"m\u00f6d\u00fcl\u00e9 \u03a9.fex");
    ASSERT_TRUE(CopyFileW(module_.c_str(), copy.c_str(), FALSE));
    // The second path is widened but not passed through BuildPath, so it reaches the program in
    // Unix form and fexhost has to convert it itself.
    for (const std::wstring& path : {copy, Widen(TEST_MODULE)}) {
        const ToolRun r = Fexhost({L"info", path});
        EXPECT_EQ(r.exitCode, 0u) << r.err;
        EXPECT_NE(r.out.find("name: Inverter\n"), std::string::npos) << r.out;
    }
}

TEST_F(FexhostTool, FailuresGiveOneLineAndANonZeroExit) {
    // 100 bytes against the module's 532, so both `render --record` and `record --from` must
    // refuse it by its size.
    std::vector<uint8_t> shortRecord(100, 0);
    std::string error;
    ASSERT_TRUE(WriteFileBytes(File(L"short.rec"), shortRecord, error)) << error;
    // Code 1 goes with files and modules that cannot be used, code 2 with command lines that are
    // refused. In the same.bmp case the four frames 0-3 would all go to one name, so the pattern
    // must carry a number.
    struct Case {
        std::vector<std::wstring> args;
        DWORD code;
        const char* says;
    } cases[] = {
        {{L"info", module_ + L".missing"}, 1, "module not found"},
        {{L"info", BuildPath(NO_EXPORTS_MODULE)}, 1, "has no export _registerEffects@8"},
        {{L"render", module_, L"--record", File(L"short.rec"), L"--bench"},
         1,
         "is 100 bytes; the module's record is 532"},
        {{L"render", module_, L"--record", File(L"absent.rec"), L"--bench"}, 1, "cannot read"},
        {{L"record", module_, L"--from", File(L"short.rec"), L"--print"}, 1, "is 100 bytes"},
        {{L"render", module_, L"--size", L"0x480", L"--bench"}, 2, "bad size '0x480'"},
        {{L"render", module_, L"--size", L"720", L"--bench"}, 2, "bad size"},
        {{L"render", module_, L"--frames", L"9-3", L"--bench"}, 2, "bad frame range '9-3'"},
        {{L"render", module_, L"--frames", L"x", L"--out", File(L"a.bmp")}, 2, "bad frame range"},
        {{L"render", module_, L"--frames", L"0-3", L"--out", File(L"same.bmp")}, 2, "needs %04d"},
        {{L"render", module_}, 2, "exactly one of --out PATTERN and --bench"},
        {{L"record", module_, L"--set", L"colour=1", L"--print"}, 2, "no field 'colour'"},
        {{L"frobnicate"}, 2, "unknown command"},
        {{L"render", module_, L"--size", L"8193x480", L"--bench"}, 2, "each 1 to 8192"},
        {{L"record", module_, L"--set", L"opacity=101", L"--print"}, 2, "opacity 101 is out of range (0 to 100)"},
        {{L"record", module_, L"--set", L"placement=50,10,40,90", L"--print"}, 2, "left < right and top < bottom"},
        {{L"record", keyloom_, L"--set", L"kind=3", L"--print"}, 2, "kind must be 1"},
        {{L"record", keyloom_, L"--set", L"transparency=101", L"--print"}, 2, "out of range (0 to 100)"},
        {{L"record", keyloom_, L"--set", L"tolerance=-1", L"--print"}, 2, "out of range (0 to 100)"},
        {{L"record", keyloom_, L"--set", L"smoothing=200", L"--print"}, 2, "out of range (0 to 100)"},
        {{L"record", keyloom_, L"--set", L"opacity=50", L"--print"}, 2, "no opacity field"},
        {{L"record", BuildPath(PANOGLIDE_MODULE), L"--print"}, 2, "saved as a .pgx show file"},
        {{L"render", module_, L"--out", File(L"film.mp4")}, 2, "bin/fexhost launcher"},
        {{L"render", module_, L"--out", File(L"no such folder\\f.bmp")}, 1, "cannot write"},
    };
    for (const Case& c : cases) {
        const ToolRun r = Fexhost(c.args);
        EXPECT_EQ(r.exitCode, c.code) << r.err;
        // Part of the message is enough, so the wording around it can change without touching the
        // table.
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.says << " in: " << r.err;
        // The first line end must also be the last character. An empty text would pass here too,
        // since npos equals 0 - 1 in size_t; the search above rules that out.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    }
}

TEST_F(FexhostTool, RenderWritesNumberedFramesOfTheEffectsOutput) {
    const ToolRun r = Fexhost({L"render", module_, L"--input", L"colour:102030", L"--size", L"6x4", L"--bits", L"32",
                               L"--top-down", L"--frames", L"3-4", L"--out", File(L"frame%04d.bmp")});
    ASSERT_EQ(r.exitCode, 0u) << r.err;
    // The names follow the frame numbers of the range 3-4, not a count from 0.
    for (const wchar_t* name : {L"frame0003.bmp", L"frame0004.bmp"}) {
        Picture p;
        std::string error;
        ASSERT_TRUE(ReadPictureFile(File(name), p, error)) << error;
        ASSERT_EQ(p.width, 6);
        ASSERT_EQ(p.height, 4);
        // The last pixel of the 6x4 frame, with its bytes in the order blue, green, red, alpha.
        // The input colour 102030 is hexadecimal RGB, so red 0x10 becomes 0xEF, green 0x20 becomes
        // 0xDF and blue 0x30 becomes 0xCF, while alpha stays at 255.
        const uint8_t* px = p.At(5, 3);
        EXPECT_EQ(px[2], 255 - 0x10);
        EXPECT_EQ(px[1], 255 - 0x20);
        EXPECT_EQ(px[0], 255 - 0x30);
        EXPECT_EQ(px[3], 255);
    }
}

TEST_F(FexhostTool, PictureInputRoundTripsThroughTheEffect) {
    // Render the pattern once (inverted), then feed that file back: inverted twice is the pattern.
    ASSERT_EQ(Fexhost({L"render", module_, L"--size", L"17x9", L"--out", File(L"once.tga")}).exitCode, 0u);
    // No --size here: the frame has to take its 17x9 from the picture, which the width check below
    // confirms.
    const ToolRun r = Fexhost({L"render", module_, L"--input", File(L"once.tga"), L"--out", File(L"twice.bmp")});
    ASSERT_EQ(r.exitCode, 0u) << r.err;
    const ToolRun pattern = Fexhost({L"render", module_, L"--size", L"17x9", L"--out", File(L"check.bmp")});
    ASSERT_EQ(pattern.exitCode, 0u);
    Picture once, twice;
    std::string error;
    ASSERT_TRUE(ReadPictureFile(File(L"once.tga"), once, error)) << error;
    ASSERT_TRUE(ReadPictureFile(File(L"twice.bmp"), twice, error)) << error;
    ASSERT_EQ(twice.width, 17);
    // The second render must be the exact inverse of the first in all three colour channels, for
    // example 200 against 55. Lossless files on both sides make an exact comparison possible.
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 17; ++x)
            for (int c = 0; c < 3; ++c) ASSERT_EQ(twice.At(x, y)[c], 255 - once.At(x, y)[c]);
}

TEST_F(FexhostTool, RecordCommandEditsAndRenderSavesTheRecord) {
    // Sets three fields at once in a new record. The path has non-ASCII letters to follow them
    // through the command line, the record and the printed text.
    ToolRun r = Fexhost({L"record", module_, L"--set", L"placement=10,20,110,70", L"--set", L"opacity=50", L"--set",
                         L"path=C:\\pictures\\\u00e9t\u00e9.png", L"--out", File(L"edited.rec")});
    ASSERT_EQ(r.exitCode, 0u) << r.err;
    // Starts from the saved record and changes one field. With --print and no --out the file
    // itself keeps opacity 50, which the last check of this test depends on.
    r = Fexhost({L"record", module_, L"--from", File(L"edited.rec"), L"--set", L"opacity=75", L"--print"});
    ASSERT_EQ(r.exitCode, 0u) << r.err;
    EXPECT_NE(r.out.find("path: C:\\pictures\\\xC3\xA9t\xC3\xA9.png\nplacement: 10,20,110,70\nopacity: 75\n"),
              std::string::npos)
        << r.out;

    r = Fexhost({L"render", module_, L"--record", File(L"edited.rec"), L"--size", L"8x8", L"--out", File(L"r.bmp"),
                 L"--save-record", File(L"saved.rec")});
    ASSERT_EQ(r.exitCode, 0u) << r.err;
    std::vector<uint8_t> edited, saved;
    std::string error;
    ASSERT_TRUE(ReadFileBytes(File(L"edited.rec"), edited, error));
    ASSERT_TRUE(ReadFileBytes(File(L"saved.rec"), saved, error));
    // Rendering must hand the record back byte for byte, including the parts that no --set
    // touched.
    EXPECT_EQ(saved, edited);
    // The test module's record has the layout of Plateon's, so the bytes can be copied straight
    // into that struct; the size check makes sure of the length first.
    overlay::PlateonRecord record;
    ASSERT_EQ(saved.size(), sizeof record);
    std::memcpy(&record, saved.data(), sizeof record);
    EXPECT_EQ(record.opacity, 50);
}

TEST_F(FexhostTool, MessageBoxesDuringRenderAreAnsweredWithTheirDefaultButton) {
    // The module asks on every frame whether to invert; its default button, Cancel, keeps the input.
    const ToolRun r = Fexhost({L"render", BuildPath(MESSAGE_BOX_MODULE), L"--input", L"colour:405060", L"--size",
                               L"4x2", L"--frames", L"0-1", L"--out", File(L"boxed%04d.bmp")});
    ASSERT_EQ(r.exitCode, 0u) << r.err;
    const std::string line = "Inverter: Can't open graphics file  [ 3 ] Invert anyway?\n";
    // Two frames mean two boxes and so two equal lines. The second search starts one character
    // after the first hit, or it would find the same line again.
    const size_t first = r.err.find(line);
    ASSERT_NE(first, std::string::npos) << r.err;
    EXPECT_NE(r.err.find(line, first + 1), std::string::npos) << "one line per box: " << r.err;
    for (const wchar_t* name : {L"boxed0000.bmp", L"boxed0001.bmp"}) {
        Picture p;
        std::string error;
        ASSERT_TRUE(ReadPictureFile(File(name), p, error)) << error;
        // The input colour 405060 unchanged: red 0x40 and blue 0x60. Had the box been answered
        // with its other choice, they would be 0xBF and 0x9F.
        EXPECT_EQ(p.At(3, 1)[2], 0x40);
        EXPECT_EQ(p.At(3, 1)[0], 0x60);
    }
}

TEST_F(FexhostTool, KeyloomRecordWithAPathGetsTheKindTheSettingsWindowChooses) {
    // No kind is given, so the 2 has to come from setting the path.
    ToolRun r = Fexhost({L"record", keyloom_, L"--set", L"path=C:\\clips\\a.mpg", L"--print"});
    ASSERT_EQ(r.exitCode, 0u) << r.err;
    EXPECT_NE(r.out.find("kind: 2\n"), std::string::npos) << r.out;
    // Here the kind is given before the path, and setting the path afterwards must leave it at 1.
    r = Fexhost({L"record", keyloom_, L"--set", L"kind=1", L"--set", L"path=C:\\clips\\a.avi", L"--print"});
    ASSERT_EQ(r.exitCode, 0u) << r.err;
    EXPECT_NE(r.out.find("kind: 1\n"), std::string::npos) << r.out;
}

TEST_F(FexhostTool, RenderWarnsWhenEveryFrameIsItsInputAndSaysWhy) {
    const std::wstring plateon = BuildPath(PLATEON_MODULE);
    // The path is stored without the file having to exist, so this succeeds and the missing file
    // shows up in the render.
    ToolRun r = Fexhost({L"record", plateon, L"--set", L"path=C:\\nowhere\\logo.png", L"--out", File(L"missing.rec")});
    ASSERT_EQ(r.exitCode, 0u) << r.err;
    r = Fexhost({L"render", plateon, L"--record", File(L"missing.rec"), L"--size", L"32x24", L"--frames", L"0-1",
                 L"--out", File(L"plain%04d.bmp")});
    ASSERT_EQ(r.exitCode, 0u) << r.err;
    EXPECT_NE(r.err.find("warning: the effect left every frame exactly as its input; the record's file "
                         "C:\\nowhere\\logo.png cannot be found\n"),
              std::string::npos)
        << r.err;
    // One line end at the very end: two frames were rendered, but the warning comes a single time.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "once: " << r.err;
    // An effect that changes the frames says nothing.
    r = Fexhost({L"render", module_, L"--size", L"32x24", L"--out", File(L"changed.bmp")});
    ASSERT_EQ(r.exitCode, 0u) << r.err;
    EXPECT_EQ(r.err, "");
}

// A show file of one picture at `picture` with two keys, saved with a length of `frames`.
std::vector<uint8_t> ShowFile(const std::string& picture, float frames) {
    // 406 bytes, all zero at first. The key count is at 270, the two keys of 56 bytes start at
    // 274, and 20 bytes follow them.
    std::vector<uint8_t> show(8 + 262 + 4 + 2 * 56 + 20, 0);
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&show[at], &v, 4); };
    auto putFloat = [&](size_t at, float v) { std::memcpy(&show[at], &v, 4); };
    show[0] = 0x34;
    show[1] = 0x12;
    // The file states its own length at offset 4.
    put32(4, uint32_t(show.size()));
    // Starts at offset 14 and copies no terminator, relying on the zeros already there. The path
    // must stay under 256 characters, or it would run into the key count at 270.
    std::memcpy(&show[8 + 6], picture.c_str(), picture.size());
    put32(8 + 262, 2);
    for (size_t key = 0; key < 2; ++key) {
        const size_t at = 8 + 266 + key * 56;
        putFloat(at + 12, 100);  // width and height of the view
        putFloat(at + 16, 100);
        // The keys are at times 0 and 4, independent of the length in `frames`.
        put32(at + 48, uint32_t(key * 4));  // time
    }
    // Two values for the whole show sit inside the first key's 56 bytes: this one at offset 278
    // and the length at 318.
    putFloat(8 + 266 + 4, 110);  // format version
    putFloat(8 + 266 + 44, frames);
    return show;
}

TEST_F(FexhostTool, AShowRendersWholeIntoAVideoAndItsMessageBoxesAreAnswered) {
    std::string error;
    ASSERT_TRUE(WriteFileBytes(File(L"missing.pgx"), ShowFile("C:\\nowhere\\missing.bmp", 6), error)) << error;
    // No --frames is given, so the number of frames has to come from the show: the 6 passed to
    // ShowFile, not the last key's time of 4.
    const ToolRun r = Fexhost({L"render", BuildPath(PANOGLIDE_MODULE), L"--record", File(L"missing.pgx"), L"--size",
                               L"32x24", L"--rate", L"25/1", L"--out", File(L"show.avi")});
    ASSERT_EQ(r.exitCode, 0u) << r.err;
    // The picture of the show does not exist. The module's message box must end up as a line of
    // stderr and not stop the render.
    EXPECT_NE(r.err.find("Panoglide: Can't open graphics file\n"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("wrote 6 frames to "), std::string::npos) << r.out;
}

// The show editor's settings file (Panoglide.ini in the Windows folder) holds the given text
// while this lives; what was there comes back after.
class ShowSettingsText {
public:
    // Reads the present file before overwriting it. The file is shared by the whole Windows
    // installation, so two test processes using this class at the same time would disturb each
    // other.
    explicit ShowSettingsText(const std::string& text) {
        wchar_t folder[MAX_PATH] = {};
        GetWindowsDirectoryW(folder, MAX_PATH);
        path_ = std::wstring(folder) + L"\\Panoglide.ini";
        std::string error;
        // A failed read counts as no file, and the destructor then deletes the one written here.
        existed_ = ReadFileBytes(path_, saved_, error);
        Write(std::vector<uint8_t>(text.begin(), text.end()));
    }
    // Runs when a failed ASSERT leaves the test early too, so the settings come back in that case
    // as well.
    ~ShowSettingsText() {
        if (existed_)
            Write(saved_);
        else
            DeleteFileW(path_.c_str());
    }

private:
    void Write(const std::vector<uint8_t>& bytes) const {
        std::string error;
        WriteFileBytes(path_, bytes, error);
    }
    std::wstring path_;
    std::vector<uint8_t> saved_;
    bool existed_ = false;
};

TEST_F(FexhostTool, AShowRenderedAtAnotherRateThanItWasMadeAtSaysHowLongItLasts) {
    std::string error;
    ASSERT_TRUE(WriteFileBytes(File(L"ten-seconds.pgx"), ShowFile("C:\\nowhere\\missing.bmp", 300), error)) << error;
    // The show has 300 frames, so its length is 300 divided by the output rate: 12.0 s at 25 fps,
    // 6.0 s at 50 fps and 300 * 1001 / 30000 = 10.01, printed as 10.0 s, at 29.97 fps. FrameRate
    // is in hundredths, so 2500 means 25 fps. When both rates agree there is nothing to report.
    struct Case {
        const char* settings;
        const wchar_t* rate;
        const char* note;  // "" for none
    } cases[] = {
        // The editor's own rate when its settings name none, as `fexhost ui` tells it too.
        {"[Panoglide]\r\n", L"25/1", "the show was made at 29.97 fps; at 25 fps it lasts 12.0 s"},
        {"[Panoglide]\r\n", L"30000/1001", ""},
        {"[Panoglide]\r\nFrameRate=2500\r\n", L"25/1", ""},
        {"[Panoglide]\r\nFrameRate=2500\r\n", L"30000/1001",
         "the show was made at 25 fps; at 29.97 fps it lasts 10.0 s"},
        {"[Panoglide]\r\nFrameRate=2500\r\n", L"50/1", "the show was made at 25 fps; at 50 fps it lasts 6.0 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.settings) + " at " + Utf8(c.rate));
        // Lives for one pass of the loop, so the former settings are back before the next case
        // saves and replaces them.
        ShowSettingsText settings(c.settings);
        const ToolRun r = Fexhost({L"render", BuildPath(PANOGLIDE_MODULE), L"--record", File(L"ten-seconds.pgx"),
                                   L"--size", L"32x24", L"--rate", c.rate, L"--out", File(L"rate.bmp")});
        ASSERT_EQ(r.exitCode, 0u) << r.err;
        const std::string line = std::string("fexhost: note: ") + c.note + "\n";
        // With no note expected, the search is for the bare word, so a note with any other wording
        // fails as well.
        if (*c.note)
            EXPECT_NE(r.err.find(line), std::string::npos) << r.err;
        else
            EXPECT_EQ(r.err.find("note:"), std::string::npos) << r.err;
    }
    // Other effects' records are no shows: nothing to say.
    const ToolRun r =
        Fexhost({L"render", module_, L"--size", L"32x24", L"--rate", L"25/1", L"--out", File(L"rate.bmp")});
    ASSERT_EQ(r.exitCode, 0u) << r.err;
    EXPECT_EQ(r.err, "");
}

// Called by EnumWindows for each top-level window: TRUE goes on to the next, FALSE ends the
// search. The 18 characters compared are the whole constant, so the title may go on after it, and
// a window that is not visible yet is passed over until a later try.
BOOL CALLBACK FindShowEditor(HWND w, LPARAM found) {
    char title[64] = {};
    GetWindowTextA(w, title, sizeof title);
    if (std::strncmp(title, "Tarnwick Panoglide", 18) != 0 || !IsWindowVisible(w)) return TRUE;
    *reinterpret_cast<HWND*>(found) = w;
    return FALSE;
}

// The show editor's main window, once it is up (at most 20 s).
HWND ShowEditorWindow() {
    // 200 tries with 100 ms between them. Each one lists the windows anew, since the editor may
    // open at any moment.
    for (int i = 0; i < 200; ++i) {
        HWND found = nullptr;
        // The result is ignored: EnumWindows also returns FALSE when the callback stops it, so
        // `found` is what tells.
        EnumWindows(FindShowEditor, reinterpret_cast<LPARAM>(&found));
        if (found) return found;
        Sleep(100);
    }
    return nullptr;
}

TEST_F(FexhostTool, ClosingTheShowEditorAppliesAndTheLastLineNamesTheFileToRender) {
    const std::wstring show = File(L"closed.pgx");
    // A file left by an earlier run must not be taken for the one this run writes.
    DeleteFileW(show.c_str());
    bool closed = false;
    // The callback runs while the editor is open and before its output is read. PostMessageW just
    // queues WM_CLOSE, so the callback returns without waiting for the editor to finish and the
    // reading of the pipes can start.
    const ToolRun r = Fexhost({L"ui", BuildPath(PANOGLIDE_MODULE), L"--record", show, L"--sample", L"none"}, [&] {
        // The window's close box, as a user clicks it: no question, the moves are applied.
        if (HWND main = ShowEditorWindow()) closed = PostMessageW(main, WM_CLOSE, 0, 0) != 0;
    });
    // Checked before the exit code, so a window that did not come up is reported as such and not
    // as a wrong result.
    ASSERT_TRUE(closed) << "no show editor window; " << r.err;
    ASSERT_EQ(r.exitCode, 0u) << r.err;
    // Compared as a whole: nothing else may be on stdout. The bytes E2 80 94 are the dash in
    // UTF-8.
    EXPECT_EQ(r.out, "result: ok \xE2\x80\x94 the show is in " + Utf8(show) + "\n");
    std::vector<uint8_t> record;
    std::string error;
    ASSERT_TRUE(ReadFileBytes(show, record, error)) << error;
    // The record the editor writes is 4096 bytes, although a show file can be much shorter, like
    // the 406 bytes of ShowFile.
    EXPECT_EQ(record.size(), 4096u);
    // That file renders.
    const ToolRun rendered = Fexhost({L"render", BuildPath(PANOGLIDE_MODULE), L"--record", show, L"--size", L"32x24",
                                      L"--out", File(L"closed.bmp")});
    EXPECT_EQ(rendered.exitCode, 0u) << rendered.err;
}

TEST_F(FexhostTool, VersionVerbHelpAndOptionsWithEquals) {
    ToolRun r = Fexhost({L"--version"});
    EXPECT_EQ(r.exitCode, 0u);
    EXPECT_EQ(r.out.compare(0, 8, "fexhost "), 0) << r.out;
    for (const wchar_t* verb : {L"info", L"render", L"record", L"ui"}) {
        r = Fexhost({verb, L"--help"});
        EXPECT_EQ(r.exitCode, 0u) << r.err;
        EXPECT_NE(r.out.find("fexhost " + Utf8(verb) + " MODULE"), std::string::npos) << r.out;
        // For info, the first mention of the verb must be its usage line and must not stand at the
        // very start of the output, because the search begins at position 1. For the other verbs
        // info's usage must not appear at all.
        EXPECT_EQ(r.out.find("fexhost info MODULE", 1),
                  verb == std::wstring(L"info") ? r.out.find("fexhost info") : std::string::npos)
            << "only the verb's own usage: " << r.out;
    }
    // Each option and its value form one argument here, joined by an equals sign; the size and the
    // colour checked below show that the values arrived.
    r = Fexhost({L"render", module_, L"--input=colour:102030", L"--size=3x2", L"--out=" + File(L"equals.bmp")});
    ASSERT_EQ(r.exitCode, 0u) << r.err;
    Picture p;
    std::string error;
    ASSERT_TRUE(ReadPictureFile(File(L"equals.bmp"), p, error)) << error;
    EXPECT_EQ(p.width, 3);
    EXPECT_EQ(p.At(0, 0)[2], 255 - 0x10);
}

// The number on the output's line "name: ...", or -1 when there is no such line.
double BenchValue(const std::string& out, const std::string& name) {
    // The leading line end keeps "fps" from matching inside "steady-fps". It also means that a
    // value on the very first line is not found.
    const size_t at = out.find("\n" + name + ": ");
    if (at == std::string::npos) return -1;
    // Skips the line end, the name, the colon and the space, which is the name's length plus 3;
    // atof then stops at the end of the number.
    return std::atof(out.c_str() + at + name.size() + 3);
}

TEST_F(FexhostTool, BenchPrintsTheMedianRenderTimeAndTheSteadyState) {
    // 15 frames: the last 7 are the steady part; the inverter copies its input once a frame.
    const ToolRun r =
        Fexhost({L"render", module_, L"--size", L"64x48", L"--frames", L"0-14", L"--warmup", L"5", L"--bench"});
    ASSERT_EQ(r.exitCode, 0u) << r.err;
    // Position 0 makes this the first line. Of the 15 frames, the 5 of the warm-up are not
    // counted.
    EXPECT_EQ(r.out.find("frames: 10\n"), 0u) << r.out;
    for (const char* line : {"median-ms: ", "fps: ", "steady-ms: ", "steady-fps: ", "copy-ms: ", "own-ms: "})
        EXPECT_NE(r.out.find(std::string("\n") + line), std::string::npos) << line << " in\n" << r.out;
    // The steady part is half of all 15 frames, rounded down, and so does not depend on the
    // warm-up.
    EXPECT_NE(r.out.find("\nsteady-frames: 7\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\ncopy-calls: 7\n"), std::string::npos) << r.out;
    const double steady = BenchValue(r.out, "steady-ms"), copy = BenchValue(r.out, "copy-ms");
    const double own = BenchValue(r.out, "own-ms");
    // Tells a missing line from a time of zero, since BenchValue gives -1 when the line is not
    // there.
    EXPECT_GE(copy, 0) << r.out;
    // The copies are timed inside the render calls they belong to.
    EXPECT_LE(copy, steady) << r.out;
    // Leaves room for three printed values that are each rounded to a thousandth: 3 * 0.0005 =
    // 0.0015.
    EXPECT_NEAR(own, steady - copy, 0.0015) << r.out;
}

TEST_F(FexhostTool, BenchOfAnEffectThatWritesTheHostImageItselfAtEitherDepth) {
    // Panoglide fills the target without the host's CopyTo, into 24-bit and 32-bit images.
    for (const wchar_t* bits : {L"24", L"32"}) {
        // Four frames without a warm-up give a steady half of two.
        const ToolRun r = Fexhost({L"render", BuildPath(PANOGLIDE_MODULE), L"--size", L"32x24", L"--bits", bits,
                                   L"--frames", L"0-3", L"--warmup", L"0", L"--bench"});
        ASSERT_EQ(r.exitCode, 0u) << r.err;
        EXPECT_NE(r.out.find("size: 32x24 " + Utf8(bits) + "-bit\n"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("\nsteady-frames: 2\n"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("\ncopy-calls: 0\n"), std::string::npos) << r.out;
        // An exact zero also shows that the line was printed, because a missing one would give -1.
        EXPECT_EQ(BenchValue(r.out, "copy-ms"), 0.0) << r.out;
    }
    // One frame has no steady half: the steady lines are left out, the others stay.
    const ToolRun one =
        Fexhost({L"render", module_, L"--size", L"8x8", L"--frames", L"0", L"--warmup", L"0", L"--bench"});
    ASSERT_EQ(one.exitCode, 0u) << one.err;
    EXPECT_NE(one.out.find("frames: 1\n"), std::string::npos) << one.out;
    // The bare word is searched for, so it covers steady-ms, steady-fps and steady-frames
    // together. Half of one frame, rounded down, is none.
    EXPECT_EQ(one.out.find("steady"), std::string::npos) << one.out;
}

}  // namespace

TEST_F(FexhostTool, AviOutputHoldsTheSameFramesUpright) {
    // Ends with --out on purpose: each of the two variants appends just its file name, so both
    // renders get the same options.
    const std::vector<std::wstring> common = {L"render",   module_, L"--input", L"pattern", L"--size", L"7x5",
                                              L"--frames", L"0-2",  L"--rate",  L"25/1",    L"--out"};
    std::vector<std::wstring> toAvi = common, toBmp = common;
    toAvi.push_back(File(L"cl\u00efp \u03a9.avi"));
    toBmp.push_back(File(L"still%04d.bmp"));
    ToolRun r = Fexhost(toAvi);
    ASSERT_EQ(r.exitCode, 0u) << r.err;
    // The literal is split after \x97 because a hexadecimal escape takes in all hex digits that
    // follow, and the 5 of the size would become part of it. C3 97 is the multiplication sign in
    // UTF-8.
    EXPECT_EQ(r.out, "wrote 3 frames to " + Utf8(toAvi.back()) +
                         " (7\xC3\x97"
                         "5, 25 fps)\n");
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(ReadFileBytes(toAvi.back(), bytes, error)) << error;
    // The header checks below read up to byte 35.
    ASSERT_GT(bytes.size(), 36u);
    // 12 bytes of RIFF header and 12 of the first LIST header put the main header chunk at 24. Its
    // id and length take 8 more, so its data starts at 32 with the time per frame: 1000000 / 25 =
    // 40000 microseconds.
    EXPECT_EQ(std::memcmp(&bytes[24], "avih", 4), 0);
    uint32_t microseconds = 0;
    std::memcpy(&microseconds, &bytes[32], 4);
    EXPECT_EQ(microseconds, 40000u);  // the main header's time per frame at 25/1
    r = Fexhost(toBmp);
    ASSERT_EQ(r.exitCode, 0u) << r.err;

    // The AVIFile library has to be initialised before its other calls, and AVIFileExit at the end
    // balances this one.
    AVIFileInit();
    PAVIFILE file = nullptr;
    // Wine's AVI reader opens files by their ANSI names; it reads a copy under a plain name.
    ASSERT_TRUE(CopyFileW(toAvi.back().c_str(), File(L"clip-read.avi").c_str(), FALSE));
    ASSERT_EQ(AVIFileOpenW(&file, File(L"clip-read.avi").c_str(), OF_READ, nullptr), AVIERR_OK);
    PAVISTREAM stream = nullptr;
    ASSERT_EQ(AVIFileGetStream(file, &stream, streamtypeVIDEO, 0), AVIERR_OK);
    AVISTREAMINFOW info{};
    AVIStreamInfoW(stream, &info, sizeof info);
    EXPECT_EQ(info.dwLength, 3u);
    // The stream gives its rate as a fraction, and writers may choose different scales for the
    // same rate, so the quotient is compared and not the two numbers.
    EXPECT_EQ(info.dwRate / info.dwScale, 25u);
    for (int frame = 0; frame < 3; ++frame) {
        // 240 bytes, twice the 120 a frame needs, so that a frame stored too large shows up in
        // `got` and does not fail the read for lack of room.
        std::vector<uint8_t> bytes(8 * 5 * 3 * 2);
        LONG got = 0;
        ASSERT_EQ(AVIStreamRead(stream, frame, 1, bytes.data(), static_cast<LONG>(bytes.size()), &got, nullptr),
                  AVIERR_OK);
        ASSERT_EQ(got, 24 * 5);  // 7 pixels of 3 bytes padded to 24, five rows
        Picture still;
        std::string error;
        wchar_t name[32];
        swprintf(name, 32, L"still%04d.bmp", frame);
        ASSERT_TRUE(ReadPictureFile(File(name), still, error)) << error;
        // The stills are read top line first. Picture row 0 is therefore compared with the last of
        // the five stored rows, at byte 4 * 24 = 96, and row 4 with the one at byte 0; the 3
        // padding bytes of each row are left out.
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)  // AVI rows are stored bottom line first
                ASSERT_EQ(std::memcmp(&bytes[(4 - y) * 24 + x * 3], still.At(x, y), 3), 0)
                    << frame << ": " << x << "," << y;
    }
    // Released from the inside out: the stream belongs to the file, and the file to the library
    // that is shut down last.
    AVIStreamRelease(stream);
    AVIFileRelease(file);
    AVIFileExit();
}
