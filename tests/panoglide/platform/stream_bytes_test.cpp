// A stream as a cursor's source: reads across its buffer, backwards, and beyond what a
// 32-bit stream can address.
#include <gtest/gtest.h>

#include <vector>

#include "MemoryStream.h"
#include "StreamBytes.h"

namespace {

std::vector<uint8_t> Counting(size_t n) {
    std::vector<uint8_t> b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 7 + i / 251);
    return b;
}

TEST(StreamBytes, ReadsMatchTheStreamWhereverTheyFall) {
    const std::vector<uint8_t> data = Counting(40000);  // more than two buffers
    MemoryStream stream(data);
    StreamBytes source(stream);
    ByteCursor c(source);
    const uint64_t starts[] = {0, 16380, 16384, 39990, 5, 32767, 12};
    for (uint64_t at : starts) {
        std::vector<uint8_t> got(20, 0xEE);
        c.SeekTo(at);
        const size_t n = c.Read(got.data(), got.size());
        const size_t expected = at + 20 <= data.size() ? 20 : data.size() - at;
        ASSERT_EQ(n, expected) << at;
        for (size_t i = 0; i < n; ++i) ASSERT_EQ(got[i], data[at + i]) << at << "+" << i;
    }
    EXPECT_TRUE(c.CameShort());  // the read at 39990 ran out
    EXPECT_EQ(source.Size(), kUnknownSize);
}

TEST(StreamBytes, NoPositionBeyondAThirtyTwoBitOffset) {
    const std::vector<uint8_t> data = Counting(64);
    MemoryStream stream(data);
    StreamBytes source(stream);
    ByteCursor c(source);
    EXPECT_FALSE(c.SeekTo(uint64_t{1} << 31));
    EXPECT_EQ(c.U32LE(), 0u);
    EXPECT_TRUE(c.SeekTo(INT32_MAX));
    EXPECT_EQ(c.U8(), 0u);
    // Skipping on is not a failure by itself: a stream's size is not known in advance.
    ByteCursor d(source);
    EXPECT_TRUE(d.Skip(1000));
    EXPECT_FALSE(d.CameShort());
    d.SeekTo(3);
    EXPECT_EQ(d.U8(), data[3]);
}

}  // namespace
