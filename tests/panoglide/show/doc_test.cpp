/*
 * Drives a show without any window: loading and preparing its picture, adding, moving and timing
 * its keys, undoing, and working out the view between keys. Tests mostly build a fresh CDoc, set
 * its public fields directly to reach the state they need, call one operation and compare the
 * keys, the undo counts and the picture. Message boxes, beeps and cursor changes go to counters
 * and lists that the fixture resets, so feedback can be checked like any other result. Settings
 * must be written before the CDoc is constructed, since that is when it reads them. The last test
 * throws random calls at one show and checks its limits after each.
 */
#include "Doc.h"
#include "PictureFixtures.h"
#include "ShowTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "CrossPlatformMessages.h"
#include "Motion.h"
#include "Settings.h"
#include "UserFeedback.h"

namespace {

// Cursor changes asked for since the test began. Equal counts after a load mean that each wait
// cursor was followed by an arrow, on the failing paths too.
int gWaitCursors = 0;
int gArrowCursors = 0;

void CountCursor(bool wait) { ++(wait ? gWaitCursors : gArrowCursors); }

// The byte order of a pixel in a 24-bit picture, so PixelAt can fill it straight from memory.
struct Bgr {
    uint8_t b, g, r;
};

// Writes an uncompressed bottom-up BMP; pixel(x, y) gives the colour, y counted from the top.
void WriteBmp(const std::string& path, int width, int height, int bits, const std::function<Bgr(int, int)>& pixel) {
    BmpSpec spec;
    spec.width = width;
    spec.height = height;
    spec.bits = bits;
    spec.greyPalette = true;
    // Packs the colour as 0xRRGGBB: Bgr{1, 2, 3} becomes 0x030201. The caller's function is
    // captured by reference, so spec must not be used after this function returns.
    spec.colour = [&pixel](int x, int y) {
        const Bgr c = pixel(x, y);
        return uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b;
    };
    WriteFileBytes(path, MakeBmp(spec));
}

// Pixel (x, y from the top) of a 24- or 32-bit picture.
Bgr PixelAt(const CDib& dib, int x, int y) {
    // Rows are stored bottom-up, so the top line is the last row: in a picture 10 high, y = 0
    // reads row 9. The step is 3 or 4 bytes; with fewer than 24 bits a byte would not be a colour
    // channel.
    const uint8_t* p = dib.RowPtr(dib.Height() - 1 - y) + x * (dib.BitCount() / 8);
    return {p[0], p[1], p[2]};
}

// Adds the cursor counter to the base fixture's message and beep catchers. The base is set up
// first and torn down last.
class DocTest : public ShowTest {
protected:
    DocTest() : ShowTest(kFolder) {}
    void SetUp() override {
        ShowTest::SetUp();
        gWaitCursors = gArrowCursors = 0;
        SetCursorFunction(CountCursor);
    }
    void TearDown() override {
        SetCursorFunction(nullptr);
        ShowTest::TearDown();
    }
    static std::string Path(const char* name) { return std::string(kFolder) + "/" + name; }
    // Adds a key through the editor's own road: working key at a time, then "add key".
    static bool AddKeyAt(CDoc& doc, int time, float x, float y = 200, float width = 100,
                         int tolerance = kKeyReplaceFrames) {
        // Time and working key are written directly, because GoToTime would fill the working key
        // from the motion. The result is true only for a new key: both a replaced key and a full
        // show give false, so callers have to look at the keys to tell those two apart.
        doc.currentTime = time;
        doc.workingKey = KeyFrame{};
        doc.workingKey.x = x;
        doc.workingKey.y = y;
        doc.workingKey.width = width;
        return doc.SetKeyAtCurrentTime(tolerance);
    }
    // Gives the times in stored order, so one comparison checks the number of keys and their
    // sorting together.
    static std::vector<int> Times(const CDoc& doc) {
        std::vector<int> t;
        for (int i = 0; i < doc.keyCount; ++i) t.push_back(doc.keys[i].time);
        return t;
    }
    // Static because the base class constructor is handed it before this object's own members
    // exist.
    static constexpr const char* kFolder = "doc_test_scratch";
};

// Pins down the defaults other tests build on: a single key at time 0 with x and y 200 and width
// 100, a length of 1800, and an empty undo ring, marked by newest being -1.
TEST_F(DocTest, FreshShowHasOneKeyAndABlackPicture) {
    CDoc doc;
    EXPECT_EQ(doc.keyCount, 1);
    EXPECT_EQ(doc.keys[0].time, 0);
    EXPECT_EQ(doc.keys[0].x, 200);
    EXPECT_EQ(doc.keys[0].y, 200);
    EXPECT_EQ(doc.keys[0].width, 100);
    EXPECT_EQ(doc.workingPicture.Width(), 8);
    EXPECT_EQ(doc.workingPicture.Height(), 8);
    EXPECT_EQ(doc.workingPicture.BitCount(), 24);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(PixelAt(doc.workingPicture, x, y).r + PixelAt(doc.workingPicture, x, y).g, 0);
    EXPECT_EQ(doc.length, 1800);
    EXPECT_EQ(doc.pictureCount, 0);
    EXPECT_EQ(doc.currentPicture, 0);
    EXPECT_EQ(doc.preloadedPicture, -1);
    EXPECT_EQ(doc.clipboardKey.time, kEmptyClipboardTime);
    EXPECT_EQ(doc.undo.newest, -1);
    // Two settings in one number, brightness in the high byte and contrast in the low one; 0x32 is
    // 50, the neutral value of each.
    EXPECT_EQ(doc.contrastBrightness, 0x3232);
    // Copies: the packed file reference cannot bind to references.
    const int volumeRef = doc.AltImageFolder.volumeRef, folderId = doc.AltImageFolder.folderId;
    EXPECT_EQ(volumeRef, 9991);
    EXPECT_EQ(folderId, 9991);
    EXPECT_FLOAT_EQ(doc.aspect, 0.75f);
    EXPECT_FALSE(doc.modified);
    EXPECT_TRUE(doc.VideoColors && doc.ShowPicError && doc.AutoAddKey && doc.IgnoreAlpha);
    EXPECT_TRUE(doc.MakePictureCurrent(0, false));  // nothing to load: already current

    // Reset paints a re-used 8 × 8 picture black again.
    std::memset(doc.workingPicture.RowPtr(3), 0x7f, doc.workingPicture.RowBytes());
    doc.keyCount = 5;
    doc.Reset();
    EXPECT_EQ(doc.workingPicture.RowPtr(3)[0], 0);
    EXPECT_EQ(doc.keyCount, 1);
    EXPECT_EQ(doc.keys[1].time, 0);
}

// The values differ from the defaults, so each expectation proves that its setting was read.
// AspectMode is in ten-thousandths and stays as stored; only the derived ratio is rounded, 5626 to
// 5625 and so to 0.5625.
TEST_F(DocTest, ConstructionReadsTheSettings) {
    SetSettingInt("AspectMode", 5626);
    SetSettingInt("EaseType", 17);
    SetSettingInt("FrameRate", 2500);
    SetSettingInt("VideoColors", 0);
    SetSettingInt("AutoAddKey", 0);
    SetSettingInt("MultiProcess", 1);
    SetSettingInt("MultiProcOffset", 7);  // any non-zero value is on
    SetSettingInt("MatteColor", 0x123456);
    SetSettingText("AltImageFolder", "d:\\alt\\");
    CDoc doc;
    EXPECT_EQ(doc.AspectMode, 5626);
    EXPECT_FLOAT_EQ(doc.aspect, 0.5625f);  // rounded down to a multiple of 5
    EXPECT_EQ(doc.EaseType, 17);
    EXPECT_EQ(doc.frameRate, 2500);
    EXPECT_FALSE(doc.VideoColors);
    EXPECT_FALSE(doc.AutoAddKey);
    EXPECT_TRUE(doc.MultiProcess);
    EXPECT_TRUE(doc.MultiProcOffset);
    EXPECT_EQ(doc.MatteColor, 0x123456);
    EXPECT_STREQ(doc.AltImageFolder.path, "d:\\alt\\");
    const int volumeRef = doc.AltImageFolder.volumeRef;
    EXPECT_EQ(volumeRef, 9991);
    doc.MultiProcess = doc.MultiProcOffset = false;
}

TEST_F(DocTest, LoadingWithABorderGrowsThePictureAndFramesTheView) {
    const std::string file = Path("grad640.bmp");
    WriteBmp(file, 640, 480, 24, [](int x, int y) { return Bgr{uint8_t(40 + x % 100), uint8_t(40 + y % 100), 128}; });
    CDoc doc;
    doc.borderSize = 10;
    doc.MatteColor = 0x0000ff;  // red
    doc.VideoColors = false;    // the pure red frame would otherwise be limited
    doc.LoadPicture(MakeFileRef(file.c_str()), 0, 0);
    EXPECT_EQ(doc.loadStatus, 1);
    // The border is worked out from the width and added on all four sides: 640 + 2 × 32 = 704 and
    // 480 + 2 × 32 = 544.
    ASSERT_EQ(doc.workingPicture.Width(), 704);  // s = trunc(10 × 0.005 × 640) = 32
    ASSERT_EQ(doc.workingPicture.Height(), 544);
    EXPECT_EQ(doc.workingPicture.BitCount(), 24);
    // With a single key the view is reset to the whole enlarged picture: its centre is 704 / 2 =
    // 352 and 544 / 2 = 272, and its width is the full 704.
    EXPECT_EQ(doc.keys[0].x, 352);
    EXPECT_EQ(doc.keys[0].y, 272);
    EXPECT_EQ(doc.keys[0].width, 704);
    EXPECT_EQ(doc.pictureCount, 1);
    EXPECT_STREQ(doc.pictureFile.path, file.c_str());
    EXPECT_TRUE(doc.modified);
    EXPECT_EQ(gWaitCursors, 1);
    EXPECT_EQ(gArrowCursors, 1);
    // Frame in the matte colour, picture inside it (values already video-safe).
    const Bgr corner = PixelAt(doc.workingPicture, 0, 0);
    EXPECT_EQ(corner.r, 255);
    EXPECT_EQ(corner.g, 0);
    EXPECT_EQ(corner.b, 0);
    // Past the border of 32 this is source pixel (5, 7), whose blue is 40 + 5 = 45 and green 40 +
    // 7 = 47.
    const Bgr inside = PixelAt(doc.workingPicture, 32 + 5, 32 + 7);
    EXPECT_EQ(inside.b, 45);
    EXPECT_EQ(inside.g, 47);
    EXPECT_EQ(inside.r, 128);

    // With moves already set, a new picture leaves the keys alone.
    doc.keyCount = 2;
    doc.keys[1].time = 50;
    doc.borderSize = 0;
    // The index 3 neither adds a picture nor becomes the current one: the show still has one
    // picture, number 0.
    doc.LoadPicture(MakeFileRef(file.c_str()), 3, 77);
    EXPECT_EQ(doc.workingPicture.Width(), 640);
    EXPECT_EQ(doc.keys[0].width, 704);
    EXPECT_EQ(doc.keys[0].start, 0);  // the start is always 0
    EXPECT_EQ(doc.pictureCount, 1);
    EXPECT_EQ(doc.currentPicture, 0);
}

TEST_F(DocTest, PreparationFiltersFollowTheShowSettings) {
    const std::string file = Path("tones.bmp");
    // Columns: 0, 64, 128, 192, 255 grey.
    const uint8_t tones[] = {0, 64, 128, 192, 255};
    WriteBmp(file, 5, 3, 24, [&](int x, int) { return Bgr{tones[x], tones[x], tones[x]}; });
    struct Case {
        int contrastBrightness;
        bool videoColors;
        uint8_t expected[5];
    };
    // Worked for the grey 64: video-safe limiting gives (86 × 64 + 1548) / 100 = 70, contrast 100
    // gives 128 - 2 × 64 = 0, and brightness 100 gives 64 + 92 = 156. Results beyond the byte
    // range stop at 0 or 255, as 192 + 92 = 284 does.
    const Case cases[] = {
        {0x3232, false, {0, 64, 128, 192, 255}},   {0x3232, true, {15, 70, 125, 180, 234}},  // (86 v + 1548) / 100
        {0x3264, false, {0, 0, 128, 255, 255}},     // contrast 100 doubles the distance from 128
        {0x6432, false, {92, 156, 220, 255, 255}},  // brightness 100 adds 92
        {0x3133, false, {0, 64, 128, 192, 255}},    // 49..51 counts as neutral
    };
    for (const Case& c : cases) {
        CDoc doc;
        doc.contrastBrightness = c.contrastBrightness;
        doc.VideoColors = c.videoColors;
        doc.LoadPicture(MakeFileRef(file.c_str()), 0, 0);
        ASSERT_EQ(doc.workingPicture.Width(), 5);
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(PixelAt(doc.workingPicture, x, 1).g, c.expected[x])
                << std::hex << c.contrastBrightness << " x " << x;
    }
    // Tint mode (border -1): a grey takes the matte colour's hue at its own lightness.
    CDoc doc;
    // Tinting adds no frame, so the width stays 5. A middle grey turns reddish, with green and
    // blue equal, while white has no room for a hue at its lightness and stays white.
    doc.borderSize = -1;
    doc.MatteColor = 0x0000ff;
    doc.VideoColors = false;
    doc.LoadPicture(MakeFileRef(file.c_str()), 0, 0);
    EXPECT_EQ(doc.workingPicture.Width(), 5);
    const Bgr mid = PixelAt(doc.workingPicture, 2, 1);
    EXPECT_GT(mid.r, mid.g);
    EXPECT_EQ(mid.g, mid.b);
    EXPECT_EQ(PixelAt(doc.workingPicture, 4, 1).r, 255);
    EXPECT_EQ(PixelAt(doc.workingPicture, 4, 1).g, 255);
}

// The steps build on each other: IgnoreAlpha stays off after the second load, so the 24 bits of
// the last one can only come from maxDepth.
TEST_F(DocTest, DepthKeepsAlphaOnlyWhenAsked) {
    const std::string file = Path("alpha.bmp");
    WriteBmp(file, 4, 4, 32, [](int, int) { return Bgr{1, 2, 3}; });
    CDoc doc;
    doc.VideoColors = false;
    doc.LoadPicture(MakeFileRef(file.c_str()), 0, 0);
    EXPECT_EQ(doc.workingPicture.BitCount(), 24);
    doc.IgnoreAlpha = false;
    doc.LoadPicture(MakeFileRef(file.c_str()), 0, 0);
    EXPECT_EQ(doc.workingPicture.BitCount(), 32);
    const std::string grey = Path("grey8.bmp");
    WriteBmp(grey, 4, 4, 8, [](int, int) { return Bgr{9, 9, 9}; });
    doc.LoadPicture(MakeFileRef(grey.c_str()), 0, 0);
    EXPECT_EQ(doc.workingPicture.BitCount(), 24);  // never below 24
    doc.maxDepth = 24;
    doc.LoadPicture(MakeFileRef(file.c_str()), 0, 0);
    EXPECT_EQ(doc.workingPicture.BitCount(), 24);
}

// loadStatus tells the outcomes apart: 0 is a failure that keeps the old picture, 1 a loaded file,
// 2 the placeholder. ShowPicError chooses between a message and the placeholder for a file that
// cannot be opened.
TEST_F(DocTest, FailedLoadsKeepTheShowOrUseThePlaceholder) {
    CDoc doc;
    doc.keyCount = 2;
    doc.keys[1].time = 40;
    const std::string missing = Path("missing.bmp");
    doc.LoadPicture(MakeFileRef(missing.c_str()), 0, 0);
    EXPECT_EQ(doc.loadStatus, 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Can't open graphics file");
    EXPECT_EQ(doc.workingPicture.Width(), 8);
    EXPECT_EQ(doc.pictureFile.path[0], '\0');
    EXPECT_EQ(doc.keyCount, 2);
    EXPECT_EQ(gWaitCursors, gArrowCursors);

    doc.LoadPicture(MakeFileRef("ab"), 0, 0);  // too short to be a path: nothing at all
    EXPECT_EQ(doc.loadStatus, 0);
    EXPECT_EQ(messages.size(), 1u);

    doc.ShowPicError = false;
    doc.LoadPicture(MakeFileRef(missing.c_str()), 0, 0);
    EXPECT_EQ(doc.loadStatus, 2);
    EXPECT_EQ(doc.workingPicture.Width(), 160);
    EXPECT_EQ(doc.workingPicture.Height(), 120);
    EXPECT_STREQ(doc.pictureFile.path, missing.c_str());

    // A working picture beyond 8192 pixels cannot be made: a picture error like the others,
    // which the placeholder (with its border) replaces while messages are off...
    const std::string wide = Path("wide.bmp");
    // Only one row high, so the file is small while the border makes the working picture huge: a
    // border of 100 gives trunc(100 × 0.005 × 4200) = 2100 on each side, hence 8400 by 4201.
    WriteBmp(wide, 4200, 1, 8, [](int, int) { return Bgr{0, 0, 0}; });
    doc.borderSize = 100;
    doc.LoadPicture(MakeFileRef(wide.c_str()), 0, 0);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(doc.loadStatus, 2);
    // The placeholder of 160 by 120 gets the same border setting: 100 × 0.005 × 160 = 80 on each
    // side, which makes 320 by 280.
    EXPECT_EQ(doc.workingPicture.Width(), 320);
    EXPECT_EQ(doc.workingPicture.Height(), 280);
    EXPECT_STREQ(doc.pictureFile.path, wide.c_str());
    // ...and that is shown, with the size that could not be made, while they are on.
    doc.ShowPicError = true;
    doc.LoadPicture(MakeFileRef(wide.c_str()), 0, 0);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1],
              "Not Enough Memory to load Image: with its border the picture is 8400 x 4201 pixels, more than 8192 "
              "on a side");
    EXPECT_STREQ(doc.pictureFile.path, wide.c_str());
    EXPECT_EQ(gWaitCursors, gArrowCursors);
}

