/*
 * Checks that CopyRows24 turns a 24-bit buffer, stored bottom-up or top-down, into the same
 * upright frame with padded rows. Buffer fills a picture whose pixels hold their own position, so
 * a flipped or sheared copy shows up as a wrong byte at a known place. The last test asks for
 * sizes the buffer cannot back and expects the frame to stay empty.
 */
#include "ClipFrame.h"

#include <gtest/gtest.h>

namespace keyloom {
namespace {

// Rows of a w x h picture whose pixel (x, y) (y from the top) holds x, y, 7, stored in the
// given order with 4-byte row padding.
std::vector<uint8_t> Buffer(int w, int h, bool bottomUp) {
    const int stride = Rows24Stride(w);
    // Padding keeps 0xEE, so a copy that took it for pixels would give bytes that do not match the
    // position.
    std::vector<uint8_t> b(static_cast<size_t>(stride) * h, 0xEE);
    for (int y = 0; y < h; ++y) {
        const int r = bottomUp ? h - 1 - y : y;
        for (int x = 0; x < w; ++x) {
            uint8_t* p = b.data() + r * stride + x * 3;
            p[0] = static_cast<uint8_t>(x);
            p[1] = static_cast<uint8_t>(y);
            p[2] = 7;
        }
    }
    return b;
}

TEST(CopyRows24, BottomUpAndTopDownBuffersGiveTheSameUprightUnshearedFrame) {
    // 322 * 3 = 966 bytes: every row carries two bytes of padding.
    for (int w : {322, 4, 1, 3}) {
        for (bool bottomUp : {true, false}) {
            const int h = 5;
            const std::vector<uint8_t> b = Buffer(w, h, bottomUp);
            ClipFrame f;
            ASSERT_TRUE(CopyRows24(b.data(), b.size(), w, h, bottomUp, f));
            // Rounded up to a multiple of 4: w = 322 gives 969 / 4 * 4 = 968, w = 1 gives 4.
            EXPECT_EQ(f.stride, (w * 3 + 3) / 4 * 4);
            for (int y = 0; y < h; ++y) {
                for (int x : {0, w / 2, w - 1}) {
                    const uint8_t* p = f.Pixel(x, y);
                    EXPECT_EQ(p[0], static_cast<uint8_t>(x)) << "w=" << w << " x=" << x << " y=" << y;
                    EXPECT_EQ(p[1], y) << "w=" << w << " x=" << x << " y=" << y;
                    EXPECT_EQ(p[2], 7) << "w=" << w << " x=" << x << " y=" << y;
                }
            }
        }
    }
}

TEST(CopyRows24, ABufferTooShortForTheFrameOrAnAbsurdSizeIsRefused) {
    const std::vector<uint8_t> b = Buffer(322, 4, true);
    ClipFrame f;
    // Four rows of 968 bytes make 3872; one byte less is refused although it cuts only the last
    // row's padding.
    EXPECT_FALSE(CopyRows24(b.data(), b.size() - 1, 322, 4, true, f));
    EXPECT_FALSE(CopyRows24(b.data(), b.size(), 322, 5, true, f));
    EXPECT_FALSE(CopyRows24(b.data(), b.size(), 0, 4, true, f));
    EXPECT_FALSE(CopyRows24(b.data(), b.size(), 1, -4, true, f));
    EXPECT_FALSE(CopyRows24(nullptr, 0, 1, 1, true, f));
    EXPECT_FALSE(CopyRows24(b.data(), b.size(), kMaxFrameSide + 1, 1, true, f));
    EXPECT_TRUE(f.rows.empty());
}

}  // namespace
}  // namespace keyloom
