// The one byte cursor: what it gives at and past the end of its source.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ByteCursor.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A source that addresses only its first `reach` positions, as a 32-bit stream does.
class ShortReach final : public ByteSource {
public:
    ShortReach(const Bytes& bytes, uint64_t reach) : bytes_(bytes), reach_(reach) {}
    size_t ReadAt(uint64_t offset, void* into, size_t count) override { return bytes_.ReadAt(offset, into, count); }
    uint64_t Size() const override { return kUnknownSize; }
    uint64_t Reach() const override { return reach_; }

private:
    MemoryBytes bytes_;
    uint64_t reach_;
};

TEST(ByteCursor, NumbersInBothOrders) {
    const Bytes b = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D};
    MemoryBytes source(b);
    ByteCursor c(source);
    EXPECT_EQ(c.U8(), 0x01);
    EXPECT_EQ(c.U16LE(), 0x0302);
    EXPECT_EQ(c.U16BE(), 0x0405);
    EXPECT_EQ(c.U32LE(), 0x09080706u);
    EXPECT_EQ(c.U32(true), 0x0A0B0C0Du);
    EXPECT_EQ(c.Position(), 13u);
    EXPECT_TRUE(c.Ok());
    EXPECT_EQ(c.Remaining(), 0u);
}

TEST(ByteCursor, PastTheEndReadsZerosAndComesUpShort) {
    const Bytes b = {0xAA, 0xBB, 0xCC};
    struct Case {
        const char* what;
        uint64_t at;
        int width;          // 1, 2 or 4 bytes, little-endian
        uint32_t expected;  // bytes past the end count as zero
    };
    const Case cases[] = {
        {"whole byte", 2, 1, 0xCC},  {"at the end", 3, 1, 0},         {"far past", 1000, 4, 0},
        {"half a 16", 2, 2, 0x00CC}, {"straddling 32", 1, 4, 0xCCBB}, {"none of a 32", 3, 4, 0},
    };
    for (const Case& k : cases) {
        MemoryBytes source(b);
        ByteCursor c(source, k.at);
        const uint32_t v = k.width == 1 ? c.U8() : k.width == 2 ? c.U16LE() : c.U32LE();
        EXPECT_EQ(v, k.expected) << k.what;
        EXPECT_EQ(c.CameShort(), k.at + k.width > b.size()) << k.what;
    }
}

TEST(ByteCursor, BlockReadsGiveWhatIsThere) {
    const Bytes b = {1, 2, 3, 4, 5};
    MemoryBytes source(b);
    ByteCursor c(source, 3);
    uint8_t into[4] = {9, 9, 9, 9};
    EXPECT_EQ(c.Read(into, 4), 2u);
    EXPECT_EQ(into[0], 4);
    EXPECT_EQ(into[1], 5);
    EXPECT_EQ(into[2], 9);  // untouched
    EXPECT_TRUE(c.CameShort());
    // Short stays short after the cursor is set back, so a walk tests once at its end.
    c.SeekTo(0);
    EXPECT_EQ(c.U8(), 1);
    EXPECT_TRUE(c.CameShort());
}

TEST(ByteCursor, SkipStopsAtTheEndOfAKnownSize) {
    const Bytes b(10, 7);
    MemoryBytes source(b);
    ByteCursor c(source, 4);
    EXPECT_TRUE(c.Skip(6));  // to the end exactly
    EXPECT_TRUE(c.Ok());
    EXPECT_EQ(c.Remaining(), 0u);
    c.SeekTo(4);
    EXPECT_FALSE(c.Skip(7));
    EXPECT_TRUE(c.CameShort());
    EXPECT_EQ(c.Position(), 10u);
    // A count that would wrap the position around is past the end too.
    ByteCursor d(source, 4);
    EXPECT_FALSE(d.Skip(UINT64_MAX));
    EXPECT_EQ(d.Position(), 10u);
}

TEST(ByteCursor, NothingIsReadBeyondTheSourcesReach) {
    const Bytes b = {1, 2, 3, 4, 5, 6, 7, 8};
    ShortReach source(b, 4);
    ByteCursor c(source);
    EXPECT_TRUE(c.SeekTo(4));
    EXPECT_EQ(c.U8(), 5);  // the reach bounds where a read starts
    EXPECT_FALSE(c.SeekTo(5));
    EXPECT_EQ(c.U8(), 0);
    EXPECT_TRUE(c.CameShort());
    // A source of unknown size skips anywhere within its reach without coming up short.
    ByteCursor d(source);
    EXPECT_TRUE(d.Skip(3));
    EXPECT_FALSE(d.Skip(UINT64_MAX));
    EXPECT_FALSE(d.CameShort());
}

TEST(ByteCursor, NoBytesAtAll) {
    MemoryBytes source(nullptr, 12);
    ByteCursor c(source);
    EXPECT_EQ(c.U32BE(), 0u);
    EXPECT_TRUE(c.CameShort());
    EXPECT_EQ(source.Size(), 0u);
}

}  // namespace