TEST_F(DocTest, MakePictureCurrentReloadsOrCopiesThePreload) {
    const std::string file = Path("small.bmp");
    WriteBmp(file, 20, 10, 24, [](int x, int) { return Bgr{uint8_t(x * 10), 50, 60}; });
    CDoc doc;
    doc.LoadPicture(MakeFileRef(file.c_str()), 0, 0);
    // The load left picture 0 current, and asking for the current picture does nothing; -1 forces
    // the work to be done again.
    doc.currentPicture = -1;
    doc.keys[0].rotZ = 5;
    EXPECT_TRUE(doc.MakePictureCurrent(0, false));
    EXPECT_EQ(doc.workingPicture.Width(), 20);
    EXPECT_EQ(doc.currentPicture, 0);
    // A rotation on a key, here rotZ = 5, makes the picture need the general transform; once the
    // rotation is back to 0 the flag is cleared by the next call.
    EXPECT_EQ(doc.workingPicture.useGeneralTransform, 1);
    doc.keys[0].rotZ = 0;
    doc.currentPicture = -1;
    EXPECT_TRUE(doc.MakePictureCurrent(0, true));
    EXPECT_EQ(doc.workingPicture.useGeneralTransform, 0);
    doc.AlwaysUseRotation = true;
    EXPECT_TRUE(doc.NeedsGeneralTransform(0));

    // The preloaded picture is 3 by 2 while the file is 20 by 10, so the size shows which of the
    // two was used: the copy wins over reading the file.
    ASSERT_TRUE(doc.preloadPicture.Create(3, 2, 24));
    doc.preloadedPicture = 0;
    doc.currentPicture = -1;
    EXPECT_TRUE(doc.MakePictureCurrent(0, false));
    EXPECT_EQ(doc.workingPicture.Width(), 3);
    EXPECT_EQ(doc.workingPicture.Height(), 2);

    EXPECT_FALSE(doc.MakePictureCurrent(1, false));
    // With the file gone and no preload to copy, the call must fail and leave the current picture
    // at -1, so that a later call tries again.
    std::strcpy(doc.pictureFile.path, Path("gone.bmp").c_str());
    doc.preloadedPicture = -1;
    doc.currentPicture = -1;
    EXPECT_FALSE(doc.MakePictureCurrent(0, false));
    EXPECT_EQ(doc.currentPicture, -1);
}

