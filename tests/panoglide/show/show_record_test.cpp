// Show records and show files: what is written, what is read back, and what is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "CrossPlatformMessages.h"
#include "Doc.h"
#include "Settings.h"
#include "ShowTest.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr const char* kFolder = "show_record_scratch";
std::string Path(const char* name) { return std::string(kFolder) + "/" + name; }

// A 24-bit bottom-up BMP of one grey.
void WriteGreyBmp(const std::string& path, int w, int h) {
    // BMP rows are padded to a multiple of four bytes: 64 pixels take 192 as they are, while 65
    // would take 195 and be padded to 196.
    const int stride = (w * 3 + 3) & ~3;
    // The whole buffer starts as grey 0x80; only the 54 header bytes are cleared again below.
    Bytes f(54 + stride * h, 0x80);
    // Writes the low byte first whatever the byte order of the machine, as BMP headers require.
    auto put32 = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i) f[at + i] = (v >> (8 * i)) & 255;
    };
    std::memset(f.data(), 0, 54);
    f[0] = 'B';
    f[1] = 'M';
    put32(2, f.size());
    // Pixels start after the 14-byte file header and the 40-byte info header.
    put32(10, 54);
    put32(14, 40);
    put32(18, w);
    put32(22, h);
    f[26] = 1;
    f[28] = 24;
    // The stream is a temporary, closed at the end of the statement, so the file is complete when
    // the function returns.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(f.data()), f.size());
}

// Copies the bytes because a record offset need not be aligned for a uint32_t. The offset is not
// checked; callers keep at + 4 within the record.
uint32_t U32(const Bytes& b, size_t at) {
    uint32_t v;
    std::memcpy(&v, &b[at], 4);
    return v;
}
void PutU32(Bytes& b, size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); }
float F32(const Bytes& b, size_t at) {
    float v;
    std::memcpy(&v, &b[at], 4);
    return v;
}
void PutF32(Bytes& b, size_t at, float v) { std::memcpy(&b[at], &v, 4); }

// The same record as a machine of the other byte order writes it: every number reversed
// but the two numbers of each file reference.
Bytes Reversed(const Bytes& le) {
    Bytes be = le;
    auto flip = [&](size_t at, int n) { std::reverse(be.begin() + at, be.begin() + at + n); };
    // Lengths and counts are taken from the untouched input, since the copy no longer reads
    // correctly once its numbers are flipped.
    const uint32_t length = U32(le, 4);
    flip(0, 2);
    flip(2, 2);
    flip(4, 4);
    size_t at = 8;
    // An empty show has 28 bytes and one with a picture at least 28 + 266, so this tells whether
    // there is a picture item to walk.
    if (length > 270) {
        // The count follows the 6 bytes of the reference's two numbers and the 256 of its path.
        const uint32_t count = U32(le, at + 262);
        flip(at + 262, 4);
        at += 266;
        // A key is 13 four-byte numbers and 2 two-byte ones, 52 + 4 = 56 bytes.
        for (uint32_t k = 0; k < count; ++k, at += 56) {
            for (int f = 0; f < 13; ++f) flip(at + 4 * f, 4);
            flip(at + 52, 2);
            flip(at + 54, 2);
        }
    }
    // The trailer is found from the end, because the number of keys moves its start. Its last four
    // bytes are left as they are.
    const size_t trailer = length - 20;
    flip(trailer, 4);
    flip(trailer + 4, 4);
    flip(trailer + 8, 4);
    flip(trailer + 12, 2);
    flip(trailer + 14, 2);
    return be;
}

