/*
 * Drives the settings store through its free functions: a text held in memory, read from and
 * written to one ini file, with getters and setters that search that text by key. The fixture
 * points the store at a scratch folder and deletes the file there before and after a test. The
 * text itself is global and outlives a test, so tests that look at it first call ReadSettingsFile,
 * directly or through StartWithFile, to replace whatever an earlier test left. Sets change the
 * text alone; the disk changes when WriteSettingsFile runs.
 */
#include "Settings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// The whole text the store holds when there is no usable file. Expected texts are built on it, so
// its CR LF has to match what the store writes.
const char kHeader[] = "[Panoglide]\r\n";

class SettingsTest : public ::testing::Test {
protected:
    // Name and folder are set before the remove because both go into SettingsFilePath().
    void SetUp() override {
        std::filesystem::create_directories(kFolder);
        SetApplicationName("Panoglide");
        SetSettingsFolder(kFolder);
        std::remove(SettingsFilePath());
    }
    // The file goes first, while the path still leads into the scratch folder. With the two lines
    // swapped, remove() would act on the settings file of another folder.
    void TearDown() override {
        std::remove(SettingsFilePath());
        SetSettingsFolder("");
    }
    // Puts exactly these bytes in the settings file and reads it.
    void StartWithFile(const std::string& bytes) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before ReadSettingsFile opens the file. Binary mode keeps Windows from turning "\r\n"
        // into "\r\r\n".
        std::ofstream(SettingsFilePath(), std::ios::binary) << bytes;
        ReadSettingsFile();
    }
    // Gives an empty string for a missing file as well as for an empty one, since a stream that
    // failed to open yields no characters.
    static std::string FileBytes() {
        std::ifstream in(SettingsFilePath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The default "?" tells an absent key from a key stored with an empty value, which comes back
    // as "". maxChars does not count the terminating zero, so the buffer must stay larger than the
    // largest limit passed, 1000.
    static std::string Text(const char* key, const char* dflt = "?", int maxChars = 255) {
        char out[1100];
        GetSettingText(key, dflt, out, maxChars);
        return out;
    }
    static constexpr const char* kFolder = "settings_test_scratch";
};

TEST_F(SettingsTest, MissingFileGivesHeaderAndDefaultsAddNothing) {
    ReadSettingsFile();
    EXPECT_STREQ(SettingsText(), kHeader);
    EXPECT_EQ(GetSettingInt("AspectMode", 7500), 7500);
    EXPECT_STREQ(SettingsText(), kHeader);

    SetSettingInt("AspectMode", 5625);
    EXPECT_EQ(std::string(SettingsText()), std::string(kHeader) + "AspectMode=5625\r\n");
    EXPECT_EQ(GetSettingInt("AspectMode", 7500), 5625);

    // Nothing reaches the disk until the text is written, then it goes byte for byte.
    EXPECT_FALSE(std::filesystem::exists(SettingsFilePath()));
    WriteSettingsFile();
    EXPECT_EQ(FileBytes(), std::string(SettingsText()));
    // This change stays in memory; reading the file again discards it, so 5625 comes back and not
    // 1.
    SetSettingInt("AspectMode", 1);
    ReadSettingsFile();
    EXPECT_EQ(GetSettingInt("AspectMode", 7500), 5625);
}

TEST_F(SettingsTest, SettingAnExistingKeyReplacesOnlyItsValue) {
    StartWithFile("[Panoglide]\r\nEaseType=3\r\nAspectMode=7500\r\nFieldSwap=1\r\n");
    // The new value is one character longer than the old, so the lines behind it have to move
    // without being damaged.
    SetSettingInt("EaseType", 16);
    EXPECT_STREQ(SettingsText(), "[Panoglide]\r\nEaseType=16\r\nAspectMode=7500\r\nFieldSwap=1\r\n");
    // An empty value keeps the key and its line; a later read finds the key and does not fall back
    // to the default.
    SetSettingText("AspectMode", "");
    EXPECT_STREQ(SettingsText(), "[Panoglide]\r\nEaseType=16\r\nAspectMode=\r\nFieldSwap=1\r\n");
    EXPECT_EQ(Text("AspectMode"), "");
    // New keys go to the end in the order they are first stored.
    SetSettingText("InitialFolder", "c:\\pics\\");
    SetSettingInt("MatteColor", -1);
    EXPECT_STREQ(SettingsText(),
                 "[Panoglide]\r\nEaseType=16\r\nAspectMode=\r\nFieldSwap=1\r\n"
                 "InitialFolder=c:\\pics\\\r\nMatteColor=-1\r\n");
    EXPECT_EQ(GetSettingInt("MatteColor", 0), -1);
    EXPECT_EQ(Text("InitialFolder"), "c:\\pics\\");
}

TEST_F(SettingsTest, CarriageReturnsAndLineFeedsAreRemovedFromValues) {
    ReadSettingsFile();
    SetSettingText("AltImageFolder", "\r\nd:\r\\alt\n\\\r");
    EXPECT_EQ(std::string(SettingsText()), std::string(kHeader) + "AltImageFolder=d:\\alt\\\r\n");
    EXPECT_EQ(Text("AltImageFolder"), "d:\\alt\\");
}

TEST_F(SettingsTest, LookupFindsTheFirstOccurrenceAnywhere) {
    StartWithFile("[Panoglide]\r\nXEaseType=5\r\nEaseType=0\r\n");
    // The search does not ask for a line start: "EaseType=" is first found inside "XEaseType=5",
    // so 5 is returned and not the 0 of the real line. A key that is the tail of an earlier key
    // therefore shares that key's value.
    EXPECT_EQ(GetSettingInt("EaseType", 0), 5);
    // A set goes to the same place.
    SetSettingInt("EaseType", 2);
    EXPECT_STREQ(SettingsText(), "[Panoglide]\r\nXEaseType=2\r\nEaseType=0\r\n");
}

TEST_F(SettingsTest, LastLineWithoutLineEndReadsAsAbsentAndCannotBeSet) {
    const char* bytes = "[Panoglide]\r\nEaseType=1\r\nFrameRate=2500";
    StartWithFile(bytes);
    // A value counts only when a line end closes it, so the 2500 is passed over and the default
    // returned.
    EXPECT_EQ(GetSettingInt("FrameRate", 2997), 2997);
    // The set neither completes the open line nor adds a second FrameRate line behind it; the text
    // stays byte for byte.
    SetSettingInt("FrameRate", 3000);
    EXPECT_STREQ(SettingsText(), bytes);
    EXPECT_EQ(GetSettingInt("EaseType", 0), 1);
}

TEST_F(SettingsTest, ForeignFileIsDroppedAndOverwritten) {
    StartWithFile("[Other]\r\nEaseType=3\r\n");
    EXPECT_STREQ(SettingsText(), kHeader);
    EXPECT_EQ(GetSettingInt("EaseType", 0), 0);
    // Dropping the foreign text happened in memory; this write is what replaces the file.
    WriteSettingsFile();
    EXPECT_EQ(FileBytes(), kHeader);

    // The name anywhere in the text is enough for the file to be kept as it is.
    StartWithFile("EaseType=3\r\nNote=Panoglide\r\n");
    EXPECT_STREQ(SettingsText(), "EaseType=3\r\nNote=Panoglide\r\n");
    EXPECT_EQ(GetSettingInt("EaseType", 0), 3);
}

TEST_F(SettingsTest, FileTextEndsAtNulOrLimit) {
    // The zero byte is appended separately because a std::string made from a literal would itself
    // stop there.
    StartWithFile(std::string("[Panoglide]\r\nA=1\r\n") + '\0' + "B=2\r\n");
    EXPECT_STREQ(SettingsText(), "[Panoglide]\r\nA=1\r\n");
    EXPECT_EQ(GetSettingInt("B", -5), -5);

    // 13 header characters and 2000 more exceed the limit, so the tail is cut, even in the middle
    // of a line.
    std::string big = std::string(kHeader) + std::string(2000, 'z');
    StartWithFile(big);
    EXPECT_EQ(std::string(SettingsText()), big.substr(0, kSettingsTextLimit));
}

TEST_F(SettingsTest, TextNeverGrowsBeyondItsLimit) {
    ReadSettingsFile();
    // Values are cut at 512 characters, so it takes two keys to fill the text.
    SetSettingText("Fill", std::string(500, 'a').c_str());
    const std::size_t used = std::string(SettingsText()).size();
    const std::string key2 = "More=";
    // A new line costs its key, its value and two characters of line end. With 520 characters used
    // (13 header, 5 for "Fill=", 500, 2), this leaves the limit minus 527.
    const std::size_t room2 = kSettingsTextLimit - used - key2.size() - 2;
    // Below 512, so that the value one too long at room2 + 1 is not shortened by the cut at 512
    // and then fits after all.
    ASSERT_LT(room2, 512u);
    SetSettingText("More", std::string(room2 + 1, 'b').c_str());  // one too many
    // A value that does not fit is refused whole: no shortened value and no bare key is left
    // behind.
    EXPECT_EQ(Text("More"), "?");
    EXPECT_EQ(std::string(SettingsText()).size(), used);
    SetSettingText("More", std::string(room2, 'b').c_str());  // exactly full
    EXPECT_EQ(std::string(SettingsText()).size(), static_cast<std::size_t>(kSettingsTextLimit));
    // The default limit of 255 in Text could cut this value, hence the 1000.
    EXPECT_EQ(Text("More", "?", 1000), std::string(room2, 'b'));

    const std::string full = SettingsText();
    SetSettingInt("EaseType", 1);                           // new key: refused
    SetSettingText("Fill", std::string(501, 'a').c_str());  // longer value: refused
    EXPECT_EQ(std::string(SettingsText()), full);
    EXPECT_EQ(GetSettingInt("EaseType", 7), 7);
    EXPECT_EQ(Text("Fill", "?", 1000), std::string(500, 'a'));
    SetSettingText("Fill", "short");  // shorter value: fine
    EXPECT_EQ(Text("Fill"), "short");
}

TEST_F(SettingsTest, OnlyTheFirst512CharactersOfAValueCount) {
    ReadSettingsFile();
    SetSettingText("Long", (std::string(600, 'x')).c_str());
    EXPECT_EQ(Text("Long", "?", 1000), std::string(512, 'x'));
    // Line breaks within the first 512 are removed before anything else.
    SetSettingText("Long", (std::string(10, '\n') + std::string(600, 'y')).c_str());
    EXPECT_EQ(Text("Long", "?", 1000), std::string(502, 'y'));
}

TEST_F(SettingsTest, ReadsAreCutToTheCallersLimit) {
    ReadSettingsFile();
    SetSettingText("InitialFolder", std::string(100, 'p').c_str());
    EXPECT_EQ(Text("InitialFolder", "?", 63), std::string(63, 'p'));
    // The limit applies to the default just as to a stored value, and a limit of 0 still gives a
    // terminated, empty string.
    EXPECT_EQ(Text("Missing", "default", 3), "def");
    EXPECT_EQ(Text("Missing", "default", 0), "");
}

TEST_F(SettingsTest, NumbersUseTheStandardDecimalConversion) {
    struct Case {
        const char* stored;
        int expected;
    };
    // Leading blanks and a sign are accepted and digits count up to the first other character. A
    // stored value without digits gives 0, not the default, and one too large stops at the
    // greatest int. The smallest int is written as a subtraction because 2147483648 does not fit
    // an int.
    const Case cases[] = {
        {"42", 42},
        {"  -17", -17},
        {"+8", 8},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"99999999999", 2147483647},
    };
    ReadSettingsFile();
    for (const Case& c : cases) {
        SetSettingText("N", c.stored);
        // The default 5 is none of the expected numbers, so a key wrongly taken as absent would
        // show.
        EXPECT_EQ(GetSettingInt("N", 5), c.expected) << '"' << c.stored << '"';
    }
    EXPECT_EQ(GetSettingInt("Absent", -123), -123);
    SetSettingInt("Min", -2147483647 - 1);
    EXPECT_EQ(Text("Min"), "-2147483648");
}