// Halfway between two keys. Position follows a curve and gives 37.5 where a straight run would
// give 50; rotation runs straight to 45. Values that cannot be blended, such as ease, height,
// start and time, come from the key that begins the interval.
TEST_F(DocTest, StateAtInterpolatesChannelsByTheirRules) {
    CDoc doc;
    doc.keyCount = 2;
    doc.keys[0] = KeyFrame{};
    doc.keys[0].width = 100;
    doc.keys[1] = KeyFrame{};
    doc.keys[1].time = 30;
    doc.keys[1].x = 100;
    doc.keys[1].width = 100;
    doc.keys[1].rotZ = 90;
    doc.keys[1].ease = 3041;
    doc.keys[1].height = 77;
    doc.keys[1].start = 4;
    const KeyFrame s = doc.StateAt(0, 15, false);
    EXPECT_NEAR(s.x, 37.5, 1e-4);
    EXPECT_NEAR(s.rotZ, 45, 1e-4);  // rotations run straight
    EXPECT_EQ(s.width, 100);
    EXPECT_EQ(s.ease, 0);  // the key that starts the interval
    EXPECT_EQ(s.height, 0);
    EXPECT_EQ(s.start, 0);
    EXPECT_EQ(s.time, 0);
    // Exactly on the second key that key begins the interval, so its ease counts from this frame
    // on.
    EXPECT_EQ(doc.StateAt(0, 30, false).ease, 3041);
    EXPECT_GT(doc.StateAt(0, 15, true).x, s.x);
    doc.EaseType = kNoCurvesFlag;
    EXPECT_NEAR(doc.StateAt(0, 15, false).x, 50, 1e-4);
}