// Builds shows around a small grey picture and turns them into bytes that the tests inspect,
// damage and read back. Their offsets follow one layout: 8 bytes of head, a picture item of 266,
// 56 for each key, an optional sound item of 266 and a trailer of 20. With two keys and no sound
// that is 406 bytes, with the trailer at 386.
class ShowRecordTest : public ShowTest {
protected:
    ShowRecordTest() : ShowTest(kFolder) {}
    void SetUp() override {
        // The base fixture goes first, because the picture is written into its folder.
        ShowTest::SetUp();
        WriteGreyBmp(Path("pic.bmp"), 64, 48);
    }
    // A show with the picture and the given key times.
    static void MakeShow(CDoc& doc, std::initializer_list<int> times) {
        doc.Reset();
        // Set after Reset, so that 2500, which is 25 frames a second, is the rate the show keeps.
        doc.frameRate = 2500;
        doc.LoadPicture(MakeFileRef(Path("pic.bmp").c_str()), 0, 0);
        int i = 0;
        for (int t : times) {
            // Starts from key 0 so that the fields not set here keep the values the load gave
            // them. For times 0 and 30 the keys get x 10 and 11, rotZ 0 and 3.5, and ease 0 (the
            // default) and 3041.
            KeyFrame k = doc.keys[0];
            k.time = t;
            k.x = 10.0f + i;
            k.rotZ = 3.5f * i;
            k.ease = i % 2 ? EaseCode(kEaseOut, 40, true) : 0.0f;
            doc.keys[i++] = k;
        }
        doc.keyCount = i;
    }
    static Bytes Write(CDoc& doc) {
        // Starts at the largest record size and is then cut to the length returned. Writing also
        // changes the show: it gets a new change tag, and a lone key gains a second.
        Bytes b(kShowRecordMaxBytes);
        b.resize(doc.WriteShowRecord(b.data()));
        return b;
    }
};

TEST_F(ShowRecordTest, OneKeyGainsASecondOneSecondLater) {
    CDoc doc;
    doc.frameRate = 2500;  // the show's settings set the rate; the host then replaces it
    MakeShow(doc, {0});
    // With no buffer the call only returns the size, but the second key is added all the same.
    EXPECT_EQ(doc.WriteShowRecord(nullptr), 28 + 266 + 2 * 56);
    ASSERT_EQ(doc.keyCount, 2);  // in the show itself already
    // One second at rate 2500 is 25 frames.
    EXPECT_EQ(doc.keys[1].time, 25);
    const Bytes record = Write(doc);
    EXPECT_EQ(record.size(), 28u + 266 + 2 * 56);
    EXPECT_EQ(U32(record, 4), record.size());
    EXPECT_EQ(F32(record, 8 + 266 + 4), 110.0f);  // format version in key 0

    CDoc back;
    ASSERT_TRUE(back.ReadShowRecord(record.data(), static_cast<int>(record.size()), false));
    ASSERT_EQ(back.keyCount, 2);
    EXPECT_EQ(back.keys[1].time, 25);
    // The added key repeats the first one's position, so the show stands still between them.
    EXPECT_EQ(back.keys[1].x, doc.keys[0].x);
    EXPECT_STREQ(back.pictureFile.path, doc.pictureFile.path);
    EXPECT_EQ(back.workingPicture.Width(), 64);
    EXPECT_EQ(back.changeTag, doc.changeTag);
}

TEST_F(ShowRecordTest, EmptyShowIsTwentyEightBytes) {
    CDoc doc;
    doc.Reset();
    doc.MatteColor = 0x123456;
    const Bytes record = Write(doc);
    // Only the 8 bytes of head and the 20 of trailer remain.
    ASSERT_EQ(record.size(), 28u);
    // The record starts with 0x1234, low byte first.
    EXPECT_EQ(record[0], 0x34);
    EXPECT_EQ(record[1], 0x12);
    EXPECT_EQ(U32(record, 4), 28u);
    EXPECT_EQ(U32(record, 8), 0x123456u);

    CDoc back;
    back.Reset();
    // Differs from the 0x123456 in the record, so a trailer that was read after all would be
    // noticed.
    back.MatteColor = 7;
    ASSERT_TRUE(back.ReadShowRecord(record.data(), 28, false));
    EXPECT_EQ(back.MatteColor, 7);  // no picture item: the trailer is not read
    EXPECT_EQ(back.pictureCount, 0);
}

TEST_F(ShowRecordTest, ReversedByteOrderReadsTheSameShow) {
    CDoc doc;
    MakeShow(doc, {0, 40, 90});
    // The bytes of these two numbers all differ, so a reader that swapped them would give 0x0201
    // here. Reversed leaves them alone, and they must come back unchanged from both records.
    doc.pictureFile.volumeRef = 0x0102;
    doc.pictureFile.folderId = 0x03040506;
    doc.borderSize = 12;
    doc.contrastBrightness = 0x4060;
    const Bytes record = Write(doc);
    const Bytes twin = Reversed(record);
    // The first byte is now the high half of 0x1234, which is how the two orders can be told
    // apart.
    ASSERT_EQ(twin[0], 0x12);

    CDoc a, b;
    ASSERT_TRUE(a.ReadShowRecord(record.data(), static_cast<int>(record.size()), false));
    ASSERT_TRUE(b.ReadShowRecord(twin.data(), static_cast<int>(twin.size()), false));
    ASSERT_EQ(a.keyCount, 3);
    ASSERT_EQ(b.keyCount, 3);
    EXPECT_EQ(std::memcmp(a.keys, b.keys, sizeof(KeyFrame) * 3), 0);
    EXPECT_EQ(b.borderSize, 12);
    EXPECT_EQ(b.contrastBrightness, 0x4060);
    EXPECT_EQ(b.changeTag, a.changeTag);
    // EXPECT_EQ takes its arguments by reference, which cannot bind to a packed field.
    const int16_t volume = b.pictureFile.volumeRef;  // packed fields: copied out first
    const int32_t folder = b.pictureFile.folderId;
    EXPECT_EQ(volume, 0x0102);
    EXPECT_EQ(folder, 0x03040506);
}

