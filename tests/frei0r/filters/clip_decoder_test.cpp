// The native clip decoder on the committed counter clips: frame n by time stamps, decoded
// forward, the file sought only when a request jumps back or far ahead.
#include <gtest/gtest.h>

#include <string>

#include "ClipDecoder.h"

namespace {

const std::string kFixtures = FIXTURES;

// The number the counter clips show in their middle band: four blocks, most significant bit
// on the left, white for a set bit.
int CounterOf(const keyloom::ClipFrame& f) {
    int n = 0;
    const int y = f.height / 2;
    for (int bit = 0; bit < 4; ++bit) {
        const int x = f.width / 8 + bit * f.width / 4;
        n = n * 2 + (f.Pixel(x, y)[1] > 128 ? 1 : 0);
    }
    return n;
}

TEST(ClipDecoder, FramesInOrderAreDecodedForwardWithoutSeeking) {
    frei0r_filters::ClipDecoder clip;
    std::string why;
    ASSERT_TRUE(clip.Open(kFixtures + "/counter-32x24.avi", why)) << why;
    EXPECT_EQ(clip.FrameCount(), 10);
    EXPECT_DOUBLE_EQ(clip.FrameRate(), 25.0);
    for (int n = 0; n < 10; ++n) {
        const keyloom::ClipFrame* f = clip.Frame(n);
        ASSERT_NE(f, nullptr) << n;
        EXPECT_EQ(f->width, 32);
        EXPECT_EQ(f->height, 24);
        EXPECT_EQ(CounterOf(*f), n);
        // Asked again, the same frame comes back.
        ASSERT_EQ(clip.Frame(n), f);
    }
    EXPECT_EQ(clip.Seeks(), 0);
    EXPECT_EQ(clip.Frame(10), nullptr);
}

TEST(ClipDecoder, JumpsAndLoopWrapsSeek) {
    struct Step {
        int frame;
        int seeksAfter;
    };
    // Forward steps within reach decode through; going back (a loop wrapping) seeks.
    const Step steps[] = {{0, 0}, {3, 0}, {4, 0}, {9, 0}, {0, 1}, {1, 1}, {7, 1}, {2, 2}, {2, 2}};
    frei0r_filters::ClipDecoder clip;
    std::string why;
    ASSERT_TRUE(clip.Open(kFixtures + "/counter-cinepak.avi", why)) << why;
    for (const Step& s : steps) {
        const keyloom::ClipFrame* f = clip.Frame(s.frame);
        ASSERT_NE(f, nullptr) << s.frame;
        EXPECT_EQ(CounterOf(*f), s.frame);
        EXPECT_EQ(clip.Seeks(), s.seeksAfter) << s.frame;
    }
}

TEST(ClipDecoder, ProgramStreamFramesByTimeStampsFromItsStart) {
    // 64 intra frames counting 0..15 over and over; the stream starts at 0.54 s.
    frei0r_filters::ClipDecoder clip;
    std::string why;
    ASSERT_TRUE(clip.Open(kFixtures + "/counter-mpeg1.mpg", why)) << why;
    ASSERT_GT(clip.FrameCount(), 50);
    for (int n : {0, 1, 2, 17, 55, 56, 5, 30}) {
        const keyloom::ClipFrame* f = clip.Frame(n);
        ASSERT_NE(f, nullptr) << n;
        EXPECT_EQ(CounterOf(*f), n % 16) << n;
    }
    // Far ahead (55 after 17) and back (5 after 56) sought; the rest decoded forward.
    EXPECT_EQ(clip.Seeks(), 2);
}

TEST(ClipDecoder, AShorterClipThanItsHeaderSaysIsKnownAtOpen) {
    // The length decides where a loop starts again: it must be the same for every decoder of
    // the clip, whichever frames each was asked for (one per render thread in MLT).
    for (const char* name : {"truncated.avi", "truncated.mpg", "counter-mpeg1.mpg", "counter-32x24.avi"}) {
        frei0r_filters::ClipDecoder read;
        std::string why;
        ASSERT_TRUE(read.Open(kFixtures + "/" + name, why)) << name << why;
        long long decoded = 0;
        while (read.Frame(decoded)) ++decoded;
        frei0r_filters::ClipDecoder opened;
        ASSERT_TRUE(opened.Open(kFixtures + "/" + name, why)) << name << why;
        EXPECT_EQ(opened.FrameCount(), decoded) << name;
        EXPECT_EQ(read.FrameCount(), decoded) << name;
        EXPECT_EQ(opened.Seeks(), 0) << name;
    }
}

TEST(ClipDecoder, FilesWithoutFramesDoNotOpen) {
    for (const char* name : {"not-a-movie.avi", "empty.mpg", "missing.avi"}) {
        frei0r_filters::ClipDecoder clip;
        std::string why;
        EXPECT_FALSE(clip.Open(kFixtures + "/" + name, why)) << name;
        EXPECT_FALSE(why.empty()) << name;
    }
}

}  // namespace