// Records what the show tells its observer, and the time the show held when it did.
class RecordingObserver final : public ShowObserver {
public:
    // Keeps a reference, so the show has to outlive the observer. Reading the time at the moment
    // of the call proves that the show had already moved when it told.
    explicit RecordingObserver(const CDoc& show) : show_(show) {}
    void TimeShown() override { log += "time " + std::to_string(show_.currentTime) + ";"; }
    void ShowFileChanged() override { log += "file;"; }
    std::string log;

private:
    const CDoc& show_;
};

TEST_F(DocTest, GoToTimeClampsAndTellsTheObserverOnlyOnRefresh) {
    CDoc doc;
    doc.GoToTime(-5, true);  // no observer: nothing to tell, state still handed over
    EXPECT_EQ(doc.currentTime, 0);
    EXPECT_EQ(doc.workingKey.x, 200);

    RecordingObserver observer(doc);
    doc.SetObserver(&observer);
    doc.keyCount = 2;
    doc.keys[1] = doc.keys[0];
    doc.keys[1].time = 100;
    doc.keys[1].x = 300;
    doc.GoToTime(5000, true);
    // The end of the show, 1800, is itself allowed. It lies after the last key at 100, so the view
    // holds that key's x of 300.
    EXPECT_EQ(doc.currentTime, 1800);
    EXPECT_EQ(doc.workingKey.x, 300);
    EXPECT_EQ(observer.log, "time 1800;");
    // Without refresh the time and the working key still change; only the observer is not told.
    doc.GoToTime(50, false);
    EXPECT_EQ(doc.currentTime, 50);
    EXPECT_FLOAT_EQ(doc.workingKey.x, doc.StateAt(0, 50, false).x);
    EXPECT_EQ(observer.log, "time 1800;");
    // Adding a key without auto-add moves the cursor on, and the observer sees where to.
    doc.AutoAddKey = false;
    doc.SetKeyAtCurrentTime();
    EXPECT_EQ(observer.log, "time 1800;time 80;");
    // The observer is destroyed before the show, being declared after it, so the show is made to
    // forget it first.
    doc.SetObserver(nullptr);
}

