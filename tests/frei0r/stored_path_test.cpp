// Where the files a show or record names are found on this machine: Windows paths as this
// system spells them, then the file name beside the show or record, then the alternative
// folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <set>
#include <string>

#include "StoredPath.h"

namespace {

TEST(StoredPath, WindowsPathsAsThisSystemSpellsThem) {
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

TEST(StoredPath, TheStoredPathThenBesideTheShowThenTheAlternativeFolder) {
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
        {"nowhere", {}, "/alt/", ""},
        {"no alternative folder", {"/alt/pic.jpg"}, "", ""},
    };
    for (const Case& c : cases) {
        auto exists = [&](const std::string& path) { return c.files.count(path) != 0; };
        EXPECT_EQ(FindStoredFile(stored, "/shows/", c.alt, exists), c.found) << c.what;
    }
}

class NamedFiles : public ::testing::Test {
protected:
    void SetUp() override {
        char folder[] = "/tmp/frei0r-named-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        root_ = folder;
        mkdir((root_ + "/shows").c_str(), 0755);
        Touch(root_ + "/logo.png");
        Touch(root_ + "/shows/badge.png");
        std::fclose(std::fopen((root_ + "/empty.png").c_str(), "wb"));
        mkfifo((root_ + "/pipe.png").c_str(), 0600);
    }
    void TearDown() override {
        std::remove((root_ + "/shows/badge.png").c_str());
        std::remove((root_ + "/logo.png").c_str());
        std::remove((root_ + "/empty.png").c_str());
        std::remove((root_ + "/pipe.png").c_str());
        rmdir((root_ + "/shows").c_str());
        rmdir(root_.c_str());
    }
    static void Touch(const std::string& path) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputc('x', f);
        std::fclose(f);
    }
    // The Windows spelling of a path below root_ as Wine shows it.
    std::string WinePath(const std::string& below) const {
        std::string p = "Z:" + root_ + below;
        for (char& c : p)
            if (c == '/') c = '\\';
        return p;
    }
    std::string root_;
};

TEST_F(NamedFiles, RealFilesAreFoundHereOrBesideTheRecord) {
    struct Case {
        std::string path;
        std::string found;  // below root_; empty: not found
    };
    const std::string shows = root_ + "/shows/";
    const Case cases[] = {
        {WinePath("/logo.png"), "/logo.png"},  // Wine's Z: is the Unix root
        {"z:" + WinePath("/logo.png").substr(2), "/logo.png"},
        {root_ + "/logo.png", "/logo.png"},               // already a Unix path
        {"C:\\Pictures\\badge.png", "/shows/badge.png"},  // not here: beside the record
        {WinePath("/gone/badge.png"), "/shows/badge.png"},
        {"D:badge.png", "/shows/badge.png"},  // the name after the drive's colon
        {"badge.png", "/shows/badge.png"},    // relative: from the record's folder
        {"..\\logo.png", "/shows/../logo.png"},
        {"C:\\Pictures\\missing.png", ""},
        // Nothing a reader could wait on or read nothing from: an empty file, a pipe, and a
        // file of the system's, which tells no size (/proc/kmsg waits for the kernel's log).
        {root_ + "/empty.png", ""},
        {root_ + "/pipe.png", ""},
        {"/proc/self/status", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        std::string tried;
        const std::string found = FindStoredFile(c.path, shows, "", IsRegularFile, &tried);
        EXPECT_EQ(found, c.found.empty() ? "" : root_ + c.found) << c.path;
        if (c.found.empty()) {
            EXPECT_FALSE(tried.empty()) << c.path;
        }
    }
}

}  // namespace
