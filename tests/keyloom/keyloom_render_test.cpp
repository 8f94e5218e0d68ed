// Keyloom's render through the host stand-in: the clip frame of the position, keyed and
// laid over the input at its placement; the input unchanged on every failure.
#include <gtest/gtest.h>

#include <windows.h>
#include <psapi.h>

#include <climits>
#include <cstring>

#include "Commands.h"
#include "ImageFile.h"
#include "KeyloomHarness.h"
#include "KeyRule.h"
#include "PixelRules.h"

using namespace fexhost;
using namespace keyloom_test;
using overlay::kAviFileReader;
using overlay::KeyloomRecord;
using overlay::kMediaGraphReader;
using overlay::kNoSource;

namespace {

// The clips' bands (scripts/make-keyloom-fixtures.sh), scaled over a whole 720 x 480
// frame: top third reddish, middle third the frame number's bits, bottom third key green.
int ShownFrame(HostImage& out) {
    const int w = out.GetWidth(), h = out.GetHeight();
    int n = 0;
    for (int i = 0; i < 4; ++i) {
        const uint8_t* p = out.At(i * w / 4 + w / 8, h / 2);
        if (p[0] > 200 && p[1] > 200 && p[2] > 200)
            n = n * 2 + 1;
        else if (p[0] < 60 && p[1] < 60 && p[2] < 60)
            n = n * 2;
        else
            return -1;
    }
    const uint8_t* top = out.At(w / 2, h / 6);
    if (!(top[2] > 180 && top[1] < 80 && top[0] < 80)) return -1;  // upright: red on top
    return n;
}

const ImageShape kFrame{720, 480, 24, true};

TEST(KeyloomModule, DeclaresTheDefaultRecordAndItsIdentity) {
    Keyloom k;
    const std::vector<uint8_t> stored = k.effect->Record();
    ASSERT_EQ(stored.size(), 560u);
    const KeyloomRecord defaults;
    EXPECT_EQ(std::memcmp(stored.data(), &defaults, sizeof defaults), 0);
    EXPECT_EQ(defaults.transparency, 100);
    const Registration reg = RegisterModule(*k.module);
    EXPECT_EQ(reg.descriptor->name, L"Keyloom");
    EXPECT_EQ(reg.descriptor->category, L"Nodera Effects");
    EXPECT_EQ(reg.descriptor->version, L"1.0");
    EXPECT_TRUE(RTFx::SameGuid(reg.descriptor->effectId, RTFx::EffectId_Keyloom));
    EXPECT_NE(std::strstr(k.effect->Certificate(), "766732BB-B2A9-4BB1-B95A-8E4A2F44354D"), nullptr);
}

TEST(KeyloomRender, EveryFailureGivesExactlyTheInputFrame) {
    struct Case {
        const char* what;
        std::wstring path;
        int kind;
        int frame;
        bool loop, hold;
    };
    const Case cases[] = {
        {"no movie", L"", kAviFileReader, 0, false, false},
        {"missing file", Clip("no-such-file.avi"), kAviFileReader, 0, false, false},
        {"missing file, graph", Clip("no-such-file.avi"), kMediaGraphReader, 0, false, false},
        {"kind 0", Clip("counter-32x24.avi"), kNoSource, 0, false, false},
        {"kind 3", Clip("counter-32x24.avi"), 3, 0, false, false},
        {"past the end", Clip("counter-32x24.avi"), kAviFileReader, 10, false, false},
        {"past the end, graph", Clip("counter-32x24.avi"), kMediaGraphReader, 10, false, false},
        {"negative position", Clip("counter-32x24.avi"), kAviFileReader, -1, true, false},
        {"not a movie", Clip("not-a-movie.avi"), kAviFileReader, 0, false, false},
        {"not a movie, graph", Clip("not-a-movie.avi"), kMediaGraphReader, 0, false, false},
        {"damaged header", Clip("corrupt-header.avi"), kAviFileReader, 0, false, false},
        {"damaged header, graph", Clip("corrupt-header.avi"), kMediaGraphReader, 0, false, false},
        {"truncated, frame lost", Clip("truncated.avi"), kAviFileReader, 8, false, false},
        {"empty MPEG", Clip("empty.mpg"), kMediaGraphReader, 0, false, false},
    };
    auto input = PatternImage(kFrame);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Keyloom k;
        KeyloomRecord r = Record(c.path, c.kind);
        r.loop = c.loop;
        r.hold = c.hold;
        k.Store(r);
        auto out = k.Render(*input, c.frame);
        EXPECT_TRUE(SamePixels(*out, *input));
        EXPECT_EQ(input->lastCopyMode, 2);
    }
}