// The new key takes position, size, rotation and markerLow from the working key, but its time from
// currentTime, which is why 12345 must not appear. Ease, overlap and markerHigh start from 0.
TEST_F(DocTest, AddingAKeyTakesTheWorkingKey) {
    CDoc doc;
    doc.workingKey = KeyFrame{};
    doc.workingKey.x = 11;
    doc.workingKey.y = 22;
    doc.workingKey.width = 33;
    doc.workingKey.rotX = 4;
    doc.workingKey.ease = 3041;
    doc.workingKey.overlap = 9;
    doc.workingKey.time = 12345;
    doc.workingKey.markerLow = 3;
    doc.workingKey.markerHigh = 1;
    doc.keys[0].start = 0;
    doc.currentTime = 60;
    EXPECT_TRUE(doc.SetKeyAtCurrentTime());
    ASSERT_EQ(doc.keyCount, 2);
    const KeyFrame& k = doc.keys[1];
    EXPECT_EQ(k.time, 60);
    EXPECT_EQ(k.x, 11);
    EXPECT_EQ(k.y, 22);
    EXPECT_EQ(k.width, 33);
    EXPECT_EQ(k.rotX, 4);
    EXPECT_EQ(k.ease, 0);
    EXPECT_EQ(k.overlap, 0);
    EXPECT_EQ(k.markerLow, 3);
    EXPECT_EQ(k.markerHigh, 0);
    EXPECT_TRUE(doc.modified);
    EXPECT_EQ(beeps, 1);             // a new key always beeps
    EXPECT_EQ(doc.currentTime, 60);  // auto-add on: the cursor stays
    EXPECT_EQ(doc.undo.undoCount, 1);
    // In a snapshot markerHigh holds the kind of change, which undo and redo need to tell an
    // addition from a changed or deleted key.
    EXPECT_EQ(doc.undo.entries[doc.undo.newest].markerHigh, kChangeKeyAdded);

    // Keys stay sorted.
    doc.currentTime = 30;
    EXPECT_TRUE(doc.SetKeyAtCurrentTime());
    EXPECT_EQ(Times(doc), (std::vector<int>{0, 30, 60}));

    // The current time is kept inside the show.
    doc.length = 100;
    // Adding at 500 in a show of 100 frames lands on 99: the last place for a new key is length -
    // 1, while GoToTime accepts the length itself.
    doc.currentTime = 500;
    EXPECT_TRUE(doc.SetKeyAtCurrentTime());
    EXPECT_EQ(Times(doc), (std::vector<int>{0, 30, 60, 99}));
}

TEST_F(DocTest, AKeyWithinToleranceIsReplacedInsteadOfAdded) {
    struct Case {
        int tolerance;
        int time;
        bool added;
    };
    // The distance to the key at 60 must be less than the tolerance: with 2, a key at 61 is 1 away
    // and replaces it, while 62 is 2 away and is added. The default tolerance replaces up to 4
    // frames away on both sides.
    const Case cases[] = {
        {kKeyReplaceFrames, 63, false},
        {kKeyReplaceFrames, 64, false},
        {kKeyReplaceFrames, 65, true},
        {kKeyReplaceFrames, 56, false},
        {2, 61, false},  // the editor's narrower tolerance at 4 frames per 60 pixels
        {2, 62, true},
    };
    for (const Case& c : cases) {
        CDoc doc;
        AddKeyAt(doc, 60, 10);
        // Adding the key at 60 has already beeped; the count starts again for the call being
        // tested.
        beeps = 0;
        EXPECT_EQ(AddKeyAt(doc, c.time, 20, 200, 100, c.tolerance), c.added) << c.tolerance << " " << c.time;
        EXPECT_EQ(doc.keyCount, c.added ? 3 : 2);
        if (!c.added) {
            EXPECT_EQ(doc.keys[1].time, c.time);  // the replaced key moves to the current time
            EXPECT_EQ(doc.keys[1].x, 20);
            EXPECT_EQ(beeps, 0);  // replacing with auto-add on is silent
        }
    }
}

TEST_F(DocTest, WithoutAutoAddTheCursorMovesOnASecond) {
    CDoc doc;
    doc.AutoAddKey = false;
    AddKeyAt(doc, 100, 10);
    EXPECT_EQ(doc.currentTime, 130);  // (2997 + 50) / 100 frames
    EXPECT_EQ(beeps, 1);
    // 102 is 2 frames from the key at 100, so this replaces it: the beep still comes, but the
    // cursor stays where the key was set.
    AddKeyAt(doc, 102, 20);  // replaces the key at 100: no move, but a beep
    EXPECT_EQ(doc.currentTime, 102);
    EXPECT_EQ(beeps, 2);
    // Time 2 is within reach of key 0, which is replaced yet keeps time 0. Unlike the replacement
    // before, the cursor does move on: 2 + 30 = 32.
    AddKeyAt(doc, 2, 30);  // key 0 keeps time 0 and the cursor moves on
    EXPECT_EQ(doc.keys[0].time, 0);
    EXPECT_EQ(doc.keys[0].x, 30);
    EXPECT_EQ(doc.currentTime, 32);
    // The rate is in hundredths of a frame per second, so a second is now (2500 + 50) / 100 = 25
    // frames and 300 becomes 325.
    doc.frameRate = 2500;
    AddKeyAt(doc, 300, 40);
    EXPECT_EQ(doc.currentTime, 325);
}

TEST_F(DocTest, AddingStopsAt63Keys) {
    CDoc doc;
    // Together with key 0 these 62 additions fill the show. They are 10 frames apart, outside the
    // replacing tolerance, so none swallows its neighbour.
    for (int i = 1; i < 63; ++i) ASSERT_TRUE(AddKeyAt(doc, i * 10, float(i)));
    EXPECT_EQ(doc.keyCount, 63);
    const int undoBefore = doc.undo.undoCount;
    beeps = 0;
    EXPECT_FALSE(AddKeyAt(doc, 1000, 1));
    EXPECT_EQ(doc.keyCount, 63);
    EXPECT_EQ(beeps, 0);
    EXPECT_EQ(doc.undo.undoCount, undoBefore);
    // Returns false just like the refused addition, so only the changed x of key 10, at time 100,
    // shows that the replacement was made.
    EXPECT_FALSE(AddKeyAt(doc, 101, 99));  // replacing still works
    EXPECT_EQ(doc.keys[10].x, 99);
}

