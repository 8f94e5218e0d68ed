/*
 * Pins the byte layout and defaults of two overlay effects' records and the behaviour of the
 * helpers that fill and read them. Each test builds its own records, changes them through
 * ApplyStoredValue, SetPathText or direct writes, and reads them back as fields, raw bytes or path
 * text. No state passes between tests.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "OverlayRecord.h"

using namespace overlay;

TEST(OverlayRecord, DefaultsAreTheStoredDefaults) {
    KeyloomRecord k;
    const auto* kb = reinterpret_cast<const uint8_t*>(&k);
    for (int i = 0; i < 560; ++i) {
        const uint8_t expected = (i == 540) ? 100 : 0;  // transparency 100, little-endian
        ASSERT_EQ(kb[i], expected) << "byte " << i;
    }
    PlateonRecord p;
    const auto* pb = reinterpret_cast<const uint8_t*>(&p);
    for (int i = 0; i < 532; ++i) ASSERT_EQ(pb[i], i == 528 ? 100 : 0) << "byte " << i;
}

TEST(OverlayRecord, OnlyTheTwoReaderKindsOpenAMovie) {
    const struct {
        int32_t kind;
        bool reader;
    } cases[] = {{kNoSource, false}, {kAviFileReader, true}, {kMediaGraphReader, true}, {3, false}, {-1, false}};
    for (const auto& c : cases) EXPECT_EQ(IsMovieReader(c.kind), c.reader) << c.kind;
    EXPECT_EQ(KeyloomRecord{}.kind, kNoSource);
}

TEST(OverlayRecord, StoredValueIsCutOrOverwritesOnlyItsLength) {
    PlateonRecord r;
    r.opacity = 42;
    // 600 bytes exceed the 532 checked above, so the tail must be dropped; opacity, filled by four
    // 0x11 bytes, reads 0x11111111.
    std::vector<uint8_t> longer(600, 0x11);
    ApplyStoredValue(r, longer.data(), longer.size());
    EXPECT_EQ(r.opacity, 0x11111111);

    PlateonRecord s;
    s.opacity = 42;
    // Two little-endian UTF-16 units. The zeros already in the default path end the text after
    // them, and opacity lies beyond the four bytes.
    const uint8_t shortValue[4] = {'a', 0, 'b', 0};
    ApplyStoredValue(s, shortValue, sizeof shortValue);
    EXPECT_EQ(PathText(s.path), u"ab");
    EXPECT_EQ(s.opacity, 42);

    PlateonRecord t;
    t.opacity = 7;
    // Neither a null pointer with a full length nor a valid pointer with length 0 may change the
    // record.
    ApplyStoredValue(t, nullptr, 532);
    ApplyStoredValue(t, longer.data(), 0);
    EXPECT_EQ(t.opacity, 7);
}

TEST(OverlayRecord, PathWithoutTerminatorEndsAtTheLastUnitButOne) {
    PlateonRecord r;
    for (auto& c : r.path) c = u'x';
    r.placement.left = 0x41;  // what follows the field must not be read as text
    EXPECT_EQ(PathText(r.path).size(), 255u);

    // 300 units are cut to 255, which leaves the last of the 256 for the terminator.
    SetPathText(r.path, std::u16string(300, u'y'));
    EXPECT_EQ(PathText(r.path), std::u16string(255, u'y'));
    EXPECT_EQ(r.path[255], 0);
}

TEST(OverlayRecord, PathsCompareAsTexts) {
    PlateonRecord a, b;
    SetPathText(a.path, u"C:\\pic.png");
    SetPathText(b.path, u"C:\\pic.png");
    b.path[200] = u'z';  // after the terminator: not part of the text
    EXPECT_TRUE(SamePath(a.path, b.path));
    SetPathText(b.path, u"C:\\Pic.png");
    EXPECT_FALSE(SamePath(a.path, b.path));
}
