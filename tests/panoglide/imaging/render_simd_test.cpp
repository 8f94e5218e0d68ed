// The vector paths of the renderers and of the frame row copy: each instruction level gives
// the bytes of the plain rules for every kind of window, on one thread and on two. A level
// the processor lacks (or NODERA_SIMD leaves out) is skipped with a message.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CDib.h"
#include "FrameRowCopy.h"
#include "RenderFixtures.h"
#include "RenderRows.h"
#include "SimdLevel.h"

namespace {

const char* LevelName(SimdLevel level) {
    switch (level) {
        case SimdLevel::Sse2: return "sse2";
        case SimdLevel::Sse41: return "sse41";
        case SimdLevel::Avx2: return "avx2";
    }
    return "?";
}

class VectorLevel : public ::testing::TestWithParam<SimdLevel> {
protected:
    void SetUp() override {
        if (GetParam() > ActiveSimdLevel()) {
            GTEST_SKIP() << "the " << LevelName(GetParam()) << " path is not tested: this processor lacks it or "
                         << "NODERA_SIMD lowers the level to " << LevelName(ActiveSimdLevel());
        }
    }
};

struct WindowCase {
    const char* name;
    int sourceWidth, sourceHeight, bits;
    Window window;
    int width, height;
    int quality, fieldCode;
};

// Pan, zoom in and out (cells of up to four pixels, and longer ones), the window partly off
// the picture, fields and the half-row shift, nearest sampling, turns and tilts, odd sizes.
// Field renders have an even half height: two threads keep the field of the upper half
// at an odd one only with the later upper half.
const WindowCase kWindows[] = {
    {"pan, about one to one", 301, 203, 24, {20.5f, 10.25f, 150, 100}, 151, 99, 100, 0},
    {"zoom in", 301, 203, 24, {100.3f, 50.7f, 37, 25}, 131, 89, 100, 0},
    // Cells of one or two pixels, two columns at a time, beside guard columns and an odd last one.
    {"zoom in, 32 bits, partly off the picture", 301, 203, 32, {-12.7f, 170.3f, 61, 41}, 133, 91, 100, 0},
    {"zoom in less than twice", 301, 203, 24, {200.1f, 20.9f, 120, 80}, 187, 125, 100, 0},
    {"zoom out, cells of three", 301, 203, 32, {7.1f, 3.9f, 280, 190}, 103, 69, 100, 0},
    {"zoom out, long cells", 401, 263, 24, {0, 0, 401, 263}, 41, 27, 100, 0},
    {"zoom out, long cells, 32 bits", 401, 263, 32, {3.3f, 1.1f, 390, 250}, 57, 29, 100, 0},
    {"partly off the picture", 120, 90, 24, {-30.5f, -10.5f, 180, 120}, 77, 53, 100, 0},
    {"narrow target", 64, 64, 24, {5, 5, 9, 40}, 3, 17, 100, 0},
    {"first field", 301, 203, 24, {20.5f, 10.25f, 250, 170}, 72, 61, 100, 10},
    {"second field", 301, 203, 32, {20.5f, 10.25f, 250, 170}, 72, 61, 100, 11},
    {"half-row shift", 301, 203, 24, {20.5f, 10.25f, 250, 170}, 72, 61, 100, 1},
    {"nearest", 301, 203, 24, {20.5f, 10.25f, 250, 170}, 72, 61, 0, 0},
    {"turned", 301, 203, 24, {40.5f, 30.25f, 200, 150, 12}, 97, 63, 100, 0},
    {"turned and tilted, 32 bits", 301, 203, 32, {40.5f, 30.25f, 200, 150, 40, 20, -30}, 97, 63, 100, 0},
    {"tilted, field", 301, 203, 24, {40.5f, 30.25f, 200, 150, 0, -25, 35}, 97, 61, 100, 11},
    {"turned, shrinking, off the picture", 301, 203, 24, {-50, -20, 400, 260, 70}, 45, 31, 100, 1},
    {"turned, nearest", 301, 203, 32, {40.5f, 30.25f, 200, 150, 150}, 97, 63, 0, 0},
};

bool Turned(const Window& w) { return w.rotZ != 0 || w.rotX != 0 || w.rotY != 0; }

TEST_P(VectorLevel, EveryWindowGivesThePlainRulesBytesOnOneThreadAndOnTwoInTheTargetOrAHostFrame) {
    for (const WindowCase& k : kWindows) {
        SCOPED_TRACE(k.name);
        CDib source(k.sourceWidth, k.sourceHeight, k.bits);
        FillRandom(source, 41);
        source.useGeneralTransform = Turned(k.window);
        // The plain rules where the fixtures read them (the filtered box, the sampler); the
        // baseline path's nearest pixels elsewhere.
        CDib expected(k.width, k.height, 32);
        FillRandom(expected, 5);
        const bool plain = source.useGeneralTransform || k.quality > 50;
        if (source.useGeneralTransform) {
            ReferenceRotated(source, expected, k.window, k.quality, k.fieldCode);
        } else if (plain) {
            ReferenceBoxFilter(source, expected, k.window, k.fieldCode);
        } else {
            RenderSettings baseline;
            baseline.simd = SimdLevel::Sse2;
            RenderTransformed(source, &expected, k.window, k.quality, FieldOfCode(k.fieldCode), baseline);
        }
        for (bool twoThreads : {false, true}) {
            SCOPED_TRACE(twoThreads ? "two threads" : "one thread");
            RenderSettings settings;
            settings.twoThreads = twoThreads;
            settings.simd = GetParam();
            CDib got(k.width, k.height, 32);
            FillRandom(got, 5);
            ASSERT_TRUE(RenderTransformed(source, &got, k.window, k.quality, FieldOfCode(k.fieldCode), settings));
            EXPECT_EQ(AllBytes(got), AllBytes(expected));

            // The same rows straight into a frame stored top line first (a host's), which
            // holds what the target held; the target is not written, nor anything around
            // the frame.
            const size_t rowBytes = static_cast<size_t>(k.width) * 4;
            std::vector<uint8_t> host(rowBytes * (k.height + 2), 0xA5);
            CDib before(k.width, k.height, 32);
            FillRandom(before, 5);
            for (int y = 0; y < k.height; ++y)
                std::memcpy(&host[rowBytes * (y + 1)], before.RowPtr(k.height - 1 - y), rowBytes);
            settings.rows = &host[rowBytes * k.height];
            settings.rowStep = -static_cast<ptrdiff_t>(rowBytes);
            CDib untouched(k.width, k.height, 32);
            FillRandom(untouched, 5);
            ASSERT_TRUE(RenderTransformed(source, &untouched, k.window, k.quality, FieldOfCode(k.fieldCode), settings));
            EXPECT_EQ(AllBytes(untouched), AllBytes(before));
            std::vector<uint8_t> want(rowBytes * (k.height + 2), 0xA5);
            for (int y = 0; y < k.height; ++y)
                std::memcpy(&want[rowBytes * (y + 1)], expected.RowPtr(k.height - 1 - y), rowBytes);
            EXPECT_EQ(host, want);
        }
    }
}

TEST_P(VectorLevel, FrameRowsCopyIntoBothHostDepthsWritingNothingPastTheRow) {
    std::vector<uint8_t> frame(4 * 70);
    for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint8_t>(i * 7 + 3);
    for (int bytes : {3, 4}) {
        for (int width = 1; width <= 70; ++width) {
            SCOPED_TRACE(std::to_string(bytes) + " bytes, width " + std::to_string(width));
            std::vector<uint8_t> row(static_cast<size_t>(bytes) * width + 16, 0xC5);
            CopyFrameRow(row.data(), frame.data(), width, bytes, GetParam());
            for (int x = 0; x < width; ++x) {
                ASSERT_EQ(0,
                          std::memcmp(&row[static_cast<size_t>(bytes) * x], &frame[4 * static_cast<size_t>(x)], bytes))
                    << "pixel " << x;
            }
            for (size_t i = static_cast<size_t>(bytes) * width; i < row.size(); ++i) ASSERT_EQ(row[i], 0xC5) << i;
        }
    }
}

TEST(FrameCopy, FramesFillBottomUpAndTopDownHostImagesOnOneThreadAndOnTwo) {
    CDib frame(77, 45, 32);
    FillRandom(frame, 23);
    for (int bytes : {3, 4}) {
        for (bool topDown : {false, true}) {
            for (bool twoThreads : {false, true}) {
                SCOPED_TRACE(std::to_string(bytes) + (topDown ? " top-down" : " bottom-up") +
                             (twoThreads ? ", two threads" : ", one thread"));
                // Rows padded beyond the pixels: the padding stays as it was.
                const int stride = 77 * bytes + 5;
                std::vector<uint8_t> image(static_cast<size_t>(stride) * 45, 0x3C);
                uint8_t* first = topDown ? image.data() + static_cast<size_t>(stride) * 44 : image.data();
                CopyFrameRows(frame, first, topDown ? -stride : stride, 77, 45, bytes, twoThreads);
                for (int i = 0; i < 45; ++i) {
                    const uint8_t* row = image.data() + static_cast<size_t>(stride) * (topDown ? 44 - i : i);
                    for (int x = 0; x < 77; ++x) {
                        ASSERT_EQ(0, std::memcmp(row + bytes * x, PixelAt(frame, x, i), bytes)) << x << "," << i;
                    }
                    for (int k = 77 * bytes; k < stride; ++k) ASSERT_EQ(row[k], 0x3C) << i;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, VectorLevel, ::testing::Values(SimdLevel::Sse2, SimdLevel::Sse41, SimdLevel::Avx2),
                         [](const ::testing::TestParamInfo<SimdLevel>& info) { return LevelName(info.param); });

// Rows of a part as RowsOfPart gives them.
std::vector<int> RowsOf(int height, RenderPart part, int code, bool later) {
    std::vector<int> rows;
    const RenderRows r = RowsOfPart(height, part, FieldOfCode(code), later);
    for (int row = r.first; row < r.limit; row += r.step) rows.push_back(row);
    return rows;
}

TEST(RowStripes, TwoThreadsTakeTheTwoPartsRowsEachOnce) {
    struct Case {
        int height, code;
        bool later;
    };
    // 486 lines in one field without the offset: the upper part's rows are of the other
    // field, as the fixed halves always gave them.
    const Case cases[] = {{1080, 0, false}, {1080, 1, true}, {486, 10, false}, {486, 11, true},
                          {1, 0, false},    {3, 10, true},   {0, 0, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.height) + " code " + std::to_string(k.code));
        std::vector<int> want = RowsOf(k.height, kLowerHalf, k.code, k.later);
        const std::vector<int> upper = RowsOf(k.height, kUpperHalf, k.code, k.later);
        want.insert(want.end(), upper.begin(), upper.end());
        RowStripes stripes(k.height, kBothHalves, FieldOfCode(k.code), k.later);
        std::mutex lock;
        std::vector<int> got;
        auto take = [&] {
            int begin = 0, end = 0;
            while (stripes.Take(begin, end)) {
                std::lock_guard<std::mutex> hold(lock);
                for (int at = begin; at < end; ++at) got.push_back(stripes.RowAt(at));
            }
        };
        std::thread other(take);
        take();
        other.join();
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
        EXPECT_TRUE(stripes.Exhausted());
    }
}

}  // namespace