// Three steps are recorded: two additions, then a change, because 101 is close enough to 100 to
// replace that key. Undo walks back through them one at a time and redo forwards, each restoring
// the key's time as well as its position.
TEST_F(DocTest, UndoAndRedoOfChangeAddAndDelete) {
    CDoc doc;
    AddKeyAt(doc, 100, 10);  // add
    AddKeyAt(doc, 200, 20);  // add
    AddKeyAt(doc, 101, 15);  // change key 1
    ASSERT_EQ(doc.keyCount, 3);
    EXPECT_EQ(doc.keys[1].x, 15);

    doc.Undo();  // the change
    EXPECT_EQ(doc.keys[1].x, 10);
    EXPECT_EQ(doc.keys[1].time, 100);
    doc.Undo();  // the second addition: exactly that key goes
    EXPECT_EQ(Times(doc), (std::vector<int>{0, 100}));
    doc.Redo();
    EXPECT_EQ(Times(doc), (std::vector<int>{0, 100, 200}));
    EXPECT_EQ(doc.keys[2].x, 20);
    doc.Redo();
    EXPECT_EQ(doc.keys[1].x, 15);
    EXPECT_EQ(doc.keys[1].time, 101);
    EXPECT_EQ(doc.undo.redoCount, 0);
    doc.Redo();  // nothing left to redo
    EXPECT_EQ(doc.keys[1].x, 15);

    doc.DeleteKey(1, 0);
    EXPECT_EQ(Times(doc), (std::vector<int>{0, 200}));
    doc.Undo();
    EXPECT_EQ(Times(doc), (std::vector<int>{0, 101, 200}));
    EXPECT_EQ(doc.keys[1].x, 15);
    // The kind of change noted in the snapshot must not come back into the show with the restored
    // key.
    EXPECT_EQ(doc.keys[1].markerHigh, 0);
    doc.Redo();
    EXPECT_EQ(Times(doc), (std::vector<int>{0, 200}));

    // Undo all the way down and once more: nothing breaks.
    for (int i = 0; i < 10; ++i) doc.Undo();
    EXPECT_EQ(Times(doc), (std::vector<int>{0}));
    EXPECT_EQ(doc.undo.undoCount, 0);
}

TEST_F(DocTest, TheRingKeepsTheLast32Snapshots) {
    CDoc doc;
    AddKeyAt(doc, 100, 0);
    // The same time each call, so every one replaces key 1 and records a change. With the addition
    // that makes 41 snapshots, of which the ring of 32 drops the oldest nine.
    for (int i = 1; i <= 40; ++i) AddKeyAt(doc, 100, float(i));  // 40 changes of key 1
    EXPECT_EQ(doc.undo.undoCount, 32);
    for (int i = 0; i < 50; ++i) {
        doc.Undo();
        ASSERT_GE(doc.undo.newest, 0);
        ASSERT_LT(doc.undo.newest, kUndoRingSize);
    }
    // The surviving 32 are all changes: undoing them goes from x = 40 back to 8, and the 18
    // further calls do nothing.
    EXPECT_EQ(doc.keys[1].x, 8);  // 32 steps back from 40
    EXPECT_EQ(doc.keyCount, 2);   // the addition fell out of the ring
    EXPECT_EQ(doc.undo.redoCount, 32);
    for (int i = 0; i < 50; ++i) doc.Redo();
    EXPECT_EQ(doc.keys[1].x, 40);
    EXPECT_EQ(doc.undo.undoCount, 32);

    // A snapshot after undos leaves the redo count alone, and both counts stay within the ring.
    for (int i = 0; i < 32; ++i) doc.Undo();
    // Recorded while 32 redo steps wait. Undoing it would make 33, so the redo count has to stop
    // at 32.
    AddKeyAt(doc, 100, 99);
    EXPECT_EQ(doc.undo.undoCount, 1);
    EXPECT_EQ(doc.undo.redoCount, 32);
    doc.Undo();
    EXPECT_EQ(doc.keys[1].x, 8);
    EXPECT_EQ(doc.undo.redoCount, 32);
    for (int i = 0; i < 40; ++i) doc.Redo();
    EXPECT_EQ(doc.undo.redoCount, 0);
    EXPECT_EQ(doc.undo.undoCount, 32);
}

TEST_F(DocTest, KeyIndicesAndPictureIndicesOutsideTheShowDoNothing) {
    CDoc doc;
    AddKeyAt(doc, 100, 10);
    const std::vector<int> before = Times(doc);
    KeyFrame k = {};
    k.time = 55;
    k.x = 1;
    KeyFrame out = {};
    // A value no key holds: if one of the refused GetKey calls wrote to out, the check for -1
    // below would notice.
    out.x = -1;
    // Covers both sides of the key array and the smallest int, which is written as a subtraction
    // because 2147483648 does not fit an int.
    for (int bad : {-1, 64, 65, 1000, -2147483647 - 1}) {
        doc.SetKey(bad, 0, k);
        doc.DeleteKey(bad, 0);
        doc.GetKey(bad, 0, &out);
    }
    // Picture 0 is the only valid one, so each operation must return without touching the show,
    // even though key 1 itself exists.
    for (int picture : {-1, 1, 2}) {
        doc.SetKey(1, picture, k);
        doc.DeleteKey(1, picture);
        doc.GetKey(1, picture, &out);
        doc.SortKeys(picture);
        doc.MatchMoves(picture, 10, 10, 20, 20);
        doc.UniformSpeed(picture);
        doc.Snapshot(k, 1, picture);
        doc.SetPictureStart(50, picture);
        EXPECT_EQ(doc.PictureStart(picture), 0);
    }
    doc.SetKey(5, 0, k);  // beyond the next free index
    doc.DeleteKey(2, 0);  // no such key
    EXPECT_EQ(out.x, -1);
    EXPECT_EQ(Times(doc), before);
    EXPECT_EQ(doc.keys[1].x, 10);
    // The one step is the key added at the start; the refused calls must not record any snapshots
    // either.
    EXPECT_EQ(doc.undo.undoCount, 1);
    doc.DeleteKey(1, 0);
    doc.DeleteKey(0, 0);  // the last key stays
    EXPECT_EQ(doc.keyCount, 1);

    // SetKey accepts an index up to the number of keys. With one key left, index 1 is the next
    // free place and so adds a key, whereas index 5 was refused above.
    doc.SetKey(1, 0, k);  // the next free index appends
    EXPECT_EQ(doc.keyCount, 2);
    doc.GetKey(1, 0, &out);
    EXPECT_EQ(out.time, 55);
}

