// The show record's reader and writer on their own: layouts, both byte orders, refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "ShowRecord.h"

namespace {

using Bytes = std::vector<uint8_t>;
namespace sr = showrecord;

KeyFrame Key(int i) {
    KeyFrame k{};
    k.x = 10.5f + i;
    k.formatVersion = i == 0 ? sr::kWrittenVersion : 0.0f;
    k.y = -3.25f * i;
    k.width = 320.0f;
    k.rotZ = 1.5f * i;
    k.ease = EaseCode(kEaseOut, 40, true);
    k.showLength = 250.0f;
    k.time = 25 * i;
    k.markerLow = static_cast<int16_t>(-i);
    k.markerHigh = static_cast<int16_t>(i == 1 ? 1 : 0);
    return k;
}

struct Show {
    FileRef picture = MakeFileRef("C:\\pictures\\alps.bmp");
    FileRef sound = MakeFileRef("C:\\sound\\wind.wav");
    KeyFrame keys[3] = {Key(0), Key(1), Key(2)};
    sr::Trailer trailer;
    Show() {
        picture.volumeRef = 0x0102;
        picture.folderId = 0x03040506;
        trailer = {0x00336699, 42, 3, 1, 0x4060};
    }
    Bytes Write(bool withPicture, bool withSound, int16_t tag = 1234) const {
        const int keyCount = withPicture ? 3 : -1;
        Bytes b(sr::Length(keyCount, withSound), 0xEE);
        sr::Picture p;
        if (withPicture) p = {&picture, keys, 3};
        EXPECT_EQ(sr::Write(b.data(), tag, p, withSound ? &sound : nullptr, trailer), b.size());
        return b;
    }
};

uint32_t U32(const Bytes& b, size_t at) {
    uint32_t v;
    std::memcpy(&v, &b[at], 4);
    return v;
}
void PutU32(Bytes& b, size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); }
void PutF32(Bytes& b, size_t at, float v) { std::memcpy(&b[at], &v, 4); }

// The record a machine of the other byte order writes: every number reversed but the two
// numbers of the file reference.
Bytes Reversed(const Bytes& le) {
    Bytes be = le;
    auto flip = [&](size_t at, int n) { std::reverse(be.begin() + at, be.begin() + at + n); };
    const uint32_t length = U32(le, sr::kLengthAt);
    flip(sr::kMagicAt, 2);
    flip(sr::kChangeTagAt, 2);
    flip(sr::kLengthAt, 4);
    if (length > sr::kFirstKeyCountAt) {
        const uint32_t count = U32(le, sr::kFirstKeyCountAt);
        flip(sr::kFirstKeyCountAt, 4);
        for (size_t k = 0, at = sr::kFirstKeyAt; k < count; ++k, at += sr::kKeyBytes) {
            for (int f = 0; f < 13; ++f) flip(at + 4 * f, 4);
            flip(at + 52, 2);
            flip(at + 54, 2);
        }
    }
    const size_t trailer = length - sr::kTailBytes;
    for (size_t at : {sr::kMatteColorAt, sr::kBorderPercentAt, sr::kPreBlurAt}) flip(trailer + at, 4);
    flip(trailer + sr::kVideoColorsAt, 2);
    flip(trailer + sr::kToneCodeAt, 2);
    return be;
}

TEST(ShowRecordFormat, WrittenLayout) {
    const Show show;
    const Bytes b = show.Write(true, true);
    ASSERT_EQ(b.size(), 28u + 266 + 3 * 56 + 266);
    EXPECT_EQ(b[0], 0x34);
    EXPECT_EQ(b[1], 0x12);
    EXPECT_EQ(U32(b, 4), b.size());
    EXPECT_EQ(std::memcmp(&b[8], &show.picture, 262), 0);
    EXPECT_EQ(U32(b, 270), 3u);
    EXPECT_EQ(std::memcmp(&b[274 + 56], &show.keys[1], 56), 0);
    EXPECT_EQ(std::memcmp(&b[274 + 3 * 56], &show.sound, 262), 0);
    EXPECT_EQ(U32(b, 274 + 3 * 56 + 262), 0u);
    const size_t trailer = b.size() - 20;
    EXPECT_EQ(U32(b, trailer), 0x00336699u);
    EXPECT_EQ(U32(b, trailer + 4), 42u);
    EXPECT_EQ(U32(b, trailer + 8), 3u);
    EXPECT_EQ(U32(b, trailer + 12), 0x40600001u);  // video colours, then the tone code
    EXPECT_EQ(U32(b, trailer + 16), 0u);
    EXPECT_EQ(show.Write(false, false).size(), sr::kMinBytes);
}