TEST_F(ShowRecordTest, DefaultEaseIsWrittenAsTheDefaultCodeAndReadBackAsDefault) {
    CDoc doc;
    MakeShow(doc, {0, 30});
    doc.EaseType = 2 | 16;  // "Out", no curves: code 3001
    const Bytes record = Write(doc);
    EXPECT_EQ(F32(record, 8 + 266 + 32), 3001.0f);
    // Key 1 has an ease of its own, so the show's default does not replace it.
    EXPECT_EQ(F32(record, 8 + 266 + 56 + 32), 3041.0f);

    CDoc same;
    same.EaseType = 2 | 16;
    ASSERT_TRUE(same.ReadShowRecord(record.data(), static_cast<int>(record.size()), false));
    // The stored 3001 equals the reader's own default code, so the key goes back to 0 and keeps
    // following the default.
    EXPECT_EQ(same.keys[0].ease, 0.0f);
    EXPECT_EQ(same.keys[1].ease, 3041.0f);

    CDoc changed;
    changed.EaseType = 0;
    ASSERT_TRUE(changed.ReadShowRecord(record.data(), static_cast<int>(record.size()), false));
    // Here the reader's default is another one, so the key keeps the explicit 3001 and moves as it
    // did when it was written.
    EXPECT_EQ(changed.keys[0].ease, 3001.0f);
}

TEST_F(ShowRecordTest, TrailerByVersionAndBorderClamp) {
    CDoc doc;
    MakeShow(doc, {0, 30});
    doc.MatteColor = 0x00A0B0C0;
    doc.PreBlur = 3;
    doc.contrastBrightness = 0x3C46;
    Bytes record = Write(doc);
    const size_t trailer = record.size() - 20, version = 8 + 266 + 4;
    // Borders are held to -1 .. 100, so 250 becomes 100 and -7 becomes -1. Version 100 does not
    // take the tone from the record and gets 0x3232; version 90 also leaves the matte as it was
    // and sets border and pre-blur to 0.
    struct Case {
        float version;
        int32_t border;
        int matte, borderRead, preBlur, tone;
    } cases[] = {
        {110.0f, 250, 0x00A0B0C0, 100, 3, 0x3C46},
        {110.0f, -7, 0x00A0B0C0, -1, 3, 0x3C46},
        {100.0f, 20, 0x00A0B0C0, 20, 3, 0x3232},
        {90.0f, 20, 5, 0, 0, 0x3232},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that one case's version and border do not carry over into
        // the next.
        Bytes r = record;
        PutF32(r, version, c.version);
        PutU32(r, trailer + 4, static_cast<uint32_t>(c.border));
        CDoc back;
        // Starting values that the record does not hold: 5 must survive version 90, while 9 and
        // 0x1111 must be replaced in every case.
        back.MatteColor = 5;
        back.PreBlur = 9;
        back.contrastBrightness = 0x1111;
        ASSERT_TRUE(back.ReadShowRecord(r.data(), static_cast<int>(r.size()), false));
        EXPECT_EQ(back.MatteColor, c.matte) << c.version;
        EXPECT_EQ(back.borderSize, c.borderRead) << c.version << " " << c.border;
        EXPECT_EQ(back.PreBlur, c.preBlur) << c.version;
        EXPECT_EQ(back.contrastBrightness, c.tone) << c.version;
    }
}