TEST_F(SettingsTest, UnwritableFileIsIgnored) {
    ReadSettingsFile();
    SetSettingInt("EaseType", 2);
    // The parent folders do not exist, so the file cannot be opened for writing.
    SetSettingsFolder("settings_test_scratch/no/such/folder");
    WriteSettingsFile();  // must neither crash nor create anything
    EXPECT_FALSE(std::filesystem::exists(SettingsFilePath()));
    EXPECT_EQ(GetSettingInt("EaseType", 0), 2);
    // From here the earlier value is gone: an unreadable file resets the text to the header,
    // whereas the failed write above left it alone.
    ReadSettingsFile();
    EXPECT_STREQ(SettingsText(), kHeader);
}

TEST_F(SettingsTest, FileIsNamedAfterTheApplication) {
    SetSettingsFolder("");
    std::string path = SettingsFilePath();
    // 14 is the separator and the 13 characters of "Panoglide.ini". On a shorter path the
    // subtraction below would wrap around and substr would throw.
    ASSERT_GE(path.size(), 14u);
#ifdef _WIN32
    EXPECT_EQ(path.substr(path.size() - 14), "\\Panoglide.ini");
    char windows[128];
    UINT n = GetWindowsDirectoryA(windows, sizeof windows);
    ASSERT_GT(n, 0u);
    EXPECT_EQ(path, std::string(windows) + "\\Panoglide.ini");
#else
    EXPECT_EQ(path.substr(path.size() - 14), "/Panoglide.ini");
#endif
    // The name is kept to 63 characters, in the header and in the file name.
    SetApplicationName(std::string(80, 'n').c_str());
    EXPECT_EQ(std::string(ApplicationName()), std::string(63, 'n'));
    SetSettingsFolder(kFolder);
    ReadSettingsFile();
    EXPECT_EQ(std::string(SettingsText()), "[" + std::string(63, 'n') + "]\r\n");
    SetApplicationName("Panoglide");
}