TEST(ShowRecordFormat, BothByteOrdersReadAlike) {
    const Show show;
    const Bytes le = show.Write(true, false, 0x1357);
    for (const Bytes& b : {le, Reversed(le)}) {
        const bool reversed = b[0] == 0x12;
        sr::Contents c;
        ASSERT_TRUE(sr::Read(b.data(), b.size(), &c));
        EXPECT_EQ(c.reversed, reversed);
        EXPECT_EQ(c.changeTag, 0x1357);
        EXPECT_EQ(sr::ChangeTag(b.data(), b.size()), 0x1357);
        EXPECT_EQ(c.length, static_cast<int32_t>(b.size()));
        ASSERT_EQ(c.item, sr::FirstItem::kPicture);
        // The reference's numbers are carried as they came.
        EXPECT_EQ(std::memcmp(&c.file, &show.picture, sizeof c.file), 0);
        ASSERT_EQ(c.keyCount, 3);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(std::memcmp(&c.keys[i], &show.keys[i], 56), 0) << i;
        EXPECT_TRUE(c.hasTrailer);
        EXPECT_TRUE(c.hasToneCode);
        EXPECT_EQ(c.trailer.matteColor, 0x00336699);
        EXPECT_EQ(c.trailer.borderPercent, 42);
        EXPECT_EQ(c.trailer.preBlur, 3);
        EXPECT_EQ(c.trailer.toneCode, 0x4060);
        int64_t frames = 0;
        EXPECT_TRUE(sr::SavedShowLength(b.data(), b.size(), &frames));
        EXPECT_EQ(frames, 250);
        EXPECT_TRUE(sr::HasFirstItem(b.data(), b.size()));
        EXPECT_EQ(sr::FirstItemKeyCount(b.data(), b.size()), 3u);
    }
}

TEST(ShowRecordFormat, FirstItemOnlyAndASoundItem) {
    const Show show;
    const Bytes sound = show.Write(false, true);
    sr::Contents c;
    ASSERT_TRUE(sr::Read(sound.data(), sound.size(), &c));
    EXPECT_EQ(c.item, sr::FirstItem::kSound);
    EXPECT_STREQ(c.file.path, show.sound.path);
    EXPECT_FALSE(c.hasTrailer);  // no picture, no version
    EXPECT_EQ(sr::FirstItemKeyCount(sound.data(), sound.size()), 0u);
    int64_t frames = 0;
    EXPECT_FALSE(sr::SavedShowLength(sound.data(), sound.size(), &frames));

    const Bytes both = show.Write(true, true);
    ASSERT_TRUE(sr::Read(both.data(), both.size(), &c));
    EXPECT_EQ(c.item, sr::FirstItem::kPicture);
    EXPECT_STREQ(c.file.path, show.picture.path);
}

TEST(ShowRecordFormat, VersionAndBorderRules) {
    struct Case {
        float version;
        int32_t storedBorder;
        bool trailer, tone;
        int32_t border;
    };
    const Case cases[] = {
        {110.0f, 250, true, true, 100}, {110.0f, -7, true, true, -1}, {110.0f, 100, true, true, 100},
        {100.0f, 5, true, false, 5},    {90.0f, 5, false, false, 0},  {0.0f, 5, false, false, 0},
    };
    for (const Case& k : cases) {
        Bytes b = Show().Write(true, false);
        PutF32(b, sr::kFirstKeyAt + offsetof(KeyFrame, formatVersion), k.version);
        PutU32(b, b.size() - sr::kTailBytes + sr::kBorderPercentAt, static_cast<uint32_t>(k.storedBorder));
        sr::Contents c;
        ASSERT_TRUE(sr::Read(b.data(), b.size(), &c)) << k.version;
        EXPECT_EQ(c.hasTrailer, k.trailer) << k.version;
        EXPECT_EQ(c.hasToneCode, k.tone) << k.version;
        EXPECT_EQ(c.trailer.borderPercent, k.border) << k.version << " " << k.storedBorder;
    }
}

