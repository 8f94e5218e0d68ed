// Both movie readers on the numbered clips. Every check reads the frame's pixels: the frame
// number it shows, its upright bands, the 322-pixel rows' right-edge marker.
//
// Clip choice and Wine: Video for Windows under Wine returns stale frames on random access
// to top-down uncompressed AVIs, so the uncompressed clips here are bottom-up (the usual DIB
// order); random access through a decompressor is tested on Cinepak, which Wine decodes
// exactly (its MS Video 1 decoder exchanges red and blue). MPEG-1 program streams seek only
// approximately under Wine's GStreamer splitter, so MPEG frames are checked in sequence.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

#include "AviFileReader.h"
#include "ClipPixels.h"
#include "MediaGraphReader.h"

namespace keyloom {
namespace {

using test::FixturePath;
using test::FrameNumberOf;

class MovieSourceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(gdiplus_.Start()); }
    overlay::GdiPlusSession gdiplus_;
};

struct Clip {
    int kind;
    const char* file;
    int width, height, count;
};

// Random access in an order that is neither forwards nor one step at a time.
const int kScatter[] = {5, 0, 9, 3, 4, 8, 1};

TEST_F(MovieSourceTest, AviClipsGiveFrameNAsFrameNInBothReaders) {
    const Clip clips[] = {
        {kAviFileReader, "counter-32x24.avi", 32, 24, 10},
        {kAviFileReader, "counter-cinepak.avi", 64, 48, 10},
        {kMediaGraphReader, "counter-32x24.avi", 32, 24, 10},
        {kMediaGraphReader, "counter-cinepak.avi", 64, 48, 10},
    };
    for (const Clip& c : clips) {
        SCOPED_TRACE(std::string(c.file) + " kind " + std::to_string(c.kind));
        std::unique_ptr<MovieSource> source = CreateMovieSource(c.kind);
        ASSERT_TRUE(source);
        ASSERT_EQ(source->Open(FixturePath(c.file).c_str()), 0);
        EXPECT_EQ(source->GetWidth(), c.width);
        EXPECT_EQ(source->GetHeight(), c.height);
        EXPECT_EQ(source->GetFrameCount(), c.count);
        for (int n : kScatter) {
            ClipFrame f;
            ASSERT_TRUE(source->DecodeFrame(n, f)) << "frame " << n;
            EXPECT_EQ(FrameNumberOf(f), n);
            overlay::BitmapPtr b = source->GetFrame(n);
            ASSERT_TRUE(b && *b) << "frame " << n;
            EXPECT_EQ(b->Width(), c.width);
            EXPECT_EQ(b->Height(), c.height);
            EXPECT_EQ(FrameNumberOf(*b), n);
        }
        EXPECT_FALSE(source->GetFrame(c.count)) << "one past the end";
        EXPECT_FALSE(source->GetFrame(-1));
        source->Close();
    }
}

TEST_F(MovieSourceTest, LoopAndHoldPickTheFrameByItsPixels) {
    for (int kind : {kAviFileReader, kMediaGraphReader}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        std::unique_ptr<MovieSource> source = CreateMovieSource(kind);
        ASSERT_EQ(source->Open(FixturePath("counter-32x24.avi").c_str()), 0);
        source->SetLoop(true);
        for (auto [n, shown] : {std::pair{0, 0}, {9, 9}, {10, 0}, {25, 5}}) {
            overlay::BitmapPtr b = source->GetFrameAt(n);
            ASSERT_TRUE(b) << n;
            EXPECT_EQ(FrameNumberOf(*b), shown) << n;
        }
        source->SetLoop(false);
        source->SetHold(true);
        for (int n : {10, 25}) {
            overlay::BitmapPtr b = source->GetFrameAt(n);
            ASSERT_TRUE(b) << n;
            EXPECT_EQ(FrameNumberOf(*b), 9) << n;
        }
        source->SetHold(false);
        EXPECT_FALSE(source->GetFrameAt(10));
        EXPECT_TRUE(source->GetFrameAt(9));
    }
}