TEST_F(ShowRecordTest, PictureAndSoundItemsAreWrittenAndOnlyThePictureIsRead) {
    CDoc doc;
    MakeShow(doc, {0, 30});
    doc.soundFile = MakeFileRef("C:\\music\\track.wav");
    const Bytes record = Write(doc);
    ASSERT_EQ(record.size(), 28u + 266 + 112 + 266);
    // The sound item starts at 386, after the head, the picture item and two keys; its path lies 6
    // bytes further on.
    EXPECT_STREQ(reinterpret_cast<const char*>(&record[8 + 266 + 112 + 6]), "C:\\music\\track.wav");
    // The sound item has the same shape as the picture item, with a key count of 0.
    EXPECT_EQ(U32(record, 8 + 266 + 112 + 262), 0u);
    CDoc back;
    back.Reset();
    ASSERT_TRUE(back.ReadShowRecord(record.data(), static_cast<int>(record.size()), false));
    EXPECT_EQ(back.keyCount, 2);
    EXPECT_EQ(back.soundFile.path[0], 0);
}

TEST_F(ShowRecordTest, FullShowWithSoundFitsTheHostsBufferWithoutTheSoundItem) {
    CDoc doc;
    MakeShow(doc, {0});
    for (int i = 1; i < kMaxKeys; ++i) {
        doc.keys[i] = doc.keys[0];
        doc.keys[i].time = i * 10;
    }
    doc.keyCount = kMaxKeys;
    doc.soundFile = MakeFileRef("C:\\music\\track.wav");
    // 28 + 266 + 64 * 56 + 266 = 4144, which is more than the 4096 bytes offered below.
    EXPECT_EQ(doc.WriteShowRecord(nullptr), 4144);
    // The 16 bytes past the stated limit are guards: a write beyond 4096 would change their 0xEE.
    Bytes host(4096 + 16, 0xEE);
    const int n = doc.WriteShowRecord(host.data(), 4096);
    // Exactly the 266 bytes of the sound item are dropped, and all keys are kept.
    EXPECT_EQ(n, 3878);
    for (size_t i = 4096; i < host.size(); ++i) ASSERT_EQ(host[i], 0xEE);
    CDoc back;
    ASSERT_TRUE(back.ReadShowRecord(host.data(), n, false));
    EXPECT_EQ(back.keyCount, kMaxKeys);
}

TEST_F(ShowRecordTest, TwoSavesDifferOnlyInTheChangeTag) {
    CDoc doc;
    MakeShow(doc, {0, 30});
    Bytes a = Write(doc);
    Bytes b = Write(doc);
    ASSERT_EQ(a.size(), b.size());
    // The tag sits in bytes 2 and 3, low byte first; the second save replaced the one from the
    // first.
    EXPECT_EQ(static_cast<int16_t>(b[2] | b[3] << 8), doc.changeTag);  // the show keeps the last tag
    // Cleared in both records, so the comparison covers everything but the tag.
    a[2] = a[3] = b[2] = b[3] = 0;
    EXPECT_EQ(a, b);
    EXPECT_LE(doc.changeTag, 32767);
    EXPECT_GE(doc.changeTag, 0);
    // Writing the record counts as saving the show.
    EXPECT_FALSE(doc.modified);
}

TEST_F(ShowRecordTest, RecordsThatAreNotShowsLeaveTheShowUnchanged) {
    CDoc doc;
    MakeShow(doc, {0, 30});
    const Bytes good = Write(doc);
    // Applies one change to a copy of the good record, so a refusal can only come from that
    // change.
    auto broken = [&](auto change) {
        Bytes b = good;
        change(b);
        return b;
    };
    // With two keys the trailer starts at 386; a count of 3 would need keys up to 8 + 266 + 168 =
    // 442 and so run into it.
    const Bytes cases[] = {
        broken([](Bytes& b) { b[0] = 0x35; }),                                            // magic
        broken([](Bytes& b) { PutU32(b, 4, 27); }),                                       // too short
        broken([&](Bytes& b) { PutU32(b, 4, static_cast<uint32_t>(good.size() + 1)); }),  // past the bytes
        broken([](Bytes& b) { PutU32(b, 8 + 262, 65); }),                                 // too many keys
        broken([](Bytes& b) { PutU32(b, 8 + 262, 3); }),                                  // keys into the trailer
        broken([](Bytes& b) { PutU32(b, 8 + 262, 0xFFFFFFFFu); }),                        // negative count
        broken([](Bytes& b) { PutU32(b, 4, 0x80000000u); }),                              // negative length
    };
    CDoc target;
    // Three keys against the two in the record, so even a partly applied read would show in the
    // count or the key bytes.
    MakeShow(target, {0, 7, 9});
    const CDoc& before = target;
    KeyFrame keys[3];
    std::memcpy(keys, before.keys, sizeof keys);
    for (const Bytes& bad : cases) {
        EXPECT_FALSE(target.ReadShowRecord(bad.data(), static_cast<int>(bad.size()), false));
        EXPECT_EQ(target.keyCount, 3);
        EXPECT_EQ(std::memcmp(target.keys, keys, sizeof keys), 0);
    }
    // Seven bytes end inside the 8-byte head, before the length field is complete.
    EXPECT_FALSE(target.ReadShowRecord(good.data(), 7, false));
    EXPECT_FALSE(target.ReadShowRecord(nullptr, 100, false));
}