#ifndef _WIN32
TEST_F(SettingsTest, NativeFileLivesInTheUsersConfigurationFolder) {
    SetSettingsFolder("");
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied, because the pointers from getenv may become invalid once setenv or unsetenv changes
    // the variable. Afterwards the pointers serve merely to tell whether a variable was set.
    const std::string savedConfig = oldConfig ? oldConfig : "", savedHome = oldHome ? oldHome : "";
    struct Case {
        const char* config;
        const char* home;
        const char* path;
    };
    // A relative configuration folder is no folder the desktop names: the home's is used.
    const Case cases[] = {
        {"/cfg", "/home/u", "/cfg/Panoglide.ini"},
        {nullptr, "/home/u", "/home/u/.config/Panoglide.ini"},
        {"", "/home/u", "/home/u/.config/Panoglide.ini"},
        {"relative/cfg", "/home/u", "/home/u/.config/Panoglide.ini"},
    };
    for (const Case& c : cases) {
        if (c.config) {
            setenv("XDG_CONFIG_HOME", c.config, 1);
        } else {
            unsetenv("XDG_CONFIG_HOME");
        }
        setenv("HOME", c.home, 1);
        // The environment is looked at on every call, so a change takes effect without setting the
        // folder again.
        EXPECT_STREQ(SettingsFilePath(), c.path) << (c.config ? c.config : "(unset)");
    }
    if (oldConfig) {
        setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
    if (oldHome) setenv("HOME", savedHome.c_str(), 1);
}
#endif

}  // namespace