TEST_F(MovieSourceTest, RowsNotAMultipleOfFourBytesComeOutUnsheared) {
    // 322 * 3 = 966 bytes: each stored row carries two bytes of padding. A reader that
    // ignored them would shift every row by two more bytes, scrambling the colours and
    // moving the blue marker off the right edge.
    for (int kind : {kAviFileReader, kMediaGraphReader}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        std::unique_ptr<MovieSource> source = CreateMovieSource(kind);
        ASSERT_EQ(source->Open(FixturePath("counter-322x6.avi").c_str()), 0);
        ASSERT_EQ(source->GetWidth(), 322);
        ASSERT_EQ(source->GetFrameCount(), 4);
        for (int n : {2, 0, 3}) {
            ClipFrame f;
            ASSERT_TRUE(source->DecodeFrame(n, f));
            EXPECT_EQ(FrameNumberOf(f), n);
            for (int y = 0; y < 2; ++y) {
                const uint8_t* left = f.Pixel(0, y);
                const uint8_t* marker = f.Pixel(320, y);
                const uint8_t* last = f.Pixel(321, y);
                const uint8_t* before = f.Pixel(319, y);
                EXPECT_EQ((std::array<int, 3>{left[2], left[1], left[0]}), (std::array<int, 3>{220, 40, 40})) << y;
                EXPECT_EQ((std::array<int, 3>{marker[2], marker[1], marker[0]}), (std::array<int, 3>{40, 40, 220}))
                    << y;
                EXPECT_EQ((std::array<int, 3>{last[2], last[1], last[0]}), (std::array<int, 3>{40, 40, 220})) << y;
                EXPECT_EQ(before[2], 220) << y;
            }
            overlay::BitmapPtr b = source->GetFrame(n);
            ASSERT_TRUE(b);
            EXPECT_EQ(FrameNumberOf(*b), n);
        }
    }
}

TEST_F(MovieSourceTest, MpegOpensThroughTheSystemFileSourceAndGivesDoubleSizeFrames) {
    MediaGraphReader reader;
    ASSERT_EQ(reader.Open(FixturePath("counter-mpeg1.mpg").c_str()), 0);
    EXPECT_FALSE(reader.isAvi());
    // The host's own MPEG filter does not exist outside the host.
    EXPECT_TRUE(reader.usedFileSourceForMpeg());
    EXPECT_EQ(reader.GetWidth(), 64);
    EXPECT_EQ(reader.GetHeight(), 48);
    ASSERT_GT(reader.GetFrameCount(), 8);
    std::printf("MPEG clip: %d frames, %s mode\n", reader.GetFrameCount(),
                reader.mode() == MediaGraphReader::Mode::Step ? "step" : "seek");

    ClipFrame first;
    ASSERT_TRUE(reader.DecodeFrame(0, first));
    EXPECT_EQ(FrameNumberOf(first), 0);
    // The MPEG path hands out its bitmaps at twice the frame size, still upright.
    overlay::BitmapPtr b = reader.GetFrame(0);
    ASSERT_TRUE(b && *b);
    EXPECT_EQ(b->Width(), 128);
    EXPECT_EQ(b->Height(), 96);
    EXPECT_EQ(FrameNumberOf(*b), 0);
    // Program streams seek only approximately through Wine's splitter, so later frames
    // are checked for being whole, upright frames of the clip, not for their number.
    for (int n : {7, 30, 3}) {
        ClipFrame f;
        ASSERT_TRUE(reader.DecodeFrame(n, f)) << n;
        EXPECT_GE(FrameNumberOf(f), 0) << n;
    }
    EXPECT_FALSE(reader.GetFrame(reader.GetFrameCount()));
}