TEST_F(DocTest, SortKeepsEqualTimesInOrderAndKeyNearLooksFourFrames) {
    CDoc doc;
    const int times[] = {0, 50, 20, 50, 10, 20};
    for (int i = 0; i < 6; ++i) {
        doc.keys[i] = KeyFrame{};
        doc.keys[i].time = times[i];
        // x remembers where each key stood before sorting, so the order of keys with equal times
        // can be seen: both 50s and both 20s must keep their original sequence.
        doc.keys[i].x = float(i);
    }
    doc.keyCount = 6;
    doc.SortKeys(0);
    EXPECT_EQ(Times(doc), (std::vector<int>{0, 10, 20, 20, 50, 50}));
    const float order[] = {0, 4, 2, 5, 1, 3};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(doc.keys[i].x, order[i]) << i;
    struct Case {
        int time;
        int key;
    };
    // The key must be less than 4 frames away: 13 finds the key at 10, 14 finds nothing. At 22
    // both keys at 20 are equally near and the first one, index 2, is returned.
    for (const Case c : {Case{13, 1}, Case{14, -1}, Case{7, 1}, Case{6, -1}, Case{22, 2}, Case{-3, 0}, Case{-4, -1}})
        EXPECT_EQ(doc.KeyNear(c.time), c.key) << c.time;
}

TEST_F(DocTest, SetLengthCutsTheKeysAtTheNewEnd) {
    CDoc doc;
    AddKeyAt(doc, 100, 300);
    AddKeyAt(doc, 200, 500);
    AddKeyAt(doc, 300, 100);
    // Taken before the cut, because the keys at 200 and 300 that shape this stretch are about to
    // go. The new last key must hold this view, so the show ends where the motion stood at that
    // frame.
    const KeyFrame at150 = doc.StateAt(0, 150, false);
    doc.SetLength(150);
    EXPECT_EQ(doc.length, 150);
    EXPECT_EQ(Times(doc), (std::vector<int>{0, 100, 150}));
    EXPECT_FLOAT_EQ(doc.keys[2].x, at150.x);
    // Key 0 carries a copy of the show's length, which has to follow every change of it.
    EXPECT_EQ(doc.keys[0].showLength, 150);
    doc.SetLength(1000);  // longer: nothing to cut
    EXPECT_EQ(Times(doc), (std::vector<int>{0, 100, 150}));
    EXPECT_EQ(doc.keys[0].showLength, 1000);
}

TEST_F(DocTest, RescaleTimesScalesAllButKeyZero) {
    struct Case {
        int oldLength, newLength;
        std::vector<int> expected;
    };
    // From 1800 to 900, 667 becomes 333.5 and is cut to 333. A change of one frame is ignored,
    // otherwise 667 would come out as 666 for 1799. A length of 0 on either side leaves the keys
    // alone, which also avoids dividing by it.
    const Case cases[] = {
        {1800, 900, {0, 50, 150, 333}}, {1800, 1799, {0, 100, 300, 667}}, {1800, 1802, {0, 100, 300, 667}},
        {0, 900, {0, 100, 300, 667}},   {1800, 0, {0, 100, 300, 667}},    {100, 300, {0, 300, 900, 2001}},
    };
    for (const Case& c : cases) {
        CDoc doc;
        doc.keyCount = 4;
        doc.keys[1].time = 100;
        doc.keys[2].time = 300;
        doc.keys[3].time = 667;
        doc.length = 1234;
        doc.RescaleTimes(c.oldLength, c.newLength);
        EXPECT_EQ(Times(doc), c.expected) << c.oldLength << " -> " << c.newLength;
        // The copy in key 0 is taken from the show's own length, not from the new length passed
        // in.
        EXPECT_EQ(doc.keys[0].showLength, 1234);
    }
}

TEST_F(DocTest, ShiftKeysMovesLaterKeysWithinTheShow) {
    CDoc doc;
    AddKeyAt(doc, 50, 1);
    AddKeyAt(doc, 100, 2);
    doc.modified = false;
    const int undoBefore = doc.undo.undoCount;
    // Keys after frame 40 move by 30: 50 to 80 and 100 to 130. Each moved key gets its own
    // snapshot, so taking the shift back needs one undo per key.
    doc.ShiftKeys(40, 30);
    EXPECT_EQ(Times(doc), (std::vector<int>{0, 80, 130}));
    EXPECT_EQ(doc.undo.undoCount, undoBefore + 2);
    EXPECT_TRUE(doc.modified);
    // Only the key at 130 lies after 100, and 5130 is held at the show's end, 1800. The next call
    // shows the other limit: 80 - 1000 stops at 0.
    doc.ShiftKeys(100, 5000);
    EXPECT_EQ(Times(doc), (std::vector<int>{0, 80, 1800}));
    doc.ShiftKeys(0, -1000);
    EXPECT_EQ(Times(doc), (std::vector<int>{0, 0, 800}));
    doc.Undo();
    doc.Undo();
    EXPECT_EQ(Times(doc), (std::vector<int>{0, 80, 1800}));
}

TEST_F(DocTest, MatchMovesAndClearEases) {
    CDoc doc;
    doc.keys[0].x = 100;
    doc.keys[0].width = 50;
    doc.keys[0].y = 30;
    doc.keys[0].height = 60;
    doc.keys[0].ease = 3041;
    // Fits the keys to a picture of another size: across by 400 / 200 = 2, so x goes from 100 to
    // 200, and down by 50 / 100 = 0.5, so y goes from 30 to 15. The next call has an old width of
    // 0, which gives no usable ratio, so x stays.
    doc.MatchMoves(0, 200, 100, 400, 50);
    EXPECT_EQ(doc.keys[0].x, 200);
    EXPECT_EQ(doc.keys[0].width, 100);
    EXPECT_EQ(doc.keys[0].y, 15);
    EXPECT_EQ(doc.keys[0].height, 30);
    doc.MatchMoves(0, 0, 100, 400, 50);
    EXPECT_EQ(doc.keys[0].x, 200);
    doc.ClearEases();
    EXPECT_EQ(doc.keys[0].ease, 0);
}