TEST(KeyloomRender, ShowsClipFrameNUprightWithLoopAndHold) {
    auto input = PatternImage(kFrame);
    for (int kind : {kAviFileReader, kMediaGraphReader}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        Keyloom k;
        KeyloomRecord r = Record(Clip("counter-32x24.avi"), kind);
        k.Store(r);
        for (int n : {0, 7, 3, 4}) EXPECT_EQ(ShownFrame(*k.Render(*input, n)), n);
        r.loop = 1;
        k.Store(r);
        EXPECT_EQ(ShownFrame(*k.Render(*input, 25)), 5);
        r.loop = 0;
        r.hold = 1;
        k.Store(r);
        EXPECT_EQ(ShownFrame(*k.Render(*input, 25)), 9);
        // Without a key the clip is opaque: its red band has the clip's exact colour.
        auto out = k.Render(*input, 2);
        const uint8_t* p = out->At(360, 80);
        EXPECT_EQ(p[0], 40);
        EXPECT_EQ(p[1], 40);
        EXPECT_EQ(p[2], 220);
    }
}

TEST(KeyloomRender, KeyedAreaShowsTheVideoAndTheRestOfTheClipStays) {
    auto input = PatternImage(kFrame);
    for (int kind : {kAviFileReader, kMediaGraphReader}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        Keyloom k;
        KeyloomRecord r = Record(Clip("counter-32x24.avi"), kind);
        SetKey(r, 0, 200, 0, 10, 100, 0);
        k.Store(r);
        auto out = k.Render(*input, 6);
        // The bottom band (key green) is fully transparent: the input exactly, away from the
        // band's edge, where scaling mixes the green with the bits above it.
        EXPECT_EQ(CountDifferences(*out, *input, 0, 340, 720, 480, true), 0);
        EXPECT_EQ(ShownFrame(*out), 6);

        // T = 0: keyed pixels are opaque grey, alpha 254 over the video.
        SetKey(r, 0, 200, 0, 10, 0, 0);
        k.Store(r);
        out = k.Render(*input, 6);
        const uint8_t grey = keyloom::GreyValue(0, 200, 0);
        for (auto [x, y] : {std::pair{10, 400}, {700, 470}, {333, 350}}) {
            const uint8_t* in = input->At(x, y);
            const uint8_t* o = out->At(x, y);
            for (int c = 0; c < 3; ++c) EXPECT_EQ(o[c], overlay::BlendChannel(254, in[c], grey)) << x << "," << y;
        }
    }
}

TEST(KeyloomRender, ADarkKeyWithFullSmoothingLeavesTheFrameOutsideThePlacementAlone) {
    auto input = PatternImage({720, 480, 32, false});
    Keyloom k;
    // Placement (90, 60)-(270, 180): frame pixels x 180..539, y 120..359.
    KeyloomRecord r = Record(Clip("counter-32x24.avi"), kAviFileReader, {90, 60, 270, 180});
    SetKey(r, 0, 0, 0, 0, 100, 100);
    k.Store(r);
    auto out = k.Render(*input, 1);
    EXPECT_EQ(CountDifferences(*out, *input, 180, 120, 540, 360, false), 0);
    EXPECT_GT(CountDifferences(*out, *input, 180, 120, 540, 360, true), 0);
    // The fourth byte of a 32-bit frame is never written.
    for (int y : {0, 200, 479})
        for (int x : {0, 300, 719}) EXPECT_EQ(out->At(x, y)[3], 0x33);
}