TEST_F(ShowRecordTest, KeysWithNumbersNoShowHoldsAreReadWithoutFault) {
    CDoc doc;
    MakeShow(doc, {0, 30});
    Bytes record = Write(doc);
    const size_t key0 = 8 + 266;
    PutF32(record, key0 + 36, 1.7e25f);                                  // start
    PutF32(record, key0 + 44, std::numeric_limits<float>::quiet_NaN());  // show length
    PutF32(record, key0 + 56 + 0, -std::numeric_limits<float>::infinity());
    // The largest int: adding even one frame to this time would overflow.
    PutU32(record, key0 + 56 + 48, 0x7FFFFFFFu);  // time of key 1
    CDoc back;
    back.RescaleShow = true;
    ASSERT_TRUE(back.ReadShowRecord(record.data(), static_cast<int>(record.size()), true));
    Bytes again(kShowRecordMaxBytes);
    // No value is checked, only that the read succeeds and the show can be written again with more
    // than the 28 bytes of an empty one.
    EXPECT_GT(back.WriteShowRecord(again.data()), 28);
}

TEST_F(ShowRecordTest, PathWithoutTerminatorEndsInsideItsField) {
    CDoc doc;
    MakeShow(doc, {0, 30});
    Bytes record = Write(doc);
    // Fills all 256 bytes of the path, terminator included, and stops right before the key count
    // at 8 + 262.
    std::memset(&record[8 + 6], 'a', 256);
    CDoc back;
    ASSERT_TRUE(back.ReadShowRecord(record.data(), static_cast<int>(record.size()), false));
    // The last byte of the field is kept for the terminator, leaving 255 characters. No file has
    // this name, yet the record is accepted.
    EXPECT_EQ(std::strlen(back.pictureFile.path), 255u);
}

TEST_F(ShowRecordTest, ShowFilesHoldExactlyTheRecord) {
    CDoc doc;
    MakeShow(doc, {0, 30, 60});
    const FileRef file = MakeFileRef(Path("show.pgx").c_str());
    doc.SaveShowFile(file);
    // 462 bytes, with nothing added before or after the record.
    EXPECT_EQ(std::filesystem::file_size(Path("show.pgx")), 28u + 266 + 3 * 56);

    // The observer (the editor's main window, which names the file in its title) hears of
    // every show file that becomes the show's, and of no other.
    struct FileNames final : ShowObserver {
        void TimeShown() override {}
        void ShowFileChanged() override { ++changes; }
        int changes = 0;
    } names;
    CDoc back;
    // The observer is declared before the show, so it is destroyed after it and outlives the
    // pointer kept here.
    back.SetObserver(&names);
    ASSERT_TRUE(back.LoadShowFile(file, true));
    EXPECT_EQ(back.keyCount, 3);
    EXPECT_STREQ(back.showFile.path, file.path);
    EXPECT_EQ(names.changes, 1);

    // Not a show: an empty show named after the file.
    std::ofstream(Path("notes.pgx")) << "just some text that is not a show";
    const FileRef notes = MakeFileRef(Path("notes.pgx").c_str());
    // The load reports success, and the three keys from before give way to a single one.
    ASSERT_TRUE(back.LoadShowFile(notes, false));
    EXPECT_EQ(back.keyCount, 1);
    EXPECT_STREQ(back.showFile.path, notes.path);

    // Missing: nothing changes.
    EXPECT_FALSE(back.LoadShowFile(MakeFileRef(Path("missing.pgx").c_str()), false));
    EXPECT_STREQ(back.showFile.path, notes.path);
    // One call for show.pgx and one for notes.pgx; the failed load added none.
    EXPECT_EQ(names.changes, 2);
    EXPECT_TRUE(messages.empty());
}

}  // namespace