TEST(ShowRecordFormat, RefusedBytes) {
    const Bytes good = Show().Write(true, false);
    struct Case {
        const char* what;
        void (*spoil)(Bytes&);
    };
    const Case cases[] = {
        {"other magic", [](Bytes& b) { b[0] = 0x35; }},
        {"shorter than a header", [](Bytes& b) { b.resize(7); }},
        {"length below 28", [](Bytes& b) { PutU32(b, sr::kLengthAt, 27); }},
        {"length beyond the bytes", [](Bytes& b) { b.resize(b.size() - 1); }},
        {"negative length", [](Bytes& b) { PutU32(b, sr::kLengthAt, 0x80000000u); }},
        {"65 keys", [](Bytes& b) { PutU32(b, sr::kFirstKeyCountAt, 65); }},
        {"negative key count", [](Bytes& b) { PutU32(b, sr::kFirstKeyCountAt, 0xFFFFFFFFu); }},
        {"keys into the trailer", [](Bytes& b) { PutU32(b, sr::kFirstKeyCountAt, 4); }},
    };
    for (const Case& k : cases) {
        Bytes b = good;
        k.spoil(b);
        sr::Contents c;
        EXPECT_FALSE(sr::Read(b.data(), b.size(), &c)) << k.what;
    }
    sr::Contents c;
    EXPECT_FALSE(sr::Read(nullptr, 100, &c));
    // A path without its NUL ends at the field's last byte.
    Bytes b = good;
    std::memset(&b[sr::kFirstItemPathAt], 'a', sr::kFirstItemPathBytes);
    ASSERT_TRUE(sr::Read(b.data(), b.size(), &c));
    EXPECT_EQ(std::strlen(c.file.path), 255u);
}

TEST(ShowRecordFormat, QuickLooksAtTheHeaderAndKeyZero) {
    const Bytes good = Show().Write(true, false);
    // The change tag of bytes that are no record reads in this machine's order.
    const Bytes other = {0x00, 0x00, 0x34, 0x12, 0, 0};
    EXPECT_EQ(sr::ChangeTag(other.data(), other.size()), 0x1234);
    EXPECT_EQ(sr::ChangeTag(good.data(), 3), 0);
    EXPECT_TRUE(sr::HasMagic(good.data(), 2));
    EXPECT_FALSE(sr::HasMagic(good.data(), 1));
    EXPECT_FALSE(sr::HasMagic(other.data(), other.size()));

    // Too short to reach key 0's show length.
    EXPECT_FALSE(sr::HasFirstItem(good.data(), sr::kSavedShowLengthAt + 3));
    EXPECT_EQ(sr::FirstItemKeyCount(good.data(), sr::kSavedShowLengthAt + 3), 0u);
    // A length that leaves no room for an item: no first item, while key 0's saved length
    // is still there for a caller that looks at it alone.
    Bytes b = good;
    PutU32(b, sr::kLengthAt, sr::kFirstKeyCountAt);
    EXPECT_FALSE(sr::HasFirstItem(b.data(), b.size()));
    int64_t frames = 0;
    EXPECT_TRUE(sr::SavedShowLength(b.data(), b.size(), &frames));
    for (float saved : {0.5f, 1e8f, -3.0f}) {
        Bytes s = good;
        PutF32(s, sr::kSavedShowLengthAt, saved);
        EXPECT_FALSE(sr::SavedShowLength(s.data(), s.size(), &frames)) << saved;
    }
}

}  // namespace