TEST(KeyloomRender, AnyStoredPlacementShowsOnlyItsPartInTheFrameOrNothing) {
    // A record can hold any numbers; each preview pixel is two frame pixels here, so these
    // reach billions of pixels past the frame.
    auto input = PatternImage(kFrame);
    const uint8_t red[3] = {40, 40, 220};  // the clip's top band
    for (int kind : {kAviFileReader, kMediaGraphReader}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        Keyloom k;
        // Hundreds of millions of rows tall: every frame row is the clip's top row, red.
        for (overlay::Placement tall :
             {overlay::Placement{0, 0, 360, 1073742064}, overlay::Placement{0, 0, 360, 2147483632}}) {
            k.Store(Record(Clip("counter-32x24.avi"), kind, tall));
            for (int n = 0; n < 3; ++n) {
                auto out = k.Render(*input, n);
                for (int y = 0; y < 480; y += 7)
                    for (int x = 0; x < 720; x += 5) ASSERT_EQ(std::memcmp(out->At(x, y), red, 3), 0) << x << "," << y;
            }
        }
        // Reaching past every edge: the frame lies between two clip pixels' centres, one
        // colour of the clip everywhere.
        k.Store(Record(Clip("counter-32x24.avi"), kind, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}));
        auto out = k.Render(*input, 1);
        EXPECT_GT(CountDifferences(*out, *input, 0, 0, 720, 480, true), 720 * 480 - 10);
        for (int y = 0; y < 480; y += 7)
            for (int x = 0; x < 720; x += 5)
                ASSERT_EQ(std::memcmp(out->At(x, y), out->At(0, 0), 3), 0) << x << "," << y;
        // Far off the frame's left, its bottom, reversed or empty: nothing.
        for (overlay::Placement none :
             {overlay::Placement{INT_MIN, 0, -2000000000, 240}, overlay::Placement{0, 1073742064, 360, 2147483632},
              overlay::Placement{INT_MAX, INT_MAX, INT_MIN, INT_MIN}, overlay::Placement{270, 180, 90, 60},
              overlay::Placement{INT_MIN, INT_MIN, INT_MIN, INT_MIN}}) {
            k.Store(Record(Clip("counter-32x24.avi"), kind, none));
            for (int n = 0; n < 3; ++n)
                EXPECT_TRUE(SamePixels(*k.Render(*input, n), *input)) << none.left << "," << none.top;
        }
        // Partly off the left edge by billions of pixels: only the visible part changes.
        k.Store(Record(Clip("counter-32x24.avi"), kind, {INT_MIN, 20, 110, 70}));
        out = k.Render(*input, 1);
        EXPECT_EQ(CountDifferences(*out, *input, 0, 40, 220, 140, false), 0);
        EXPECT_GT(CountDifferences(*out, *input, 0, 40, 220, 140, true), 0);
    }
}

TEST(KeyloomRender, AChangedPathReplacesTheSourceAndAMissingMovieIsTriedAgain) {
    auto input = PatternImage(kFrame);
    Keyloom k;
    KeyloomRecord r = Record(Clip("counter-32x24.avi"), kAviFileReader);
    r.hold = 1;
    k.Store(r);
    EXPECT_EQ(ShownFrame(*k.Render(*input, 12)), 9);  // ten frames: holds 9
    r = Record(Clip("counter-cinepak.avi"), kAviFileReader);
    k.Store(r);
    EXPECT_EQ(ShownFrame(*k.Render(*input, 3)), 3);
    r = Record(Clip("counter-322x6.avi"), kMediaGraphReader);
    r.hold = 1;
    k.Store(r);
    auto out = k.Render(*input, 12);  // four frames: holds 3
    EXPECT_EQ(ShownFrame(*out), 3);

    // A path that does not open yet passes the input through, and opens once it can.
    const std::wstring later = Scratch("arrives-later.avi");
    DeleteFileW(later.c_str());
    r = Record(later, kAviFileReader);
    k.Store(r);
    EXPECT_TRUE(SamePixels(*k.Render(*input, 2), *input));
    ASSERT_TRUE(CopyFileW(Clip("counter-32x24.avi").c_str(), later.c_str(), FALSE));
    EXPECT_EQ(ShownFrame(*k.Render(*input, 2)), 2);
    // Opened once and kept: the file is held open, or gone without the frames going.
    const BOOL deleted = DeleteFileW(later.c_str());
    EXPECT_EQ(ShownFrame(*k.Render(*input, 4)), 4) << "deleted: " << deleted;
}

struct Usage {
    uintptr_t nextHandle = 0;
    SIZE_T committed = 0;
};

// Wine answers no handle or GDI object counts, so handles are measured by where the next
// new one lands: the table hands out its lowest free slot, and leaked handles push that up.
// Leaked bitmaps, layers and sample buffers show in the committed memory.
Usage Measure() {
    Usage u;
    HANDLE probe = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    u.nextHandle = reinterpret_cast<uintptr_t>(probe);
    CloseHandle(probe);
    PROCESS_MEMORY_COUNTERS m{};
    m.cb = sizeof m;
    if (GetProcessMemoryInfo(GetCurrentProcess(), &m, sizeof m)) u.committed = m.PagefileUsage;
    return u;
}