TEST_F(MovieSourceTest, StepModeTakesTheNextFrameWithoutSeeking) {
    MediaGraphReader reader;
    ASSERT_EQ(reader.Open(FixturePath("counter-mpeg1.mpg").c_str()), 0);
    if (reader.mode() != MediaGraphReader::Mode::Step) {
        // Wine's filter graph reports that it cannot step frames; the reader then reads
        // the clip in seek mode (tested above) instead of failing to open it.
        GTEST_SKIP() << "this graph cannot step frames";
    }
    ClipFrame f;
    ASSERT_TRUE(reader.DecodeFrame(0, f));
    int previous = FrameNumberOf(f);
    const int seeks = reader.seekCount();
    for (int n = 1; n < 6; ++n) {
        ASSERT_TRUE(reader.DecodeFrame(n, f)) << n;
        EXPECT_EQ(FrameNumberOf(f), (previous + 1) % 16) << n;
        previous = FrameNumberOf(f);
    }
    EXPECT_EQ(reader.seekCount(), seeks);
}

// The pixels of two frames; the bytes padding each row to 4 are whatever the decoder left.
bool SamePixels(const ClipFrame& a, const ClipFrame& b) {
    if (a.width != b.width || a.height != b.height) return false;
    for (int y = 0; y < a.height; ++y)
        if (std::memcmp(a.Pixel(0, y), b.Pixel(0, y), static_cast<size_t>(a.width) * 3) != 0) return false;
    return true;
}

TEST_F(MovieSourceTest, AviClipsReadForwardGiveSeekModesFramesAndSeekOnlyOnAJumpOrALoop) {
    const Clip clips[] = {
        {kMediaGraphReader, "counter-32x24.avi", 32, 24, 10},
        {kMediaGraphReader, "counter-cinepak.avi", 64, 48, 10},
        {kMediaGraphReader, "counter-322x6.avi", 322, 6, 4},
    };
    for (const Clip& c : clips) {
        SCOPED_TRACE(c.file);
        MediaGraphReader forward, seeking(&CheckMovieFileAt, false);
        ASSERT_EQ(forward.Open(FixturePath(c.file).c_str()), 0);
        ASSERT_EQ(seeking.Open(FixturePath(c.file).c_str()), 0);
        EXPECT_EQ(forward.mode(), MediaGraphReader::Mode::Stream);
        EXPECT_EQ(seeking.mode(), MediaGraphReader::Mode::Seek);
        // The clip through, again from the start (a loop), a hold on one frame, jumps both ways.
        std::vector<int> order;
        for (int n = 0; n < c.count; ++n) order.push_back(n);
        for (int n : {0, 1, 2, 2, 2, c.count - 1, c.count - 1, 1, 3, c.count - 2, c.count - 1, 0}) order.push_back(n);
        int seeksThrough = -1;
        for (size_t i = 0; i < order.size(); ++i) {
            const int n = order[i];
            ClipFrame a, b;
            ASSERT_TRUE(forward.DecodeFrame(n, a)) << "frame " << n << " at " << i;
            ASSERT_TRUE(seeking.DecodeFrame(n, b)) << "frame " << n << " at " << i;
            EXPECT_EQ(FrameNumberOf(a), n % 16) << i;
            EXPECT_EQ(a.width, b.width);
            EXPECT_EQ(a.height, b.height);
            EXPECT_TRUE(SamePixels(a, b)) << "frame " << n << " at " << i << " differs from seek mode's";
            if (i + 1 == static_cast<size_t>(c.count)) seeksThrough = forward.seekCount();
        }
        EXPECT_EQ(seeksThrough, 1) << "more than the first seek on the way through";
        EXPECT_EQ(forward.mode(), MediaGraphReader::Mode::Stream);
        EXPECT_FALSE(forward.timedOut());
        forward.Close();
        seeking.Close();
    }
}

TEST(EndsWithAvi, TakesTheAviPathForAnyCaseOfTheExtensionOnly) {
    EXPECT_TRUE(EndsWithAvi(L"C:\\clips\\A.AVI"));
    EXPECT_TRUE(EndsWithAvi(L"c.aVi"));
    EXPECT_TRUE(EndsWithAvi(L"avi"));
    EXPECT_FALSE(EndsWithAvi(L"clip.mpg"));
    EXPECT_FALSE(EndsWithAvi(L"clip.avi.mpg"));
    EXPECT_FALSE(EndsWithAvi(L"vi"));
    EXPECT_FALSE(EndsWithAvi(nullptr));
}