TEST_F(DocTest, UniformSpeedSpacesKeysByPathLength) {
    CDoc doc;
    // Straight, unblended motion first, so the path length is simply the distance between keys:
    // two legs of 100 share 100 frames and the middle key belongs at 50. The tolerances allow for
    // rounding to whole frames.
    doc.EaseType = kEaseNone | kNoCurvesFlag;
    AddKeyAt(doc, 10, 300);
    AddKeyAt(doc, 100, 400);
    doc.keys[0].x = 200;  // equal distances: 200 → 300 → 400
    doc.UniformSpeed(0);
    ASSERT_EQ(doc.keyCount, 3);
    EXPECT_NEAR(doc.keys[1].time, 50, 1);
    EXPECT_NEAR(doc.keys[2].time, 100, 2);
    doc.Undo();  // each re-timed key has its snapshot
    doc.Undo();
    EXPECT_EQ(Times(doc), (std::vector<int>{0, 10, 100}));

    // The show's own eased motion gives the same spacing for symmetric moves.
    doc.EaseType = 0;
    doc.UniformSpeed(0);
    EXPECT_NEAR(doc.keys[1].time, 50, 1);

    // A path that does not move cannot be re-timed.
    CDoc still;
    // All three keys have the same x, y and width, so the path has length 0 and there is nothing
    // to divide the time by; the times must stay as they are.
    AddKeyAt(still, 10, 200);
    AddKeyAt(still, 100, 200);
    still.UniformSpeed(0);
    EXPECT_EQ(Times(still), (std::vector<int>{0, 10, 100}));
}

TEST_F(DocTest, RemovePictureResetsTheShow) {
    CDoc doc;
    AddKeyAt(doc, 100, 10);
    // Set by hand, as no file is loaded here. Index 1 is then out of range and must change
    // nothing, while 0 removes the picture together with the keys and the undo steps.
    doc.pictureCount = 1;
    doc.RemovePicture(1);
    EXPECT_EQ(doc.keyCount, 2);
    doc.RemovePicture(0);
    EXPECT_EQ(doc.keyCount, 1);
    EXPECT_EQ(doc.pictureCount, 0);
    EXPECT_EQ(doc.undo.undoCount, 0);
}

// Every operation with random, often nonsensical arguments: the sanitizers watch for any
// access outside the show, and the invariants below must hold throughout.
TEST_F(DocTest, RandomOperationsStayInBounds) {
    CDoc doc;
    // A fixed seed makes every run the same, so a failing step can be reached again.
    uint32_t seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat quickly, the lowest merely alternating, so they
        // are dropped before the callers take small remainders. What is left is a number below
        // 16,777,216.
        return seed >> 8;
    };
    // Mixes values near the key limits (-3 to 66), plausible times (-200 to 3799), valid key
    // indices and both ends of int, where adding or subtracting would overflow.
    auto anyInt = [&]() -> int {
        switch (next() % 6) {
            case 0: return int(next() % 70) - 3;
            case 1: return int(next() % 4000) - 200;
            case 2: return -2147483647 - 1;
            case 3: return 2147483647;
            case 4: return int(next() % 64);
            default: return int(next());
        }
    };
    auto anyFloat = [&]() -> float {
        switch (next() % 4) {
            case 0: return float(int(next() % 2000) - 1000);
            // Finite itself, but its square is beyond the range of a float.
            case 1: return 1e30f;
            case 2: return float(next() % 5000);
            default: return -0.5f;
        }
    };
    for (int step = 0; step < 4000; ++step) {
        KeyFrame k = {};
        // Fills twelve floats in a row starting at x, so it relies on KeyFrame keeping them next
        // to each other; a change to that layout has to be followed here.
        float* f = &k.x;
        for (int i = 0; i < 12; ++i) f[i] = anyFloat();
        k.time = anyInt();
        k.markerLow = int16_t(next());
        k.markerHigh = int16_t(next());
        const int tolerance = next() % 2 ? 1 : kKeyReplaceFrames;
        switch (next() % 19) {
            case 0:
                doc.workingKey = k;
                doc.currentTime = anyInt();
                doc.SetKeyAtCurrentTime(tolerance);
                break;
            case 1:
                // Two times in three the valid picture is used, as otherwise nearly every call
                // would be turned away at once. SetKey can leave the times out of order, hence the
                // sort.
                doc.SetKey(anyInt(), next() % 3 ? 0 : anyInt(), k);
                doc.SortKeys(0);
                break;
            case 2: doc.DeleteKey(anyInt(), next() % 3 ? 0 : anyInt()); break;
            case 3: doc.Undo(); break;
            case 4: doc.Redo(); break;
            case 5: doc.ShiftKeys(anyInt(), anyInt()); break;
            case 6: doc.RescaleTimes(anyInt(), anyInt()); break;
            case 7: doc.SetLength(int(next() % 3000) - 10); break;
            case 8: doc.GoToTime(anyInt(), next() % 2); break;
            case 9: doc.StateAt(anyInt(), anyInt(), next() % 2); break;
            case 10: doc.KeyNear(anyInt()); break;
            case 11: doc.MatchMoves(0, anyInt(), anyInt(), anyInt(), anyInt()); break;
            case 12: doc.ClearEases(); break;
            case 13: {
                // Its cost grows with the key times; keep them to the range of a real show.
                bool shortShow = true;
                for (int i = 0; i < doc.keyCount; ++i)
                    shortShow = shortShow && doc.keys[i].time > -5000 && doc.keys[i].time < 5000;
                if (shortShow) doc.UniformSpeed(0);
                break;
            }
            case 14: doc.Snapshot(k, anyInt(), next() % 2 ? 0 : anyInt()); break;
            case 15: {
                KeyFrame out;
                doc.GetKey(anyInt(), 0, &out);
                break;
            }
            case 16: doc.SetPictureStart(anyInt() % 100, anyInt()); break;
            case 17: doc.MakePictureCurrent(anyInt(), next() % 2); break;
            case 18:
                // Roughly one step in 950, so about four times in the whole run: more often, and
                // the show would seldom gather many keys or undo steps.
                if (next() % 50 == 0) doc.Reset();
                break;
        }
        // What must hold after any call, valid or not: at least one key and no more than the array
        // holds, and ring position and counts within the ring, with -1 as the position before the
        // first snapshot. ASSERT stops at the first breach, since later steps would start from a
        // damaged show.
        ASSERT_GE(doc.keyCount, 1) << step;
        ASSERT_LE(doc.keyCount, kMaxKeys) << step;
        ASSERT_GE(doc.undo.newest, -1);
        ASSERT_LT(doc.undo.newest, kUndoRingSize);
        ASSERT_GE(doc.undo.undoCount, 0);
        ASSERT_LE(doc.undo.undoCount, kUndoRingSize);
        ASSERT_GE(doc.undo.redoCount, 0);
        ASSERT_LE(doc.undo.redoCount, kUndoRingSize);
    }
    doc.currentTime = 0;
}

}  // namespace