TEST(KeyloomRender, AThousandRendersLeakNoHandlesBitmapsOrMemory) {
    auto input = PatternImage({320, 240, 24, true});
    for (int kind : {kAviFileReader, kMediaGraphReader}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        Keyloom k;
        KeyloomRecord a = Record(Clip("counter-32x24.avi"), kind);
        SetKey(a, 0, 200, 0, 10, 100, 20);
        a.loop = 1;
        KeyloomRecord b = a;
        overlay::SetPathText(b.path, [] {
            auto p = Clip("counter-cinepak.avi");
            return std::u16string(p.begin(), p.end());
        }());
        // Warm-up: the first renders load the codecs and filters for good.
        for (int i = 0; i < 60; ++i) {
            k.Store(i % 30 < 15 ? a : b);
            k.Render(*input, i);
        }
        // Measured with the movie closed (an empty path drops the source), so the threads
        // and handles of a live graph do not count, only what outlives it. The stand-in
        // keeps released objects until swept; sweeping leaves what the module holds.
        KeyloomRecord none = a;
        overlay::SetPathText(none.path, u"");
        const auto settle = [&] {
            k.Store(none);
            k.Render(*input, 0);
            SweepReleased();
            Sleep(300);
        };
        settle();
        const Usage before = Measure();
        for (int i = 0; i < 1000; ++i) {
            // A new path every hundred frames: the source is replaced, not piled up.
            if (i % 100 == 0) k.Store((i / 100) % 2 ? b : a);
            k.Render(*input, i);
            SweepReleased();
        }
        settle();
        const Usage after = Measure();
        std::printf("kind %d: next handle %#lx -> %#lx, committed bytes %lu -> %lu\n", kind,
                    static_cast<unsigned long>(before.nextHandle), static_cast<unsigned long>(after.nextHandle),
                    static_cast<unsigned long>(before.committed), static_cast<unsigned long>(after.committed));
        ASSERT_NE(before.committed, 0u);
        // Handle values step by 4; a handful of slots may be taken by the system's own work.
        EXPECT_LE(after.nextHandle, before.nextHandle + 16 * 4);
        // One leaked 320 x 240 layer per render would be 300 MB.
        EXPECT_LT(after.committed, before.committed + 8 * 1024 * 1024);
    }
}

TEST(KeyloomCommandLine, RenderOfAKeyedClipShowsTheVideoInTheKeyedArea) {
    const std::wstring record = Scratch("keyed.rec");
    const std::wstring pattern = Scratch("keyed-%04d.bmp");
    ASSERT_EQ(RunFexhost({L"record", WindowsPath(Widen(KEYLOOM_MODULE)), L"--set", L"path=" + Clip("counter-32x24.avi"),
                          L"--set", L"kind=2", L"--set", L"placement=0,0,360,240", L"--set", L"key=0,200,0", L"--set",
                          L"tolerance=10", L"--set", L"transparency=100", L"--set", L"loop=1", L"--out", record}),
              0);
    ASSERT_EQ(RunFexhost({L"render", WindowsPath(Widen(KEYLOOM_MODULE)), L"--record", record, L"--input",
                          L"colour:3050F0", L"--frames", L"11-12", L"--out", pattern}),
              0);
    for (int frame : {11, 12}) {
        Picture picture;
        std::string error;
        char name[64];
        std::snprintf(name, sizeof name, "keyed-%04d.bmp", frame);
        ASSERT_TRUE(ReadPictureFile(Scratch(name), picture, error)) << error;
        // The keyed bottom third shows the input colour; the bits show frame 11 mod 10 = 1.
        const uint8_t* keyed = picture.At(360, 440);
        EXPECT_EQ(keyed[2], 0x30);
        EXPECT_EQ(keyed[1], 0x50);
        EXPECT_EQ(keyed[0], 0xF0);
        const uint8_t* lastBit = picture.At(7 * 720 / 8, 240);
        EXPECT_EQ(lastBit[0] > 200, frame % 10 == 1) << frame;
        const uint8_t* top = picture.At(360, 80);
        EXPECT_EQ(top[2], 220);
    }
}

}  // namespace