TEST_F(MovieSourceTest, DamagedOrMissingFilesFailCleanlyAndNeverGiveAWrongFrame) {
    struct Damaged {
        const char* file;
        bool intactFramesStayRight;  // frames that come back show their own number
    };
    const Damaged files[] = {
        {"truncated.avi", true},     {"corrupt-header.avi", false}, {"corrupt-data.avi", false},
        {"not-a-movie.avi", false},  {"truncated.mpg", false},      {"empty.mpg", false},
        {"no-such-file.avi", false}, {"no-such-file.mpg", false},
    };
    for (int kind : {kAviFileReader, kMediaGraphReader}) {
        for (const Damaged& d : files) {
            SCOPED_TRACE(std::string(d.file) + " kind " + std::to_string(kind));
            const auto started = std::chrono::steady_clock::now();
            std::unique_ptr<MovieSource> source = CreateMovieSource(kind);
            const long code = source->Open(FixturePath(d.file).c_str());
            int frames = 0;
            if (code == 0) {
                for (int n = 0; n < source->GetFrameCount() && n < 12; ++n) {
                    ClipFrame f;
                    if (!source->DecodeFrame(n, f)) continue;
                    ++frames;
                    EXPECT_EQ(f.width, source->GetWidth());
                    EXPECT_EQ(f.rows.size(), static_cast<size_t>(f.stride) * f.height);
                    // Wine's splitter seeks a file without an index only approximately; the
                    // AVI file functions either find a frame or give none.
                    if (d.intactFramesStayRight && kind == kAviFileReader) {
                        EXPECT_EQ(FrameNumberOf(f), n);
                    }
                }
                EXPECT_FALSE(source->GetFrame(source->GetFrameCount()));
            } else {
                EXPECT_LT(code, 0);
            }
            source->Close();
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            std::printf("%-20s kind %d: open %s, %d frames, %.2f s\n", d.file, kind, code == 0 ? "ok" : "failed",
                        frames, seconds);
        }
    }
}

TEST_F(MovieSourceTest, AGraphStuckOnItsFirstFrameIsGivenUpAndNotAskedAgain) {
    // Cut inside a packet, the program stream never reaches the graph: the file check
    // refuses it. Past the check, the system's splitter waits for the rest of the packet,
    // and the graph gets stuck while it opens (then the open counts as timed out, so that
    // the effect does not open it again) or on the first frame asked for; either way the
    // reader gives it up and never asks it again.
    MediaGraphReader checked;
    EXPECT_EQ(checked.Open(FixturePath("truncated.mpg").c_str()), VFW_E_INVALID_FILE_FORMAT);
    EXPECT_FALSE(checked.timedOut());

    MediaGraphReader reader([](const wchar_t*, bool) -> const char* { return nullptr; });
    const long opened = reader.Open(FixturePath("truncated.mpg").c_str());
    ClipFrame f;
    if (opened == 0) {
        EXPECT_FALSE(reader.DecodeFrame(0, f));
    } else {
        EXPECT_EQ(opened, kSourceTimedOut);
    }
    EXPECT_TRUE(reader.timedOut());
    const int seeks = reader.seekCount();
    EXPECT_FALSE(reader.DecodeFrame(1, f));
    EXPECT_FALSE(reader.GetFrame(2));
    EXPECT_EQ(reader.seekCount(), seeks) << "the graph was asked again";
}

TEST(CreateMovieSource, OnlyKindsOneAndTwoExist) {
    EXPECT_FALSE(CreateMovieSource(0));
    EXPECT_FALSE(CreateMovieSource(3));
    EXPECT_FALSE(CreateMovieSource(-1));
    EXPECT_TRUE(CreateMovieSource(1));
    EXPECT_TRUE(CreateMovieSource(2));
}

}  // namespace
}  // namespace keyloom
