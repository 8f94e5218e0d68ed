// The source's own rules: the frame rate text, the frame at a host time, and where a
// show's picture is looked for.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "FrameRate.h"
#include "PicturePaths.h"

namespace {

TEST(FrameRateText, WholeDecimalAndFractionRatesAndNothingElse) {
    struct Case {
        const char* text;
        double rate;
    };
    const Case cases[] = {
        {"25", 25.0},     {"30000/1001", 30000.0 / 1001.0},
        {"29.97", 29.97}, {"1000", 1000.0},
        {"", 0},          {"0", 0},
        {"-25", 0},       {"25/0", 0},
        {"fast", 0},      {"25fps", 0},
        {"1001", 0},      {"1/", 0},
        {"/25", 0},       {" 25", 0},
        {"nan", 0},       {"1e3", 0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(ParseFrameRate(c.text), c.rate) << '"' << c.text << '"';
}

TEST(FrameRateText, HostTimesInMillisecondsLandOnTheirOwnFrames) {
    // A host that rounds its times to milliseconds still gives every frame once, in order.
    for (double rate : {25.0, 30000.0 / 1001.0, 60.0}) {
        for (int n = 0; n < 100000; n += 7) {
            const double seconds = static_cast<long long>(n / rate * 1000.0 + 0.5) / 1000.0;
            ASSERT_EQ(ShowFrameAt(seconds, rate), n) << rate << " fps, frame " << n;
        }
    }
    EXPECT_EQ(ShowFrameAt(-3.0, 25.0), 0);
    EXPECT_EQ(ShowFrameAt(1e300, 25.0), 1000000000);
}

TEST(PicturePaths, WindowsPathsAsThisSystemSpellsThem) {
    EXPECT_EQ(NativePath("Z:\\home\\me\\pic.jpg"), "/home/me/pic.jpg");
    EXPECT_EQ(NativePath("z:\\tmp\\a b.bmp"), "/tmp/a b.bmp");
    EXPECT_EQ(NativePath("C:\\Pictures\\pic.jpg"), "C:/Pictures/pic.jpg");
    EXPECT_EQ(NativePath("/already/native.bmp"), "/already/native.bmp");
    EXPECT_EQ(StoredFileName("C:\\Pictures\\pic.jpg"), "pic.jpg");
    EXPECT_EQ(StoredFileName("D:pic.jpg"), "pic.jpg");
    EXPECT_EQ(StoredFileName("/home/me/pic.jpg"), "pic.jpg");
    EXPECT_EQ(FolderOf("/shows/show.pgx"), "/shows/");
    EXPECT_EQ(FolderOf("show.pgx"), "");
}

TEST(PicturePaths, TheStoredPathThenBesideTheShowThenTheAlternativeFolder) {
    struct Case {
        const char* what;
        std::set<std::string> files;
        const char* alt;
        const char* found;
    };
    const char* stored = "Z:\\made\\pic.jpg";
    const Case cases[] = {
        {"stored path", {"/made/pic.jpg", "/shows/pic.jpg", "/alt/pic.jpg"}, "/alt/", "/made/pic.jpg"},
        {"beside the show", {"/shows/pic.jpg", "/alt/pic.jpg"}, "/alt/", "/shows/pic.jpg"},
        {"alternative folder", {"/alt/pic.jpg"}, "/alt/", "/alt/pic.jpg"},
        {"alternative folder without its separator", {"/alt/pic.jpg"}, "/alt", "/alt/pic.jpg"},
        {"alternative folder as a Windows path", {"/alt/pic.jpg"}, "Z:\\alt\\", "/alt/pic.jpg"},
        {"nowhere", {}, "/alt/", "/made/pic.jpg"},
        {"no alternative folder", {"/alt/pic.jpg"}, "", "/made/pic.jpg"},
    };
    for (const Case& c : cases) {
        auto exists = [&](const std::string& path) { return c.files.count(path) != 0; };
        EXPECT_EQ(FindPicture(stored, "/shows/", c.alt, exists), c.found) << c.what;
    }
}

}  // namespace
