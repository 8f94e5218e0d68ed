// The movie file check on the committed clips and on damaged copies of them, each damage
// one that made the system's AVI library or media graph crash or hang.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "MovieFileCheck.h"
#include "MovieDamage.h"

namespace keyloom {
namespace {

using Bytes = std::vector<uint8_t>;
using namespace test;

std::string CheckAvi(const Bytes& b) {
    MemoryMovieBytes m(b);
    const char* why = CheckAviFile(m);
    return why ? why : "";
}

std::string CheckMpeg(const Bytes& b) {
    MemoryMovieBytes m(b);
    const char* why = CheckMpegFile(m);
    return why ? why : "";
}

TEST(MovieFileCheck, TheCommittedClipsPass) {
    for (const char* name : {"counter-32x24.avi", "counter-322x6.avi", "counter-cinepak.avi"}) {
        const Bytes b = ReadFixture(name);
        ASSERT_FALSE(b.empty()) << name;
        EXPECT_EQ(CheckAvi(b), "") << name;
    }
    for (const char* name : {"counter-mpeg1.mpg"}) {
        const Bytes b = ReadFixture(name);
        ASSERT_FALSE(b.empty()) << name;
        EXPECT_EQ(CheckMpeg(b), "") << name;
    }
}

TEST(MovieFileCheck, EveryDamagedAviIsRefusedWithItsReason) {
    for (const Damage& d : AviDamages()) {
        SCOPED_TRACE(d.what);
        const Bytes b = d.Make();
        ASSERT_FALSE(b.empty());
        const std::string why = CheckAvi(b);
        EXPECT_NE(why.find(d.reason), std::string::npos) << "refused for: '" << why << "'";
    }
    for (const char* name : {"truncated.avi", "corrupt-header.avi", "corrupt-data.avi", "not-a-movie.avi"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(CheckAvi(ReadFixture(name)), "");
    }
    EXPECT_NE(CheckAvi({}), "");
}

TEST(MovieFileCheck, EveryDamagedMpegIsRefusedWithItsReason) {
    for (const Damage& d : MpegDamages()) {
        SCOPED_TRACE(d.what);
        const std::string why = CheckMpeg(d.Make());
        EXPECT_NE(why.find(d.reason), std::string::npos) << "refused for: '" << why << "'";
    }
    EXPECT_NE(CheckMpeg({}), "");
    EXPECT_NE(CheckMpeg(ReadFixture("not-a-movie.avi")), "");
}

TEST(MovieFileCheck, ALongProgramStreamIsCheckedAtItsStartAndItsEnd) {
    // The clip's first pack (with the system header), its second pack repeated past the
    // length walked from the start, then its last packs.
    const Bytes clip = ReadFixture("counter-mpeg1.mpg");
    ASSERT_EQ(clip.size(), 12288u);
    Bytes b(clip.begin(), clip.begin() + 2048);
    while (b.size() < (3u << 20)) b.insert(b.end(), clip.begin() + 2048, clip.begin() + 4096);
    b.insert(b.end(), clip.begin() + 4096, clip.end());
    EXPECT_EQ(CheckMpeg(b), "");
    // A pack start code inside each packet's data near the end, as one can occur by
    // chance: the walk to the end starts again from the next pack header.
    Bytes chance = b;
    for (size_t pack = chance.size() - 8192 - (1u << 20); pack + 2048 < chance.size() - 8192; pack += 2048) {
        const size_t at = pack + 12 + 6 + 100;
        chance[at] = 0, chance[at + 1] = 0, chance[at + 2] = 1, chance[at + 3] = 0xBA;
    }
    EXPECT_EQ(CheckMpeg(chance), "");
    for (size_t cut : {size_t(1), size_t(100), size_t(3000), size_t(70000)}) {
        SCOPED_TRACE(cut);
        EXPECT_NE(CheckMpeg(Bytes(b.begin(), b.end() - static_cast<long>(cut))).find("the file is cut"),
                  std::string::npos);
    }
    // Zero bytes after the last packet are padding; other bytes are not.
    Bytes padded = b;
    padded.resize(b.size() + 64, 0);
    EXPECT_EQ(CheckMpeg(padded), "");
    padded.back() = 7;
    EXPECT_NE(CheckMpeg(padded), "");
}

TEST(MovieFileCheck, AnAviWithoutAnIndexOrWithAbsoluteIndexOffsetsPasses) {
    Bytes b = ReadFixture("counter-32x24.avi");
    const size_t idx1 = FindTag(b, "idx1");
    ASSERT_NE(idx1, std::string::npos);
    // Offsets from the file's start, as some writers give them.
    Bytes absolute = b;
    const uint32_t movi = static_cast<uint32_t>(FindTag(b, "movi"));
    const uint32_t entries = Le32At(b, idx1 + 4) / 16;
    for (uint32_t i = 0; i < entries; ++i) {
        const size_t at = idx1 + 8 + i * 16 + 8;
        PutLe32(absolute, at, Le32At(b, at) + movi);
    }
    EXPECT_EQ(CheckAvi(absolute), "");
    // No index: the RIFF chunk ends with the movie list.
    Bytes bare(b.begin(), b.begin() + static_cast<long>(idx1));
    PutLe32(bare, 4, static_cast<uint32_t>(bare.size() - 8));
    EXPECT_EQ(CheckAvi(bare), "");
}

TEST(DecodedFrameHeader, OnlyAnUncompressedFrameOfTheStreamsSizePasses) {
    struct Case {
        const char* what;
        int32_t width, height;
        uint16_t bits;
        uint32_t size, compression, imageSize;
        bool passes;
    };
    const Case cases[] = {
        {"the stream's frame", 32, 24, 24, 40, 0, 32 * 3 * 24, true},
        {"top-down", 32, -24, 24, 40, 0, 0, true},
        {"32 bits, bit fields", 32, 24, 32, 40, 3, 0, true},
        {"wider", 983072, 24, 24, 40, 0, 0, false},
        {"taller", 32, 4096, 24, 40, 0, 0, false},
        {"header size 65,320", 32, 24, 24, 65320, 0, 0, false},
        {"header size 12", 32, 24, 24, 12, 0, 0, false},
        {"still compressed", 32, 24, 24, 40, 0x64697663, 0, false},
        {"7 bits", 32, 24, 7, 40, 0, 0, false},
        {"image shorter than its rows", 32, 24, 24, 40, 0, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes h(40, 0);
        PutLe32(h, 0, c.size);
        PutLe32(h, 4, static_cast<uint32_t>(c.width));
        PutLe32(h, 8, static_cast<uint32_t>(c.height));
        h[12] = 1;
        h[14] = static_cast<uint8_t>(c.bits);
        PutLe32(h, 16, c.compression);
        PutLe32(h, 20, c.imageSize);
        EXPECT_EQ(CheckDecodedFrameHeader(h.data(), 32, 24) == nullptr, c.passes);
    }
}

}  // namespace
}  // namespace keyloom
