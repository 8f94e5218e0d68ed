// The editor's commands and keys on a show, with the window layer and the other windows
// replaced by fakes that answer questions and record what they are asked to do.
#include "FakeSlots.h"
#include "MainCommands.h"
#include "PictureFixtures.h"
#include "ShowTest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "CrossPlatformMessages.h"
#include "Doc.h"
#include "EditorSlots.h"
#include "MainUi.h"
#include "Settings.h"
#include "UserFeedback.h"

namespace {

// Scratch folder relative to the working directory. The fixture hands it to ShowTest, and Path()
// puts it before the names of the pictures, shows and stills written here.
constexpr const char* kFolder = "main_commands_scratch";

// Questions are answered from queues a test fills beforehand, and requests are appended to log as
// "name:details;", so one string comparison checks both what was asked and in which order. Check
// marks, item states and end results have containers of their own and never appear in log.
class FakeUi : public MainUi {
public:
    // The question is logged before the answer is taken, so it is on record even when refused.
    // With nothing queued the answer is yes; a test has to queue 0 to refuse.
    bool AskYesNo(const char* text, const char* title) override {
        log += std::string("yesno:") + title + ":" + text + ";";
        return Next(yes, true) != 0;
    }
    // The answer passes through as a number: the tests queue 1 for yes and -1 for cancel. An empty
    // queue gives 0, which is neither.
    int AskYesNoCancel(const char* text, const char* title) override {
        log += std::string("ync:") + title + ":" + text + ";";
        return Next(ync, 0);
    }
    bool AskOpenFile(FileRef* result, char* filter, const char* ext, const FileRef* initial) override {
        return File("open", result, filter, ext, initial);
    }
    bool AskSaveFile(FileRef* result, char* filter, const char* ext, const FileRef* initial) override {
        return File("save", result, filter, ext, initial);
    }
    // Not logged; a later call for the same command overwrites the earlier mark, so a test sees
    // the final state only.
    void CheckItem(int command, bool checked) override { checks[command] = checked; }
    void SetItemState(int command, int flags) override { states[command] = flags; }
    void RepaintMain() override { log += "repaint;"; }
    // A null path is logged like an empty one, as "title:;", because a std::string must not be
    // built from null.
    void SetTitle(const char* path) override { log += std::string("title:") + (path ? path : "") + ";"; }
    // Only records the result. Nothing closes, so a test can run several closing commands in a row
    // on the same fake.
    void EndEditor(int result) override { ended.push_back(result); }
    void OpenHelp(const char* file) override { log += std::string("help:") + file + ";"; }
    void OpenOptionDialog(int command) override { log += "dialog:" + std::to_string(command) + ";"; }

    // Answers in order; an empty queue gives the default.
    std::deque<int> yes, ync;
    // An exhausted queue cancels as well. The open and the save dialog draw from this one queue,
    // in the order in which they appear.
    std::deque<std::string> files;  // "" cancels
    // The last four hold the arguments of the latest file dialog; when a command opens two, they
    // describe the second.
    std::string log, lastFilter, lastExtension, lastInitial, lastProposed;
    std::map<int, bool> checks;
    std::map<int, int> states;
    std::vector<int> ended;

private:
    // Takes each queued answer once, from the front. The default is returned without touching the
    // queue, so it can serve any number of questions.
    static int Next(std::deque<int>& q, int dflt) {
        if (q.empty()) return dflt;
        const int v = q.front();
        q.pop_front();
        return v;
    }
    // Shared by both file dialogs. It notes the arguments, then takes the next queued path; on
    // cancel it returns false and leaves *result as the caller passed it.
    bool File(const char* kind, FileRef* result, char* filter, const char* ext, const FileRef* initial) {
        log += std::string(kind) + ";";
        lastFilter = filter;
        lastExtension = ext;
        lastInitial = initial ? initial->path : "";
        // Read before *result is overwritten: on entry it still holds the name the caller
        // proposes.
        lastProposed = result->path;
        std::string path;
        // The comma keeps both steps under the if. The path is copied before pop_front destroys
        // the element it came from.
        if (!files.empty()) path = files.front(), files.pop_front();
        if (path.empty()) return false;
        *result = MakeFileRef(path.c_str());
        return true;
    }
};

// A 24-bit BMP of one grey level.
void WriteBmp(const std::string& path, int width, int height) {
    BmpSpec spec;
    spec.width = width;
    spec.height = height;
    // All three channels are equal, so the order of the colour bytes in the file cannot matter.
    spec.colour = [](int, int) { return 0x808080u; };
    WriteFileBytes(path, MakeBmp(spec));
}

// Each test gets its own show and FakeUi. The window slots, however, are globals: a test that
// wants a window open points a slot at a local fake, and a slot left null stands for a closed
// window.
class MainCommandsTest : public ShowTest {
protected:
    MainCommandsTest() : ShowTest(kFolder) {}
    void SetUp() override {
        ShowTest::SetUp();
        show_ = std::make_unique<CDoc>();
        // Observing is tied to this one show object, so a test that replaces show_ has to call
        // this again for the new one.
        ObserveShow(*show_);
        // Several expectations rest on this length, for example End landing on 299 and frame steps
        // stopping at 300.
        show_->length = 300;
    }
    // The fakes were locals of the test body and are gone by now. The slots have to be cleared
    // here, or the next test would start with dangling pointers.
    void TearDown() override {
        gStageSlot = nullptr;
        gViewerSlot = nullptr;
        gTimelineSlot = nullptr;
        ShowTest::TearDown();
    }
    static std::string Path(const char* name) { return std::string(kFolder) + "/" + name; }
    // A key at a time through the editor's own road.
    void AddKey(int time, float x) {
        // SetKeyAtCurrentTime takes its data from workingKey, which is cleared first so that no
        // rotation or ease is left over from an earlier key. Going this way also brings the side
        // effects of the editor: the show becomes modified and a beep is counted, which other
        // tests rely on.
        show_->currentTime = time;
        show_->workingKey = KeyFrame{};
        show_->workingKey.x = x;
        show_->workingKey.y = 50;
        show_->workingKey.width = 40;
        show_->SetKeyAtCurrentTime();
    }
    void Run(int command) { ExecuteCommand(command, *show_, ui_); }
    // The flag tells a typed character from a key-down, and the same number can mean different
    // things: 112 is the letter p as a character but F1 as a key-down.
    void Key(int code, bool character) { HandleKey(code, character, *show_, ui_); }

    // Held by pointer so that a test can swap in a fresh show between its cases.
    std::unique_ptr<CDoc> show_;
    FakeUi ui_;
};

// ---- the show's changes reach the windows --------------------------------------------------

TEST_F(MainCommandsTest, TimeChangesReachTheOpenWindowsInOrder) {
    // The viewer and the timeline write into the same string, which is what makes their order
    // relative to each other visible. The stage only counts its repaints.
    std::string log;
    FakeStage stage;
    FakeViewer viewer(&log);
    FakeTimeline timeline(30, nullptr, &log);
    show_->GoToTime(40, true);  // no window open: nothing to reach
    gStageSlot = &stage;
    gViewerSlot = &viewer;
    gTimelineSlot = &timeline;
    show_->GoToTime(50, true);
    EXPECT_EQ(stage.repaints, 1);
    EXPECT_EQ(log, "viewer timeline timecode ");
    // With false as the second argument the windows are not told: both the count and the log keep
    // the values of the call before.
    show_->GoToTime(60, false);
    EXPECT_EQ(stage.repaints, 1);
    EXPECT_EQ(log, "viewer timeline timecode ");
}

TEST_F(MainCommandsTest, AddKeyReplacesWithinHalfTheTimelineScale) {
    struct Case {
        int timelineScale;  // 0: no timeline open
        int time;
        bool added;
    };
    // The first key is at 60, and a second one replaces it when it lies closer than the limit,
    // which is half the scale but at most 5. At scale 30 half would be 15, so 5 applies: 64 is 4
    // away and replaces, 65 is 5 away and adds. At scale 4 the limit is 2, so 61 replaces and 62
    // adds.
    const Case cases[] = {
        {0, 64, false}, {0, 65, true}, {30, 64, false}, {30, 65, true},  // half of 30 is above 5
        {4, 61, false}, {4, 62, true},                                   // 2 frames
    };
    for (const Case& c : cases) {
        // A new show for each case, so that keys of the previous case cannot be the ones replaced.
        show_ = std::make_unique<CDoc>();
        ObserveShow(*show_);
        FakeTimeline timeline(c.timelineScale);
        gTimelineSlot = c.timelineScale ? &timeline : nullptr;
        show_->currentTime = 60;
        ASSERT_TRUE(AddKeyAtCurrentTime(*show_));
        show_->currentTime = c.time;
        EXPECT_EQ(AddKeyAtCurrentTime(*show_), c.added) << c.timelineScale << " " << c.time;
        // The timeline dies at the end of this round, so the slot must not keep pointing at it.
        gTimelineSlot = nullptr;
    }
}

// ---- the keyboard -------------------------------------------------------------------------

TEST_F(MainCommandsTest, KeysReachTheirCommandsAndThePlayer) {
    FakeViewer viewer;
    FakeTimeline timeline(30, show_.get());
    gViewerSlot = &viewer;
    gTimelineSlot = &timeline;
    struct Case {
        int code;
        bool character;
        std::vector<int> plays;  // what the viewer is asked
        std::vector<int> ended;  // how the editor ends
        const char* log;         // what the window layer is asked
    };
    // As a character, Ctrl with a letter arrives as the letter's place in the alphabet: Q is 17, E
    // is 5, S is 19. The same numbers as key-downs are other keys, such as 17 for Ctrl itself and
    // 20 for Caps Lock. Plain letters come in two forms: r is 114 as a character and 82, the
    // capital's code, as a key-down.
    const Case cases[] = {
        {17, true, {}, {0}, ""},                  // Ctrl+Q closes with apply
        {17, false, {}, {}, ""},                  // the Ctrl key going down does nothing
        {5, true, {}, {}, "open;"},               // Ctrl+E loads a picture (cancelled here)
        {15, true, {}, {}, "open;"},              // Ctrl+O loads a show (an unmodified show asks nothing)
        {19, true, {}, {}, "save;"},              // Ctrl+S on a show without a file asks for a name
        {20, false, {}, {}, ""},                  // Ctrl+T is a character only
        {112, false, {}, {}, "help:Glide.hlp;"},  // F1
        {112, true, {1}, {}, ""},                 // the character p plays
        {80, false, {1}, {}, ""},
        {32, true, {1}, {}, ""},
        {82, false, {-1}, {}, ""},
        {114, true, {-1}, {}, ""},
        {106, true, {-1}, {}, ""},
        {74, false, {-1}, {}, ""},
        {107, true, {0}, {}, ""},
        {75, false, {0}, {}, ""},
        {108, true, {1}, {}, ""},
        {76, false, {1}, {}, ""},
        {16, false, {}, {}, ""},  // Shift alone
        {99, true, {}, {}, ""},   // a plain c is no Ctrl+C
        {13, true, {}, {}, ""},   // the character of Enter
        {9, false, {}, {}, ""},   // the key-down of Tab
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << (c.character ? " character" : " key-down"));
        // The fakes are shared by all rows, so their records are emptied before each key. With no
        // file queued each dialog is cancelled, which keeps the show unmodified, as the Ctrl+O row
        // needs.
        viewer.plays.clear();
        ui_.log.clear();
        ui_.ended.clear();
        ui_.files.clear();
        Key(c.code, c.character);
        EXPECT_EQ(viewer.plays, c.plays);
        EXPECT_EQ(ui_.ended, c.ended);
        // Hiding and showing the viewer around the open dialogs is not what this table checks.
        std::string log = ui_.log;
        // 8 is the length of "repaint;". The search starts over after each erase because the
        // positions have shifted.
        for (auto p = log.find("repaint;"); p != std::string::npos; p = log.find("repaint;")) log.erase(p, 8);
        EXPECT_EQ(log, c.log);
    }
    // Ctrl+S is the last row that opens a dialog, so this is the extension of the save dialog.
    EXPECT_EQ(ui_.lastExtension, ".pgx");
}

TEST_F(MainCommandsTest, DigitZeroPlaysFromTheStart) {
    FakeViewer viewer;
    gViewerSlot = &viewer;
    // Away from the start, so that the jump to 0 can be seen.
    show_->currentTime = 120;
    Key('0', true);
    EXPECT_EQ(show_->currentTime, 0);
    // A single forward play, the same request the p key makes.
    EXPECT_EQ(viewer.plays, std::vector<int>{1});
}

TEST_F(MainCommandsTest, FrameStepsHomeEndAndEnter) {
    FakeViewer viewer;
    FakeTimeline timeline(30, show_.get());
    gViewerSlot = &viewer;
    gTimelineSlot = &timeline;
    show_->currentTime = 10;
    Key(43, true);  // plus
    EXPECT_EQ(show_->currentTime, 11);
    // The frame goes into the viewer above its 25-pixel button bar.
    EXPECT_EQ(viewer.drawnWidth, 64);
    EXPECT_EQ(viewer.drawnHeight, 48);
    // One step writes the timecode once.
    EXPECT_EQ(viewer.timecodes, 1);
    Key(45, false);  // Insert steps back like minus
    // Together with the Insert before it this makes two steps back, from 11 to 9.
    Key(45, true);
    EXPECT_EQ(show_->currentTime, 9);
    Key(36, false);  // Home
    EXPECT_EQ(show_->currentTime, 0);
    Key(45, true);  // no frame before 0
    EXPECT_EQ(show_->currentTime, 0);
    Key(35, false);  // End
    // End goes to the length less one, 300 - 1, although stepping forward can still go one frame
    // further.
    EXPECT_EQ(show_->currentTime, 299);
    Key(43, true);
    // The first plus already reaches 300; this one has to be held there.
    Key(43, true);
    EXPECT_EQ(show_->currentTime, 300);  // the show's length is the last time
    show_->currentTime = 150;
    Key(13, true);  // the character 13 adds nothing
    // A show starts with one key, key 0, so a count of 1 means nothing was added.
    EXPECT_EQ(show_->keyCount, 1);
    // The key-down of Enter is what adds a key, at the current time. One press sends both
    // messages, so acting on both would set the key twice.
    Key(13, false);
    ASSERT_EQ(show_->keyCount, 2);
    EXPECT_EQ(show_->keys[1].time, 150);
}

TEST_F(MainCommandsTest, TabGoesToTheNextKeyAndWrapsToTheStart) {
    // Together with key 0 at time 0 this gives three stops: 0, 60 and 200.
    AddKey(60, 10);
    AddKey(200, 20);
    std::vector<int> visited;
    show_->currentTime = 0;
    // Four presses make one full round and repeat its first step. From 200 there is no later key,
    // so the third press goes to 0.
    for (int i = 0; i < 4; ++i) {
        Key(9, true);
        visited.push_back(show_->currentTime);
    }
    EXPECT_EQ(visited, (std::vector<int>{60, 200, 0, 60}));
}

TEST_F(MainCommandsTest, PeriodKeyContractsTheTimelineAndItsCharacterDeletes) {
    FakeTimeline timeline(30, show_.get());
    gTimelineSlot = &timeline;
    AddKey(90, 10);
    // Deleting works on the current key, so it is set by hand to the key at 90.
    show_->currentKey = 1;
    // A real press of the period key sends this key-down and then the character 46. They are sent
    // apart here to show that each has an effect of its own.
    Key(190, false);  // key-down of the period key
    EXPECT_EQ(timeline.scale, 15);
    EXPECT_EQ(show_->keyCount, 2);
    Key(46, true);  // its character
    EXPECT_EQ(show_->keyCount, 1);
    Key(188, false);  // comma: enlarge
    // Enlarging doubles 15 back to 30, so the two timeline keys undo each other here.
    EXPECT_EQ(timeline.scale, 30);
}

TEST_F(MainCommandsTest, BackspaceDeletesTwiceOnlyWhenAnotherKeyIsUnderTheCursor) {
    FakeTimeline timeline(30, show_.get());
    gTimelineSlot = &timeline;
    AddKey(100, 10);
    AddKey(200, 20);
    // A second key 2 frames after the first, as a paste or a drag can leave it.
    KeyFrame k = show_->keys[1];
    // AddKey cannot make this neighbour: 102 is only 2 frames from 100, within the 5-frame limit,
    // so it would replace the key instead.
    k.time = 102;
    show_->SetKey(3, 0, k);
    // The key was written behind the one at 200. After sorting, the order is 0, 100, 102, 200,
    // which gives the indices used below.
    show_->SortKeys(0);
    ASSERT_EQ(show_->keyCount, 4);

    show_->currentTime = 200;
    show_->currentKey = 3;
    // One press of Backspace sends the key-down and the character, and both delete. The first
    // removes the key at 200, and the second then finds no current key, so three of the four keys
    // remain.
    Key(8, false);
    Key(8, true);  // the timeline found no key at 200 any more
    EXPECT_EQ(show_->keyCount, 3);

    show_->currentTime = 100;
    show_->currentKey = 1;
    Key(8, false);
    Key(8, true);  // the key at 102 is under the cursor now and goes too
    // Only key 0 is left: 100 went with the key-down and 102 with the character.
    EXPECT_EQ(show_->keyCount, 1);
    // Only a lower bound, because adding the keys at the start beeps too.
    EXPECT_EQ(beeps >= 3, true);
}

// ---- the Edit menu ------------------------------------------------------------------------

TEST_F(MainCommandsTest, EditMenuFollowsKeyClipboardAndHistory) {
    struct Case {
        int currentKey;
        bool clipboard;
        int undo, redo;
        EditMenuState expected;  // undo, redo, cut, copy, paste, delete
    };
    // Undo and redo follow their counts, and paste follows the clipboard. Copy needs a current
    // key, while cut and delete need one above 0. In the last row key 1, a filled clipboard and
    // one redo step enable all but undo.
    const Case cases[] = {
        {-1, false, 0, 0, {false, false, false, false, false, false}},
        {0, false, 0, 0, {false, false, false, true, false, false}},  // key 0: copy only
        {2, false, 0, 0, {false, false, true, true, false, true}},
        {-1, true, 3, 0, {true, false, false, false, true, false}},
        {1, true, 0, 1, {false, true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        show_->currentKey = c.currentKey;
        // The clipboard has no separate flag: a special time marks it empty, and any real time,
        // here 5, counts as filled.
        show_->clipboardKey.time = c.clipboard ? 5 : kEmptyClipboardTime;
        // The counts are set without any snapshots behind them; it is enough for the menu that
        // they are not zero.
        show_->undo.undoCount = c.undo;
        show_->undo.redoCount = c.redo;
        UpdateEditMenu(*show_, ui_);
        const EditMenuState& e = c.expected;
        SCOPED_TRACE(c.currentKey);
        // Item state 0 is enabled and 2 is greyed.
        EXPECT_EQ(ui_.states[kCmdUndo], e.undo ? 0 : 2);
        EXPECT_EQ(ui_.states[kCmdRedo], e.redo ? 0 : 2);
        EXPECT_EQ(ui_.states[kCmdCut], e.cut ? 0 : 2);
        EXPECT_EQ(ui_.states[kCmdCopy], e.copy ? 0 : 2);
        EXPECT_EQ(ui_.states[kCmdPaste], e.paste ? 0 : 2);
        EXPECT_EQ(ui_.states[kCmdDelete], e.del ? 0 : 2);
    }
}

TEST_F(MainCommandsTest, KeyZeroIsCopiedButNeverCutOrDeleted) {
    AddKey(100, 77);
    show_->currentKey = 0;
    Run(kCmdCut);
    Run(kCmdDelete);
    EXPECT_EQ(show_->keyCount, 2);
    // A refused cut does not turn into a copy: the clipboard stays empty as well.
    EXPECT_EQ(show_->clipboardKey.time, kEmptyClipboardTime);
    EXPECT_EQ(beeps, 1);  // only the one of adding the key
    Run(kCmdCopy);
    // 0 is a valid clipboard time, distinct from the one that marks it empty.
    EXPECT_EQ(show_->clipboardKey.time, 0);
    EXPECT_EQ(show_->clipboardKey.x, show_->keys[0].x);

    show_->currentKey = 1;
    // Taken as a difference, since adding the key may already have left snapshots.
    const int undoBefore = show_->undo.undoCount;
    Run(kCmdCut);
    EXPECT_EQ(show_->keyCount, 1);
    EXPECT_EQ(show_->clipboardKey.x, 77);
    EXPECT_EQ(show_->undo.undoCount, undoBefore + 1);  // undoable
    EXPECT_EQ(beeps, 2);
    show_->currentKey = -1;
    Run(kCmdCopy);  // nothing selected: the clipboard stays
    EXPECT_EQ(show_->clipboardKey.x, 77);
}

TEST_F(MainCommandsTest, PasteAddsAKeyOrOverwritesTheCameraOfTheCurrentOne) {
    // The clipboard of a new show is empty, and pasting from it must neither add a key nor beep.
    Run(kCmdPaste);  // empty clipboard: nothing
    EXPECT_EQ(show_->keyCount, 1);
    EXPECT_EQ(beeps, 0);

    AddKey(100, 77);
    // AddKey leaves rotation and ease at zero, so values are put in here to show that copying
    // carries them too.
    show_->keys[1].rotZ = 12;
    show_->keys[1].ease = 2040;
    show_->currentKey = 1;
    Run(kCmdCopy);

    // No key at the cursor: one is added there and takes the camera.
    show_->currentTime = 200;
    // Cleared so that the 77 expected below can only have come from the clipboard.
    show_->workingKey = KeyFrame{};
    show_->currentKey = -1;
    Run(kCmdPaste);
    ASSERT_EQ(show_->keyCount, 3);
    // The time is that of the cursor, not the 100 of the key that was copied.
    EXPECT_EQ(show_->keys[2].time, 200);
    EXPECT_EQ(show_->keys[2].x, 77);
    EXPECT_EQ(show_->keys[2].rotZ, 12);
    EXPECT_EQ(show_->keys[2].ease, 2040);

    // Into key 0: the camera changes, its times stay, no snapshot, and a beep.
    show_->keys[0].start = 0;
    // Key 0 also carries times of the show. Pasting a whole key over it would lose them, so a
    // known value is set to prove that only the camera changes.
    show_->keys[0].showLength = 300;
    const int undoBefore = show_->undo.undoCount;
    const int beepsBefore = beeps;
    show_->currentKey = 0;
    show_->currentTime = 0;
    Run(kCmdPaste);
    EXPECT_EQ(show_->keys[0].x, 77);
    EXPECT_EQ(show_->keys[0].time, 0);
    EXPECT_EQ(show_->keys[0].showLength, 300);
    EXPECT_EQ(show_->undo.undoCount, undoBefore);
    EXPECT_EQ(beeps, beepsBefore + 1);
}

TEST_F(MainCommandsTest, PasteIntoAFullShowChangesNothing) {
    // Room for all the keys: at 10 frames apart they run to 630. The distance is above the 5-frame
    // limit, so each call adds a key instead of replacing the one before.
    show_->length = 1000;
    for (int i = 1; i < kAddKeyLimit; ++i) AddKey(i * 10, 1.0f * i);  // 63 keys
    // The keys added plus key 0 reach the limit exactly: 63 + 1 = 64.
    ASSERT_EQ(show_->keyCount, kAddKeyLimit);
    show_->currentKey = 5;
    Run(kCmdCopy);
    // The copy covers the whole array, so a write into an unused slot behind the last key would be
    // noticed too.
    KeyFrame before[kMaxKeys];
    std::memcpy(before, show_->keys, sizeof before);
    // Far from the last key at 630, so there is nothing to replace and the paste would need a new
    // key.
    show_->currentTime = 995;
    show_->currentKey = -1;
    Run(kCmdPaste);
    EXPECT_EQ(show_->keyCount, kAddKeyLimit);
    EXPECT_EQ(std::memcmp(before, show_->keys, sizeof before), 0);
}

TEST_F(MainCommandsTest, DeleteAllKeysAsksAndResetsKeyZeroToThePicture) {
    const std::string picture = Path("grey.bmp");
    WriteBmp(picture, 40, 30);
    show_->LoadPicture(MakeFileRef(picture.c_str()), 0, 0);
    AddKey(50, 5);
    AddKey(150, 6);
    // Moved off centre, so that the reset is visible.
    show_->keys[0].x = 3;

    // Only the first question is refused; the second run finds the queue empty and gets the
    // default yes.
    ui_.yes = {0};
    Run(kCmdDeleteAllKeys);
    EXPECT_EQ(show_->keyCount, 3);
    EXPECT_EQ(ui_.log, "yesno:Delete All Keys:Are you sure?;");

    const int undoBefore = show_->undo.undoCount;
    show_->currentTime = 150;
    Run(kCmdDeleteAllKeys);
    EXPECT_EQ(show_->keyCount, 1);
    // Two keys are deleted and the history grows by two, so this one command is not one undo step.
    EXPECT_EQ(show_->undo.undoCount, undoBefore + 2);
    // The centre of the 40-pixel picture: 40 / 2 = 20.
    EXPECT_EQ(show_->keys[0].x, 20);  // the whole picture again
    EXPECT_EQ(show_->keys[0].width, 40);
    // The cursor stays at 150 although the key there is gone.
    EXPECT_EQ(show_->currentTime, 150);
}

TEST_F(MainCommandsTest, UniformSpeedAsksAndBothAnswersGoToTheStart) {
    AddKey(20, 100);
    AddKey(200, 110);
    // The times are read back instead of assumed, so the comparisons below hold for what was
    // really stored.
    const int t1 = show_->keys[1].time, t2 = show_->keys[2].time;
    ui_.yes = {0};
    show_->currentTime = 100;
    Run(kCmdUniformSpeed);
    EXPECT_EQ(ui_.log, "yesno:Uniform Speed:Space keys at a uniform speed?;");
    EXPECT_EQ(show_->keys[1].time, t1);
    // The jump to the start happens on a refusal too, while the keys keep their times.
    EXPECT_EQ(show_->currentTime, 0);
    show_->currentTime = 100;
    Run(kCmdUniformSpeed);
    EXPECT_EQ(show_->currentTime, 0);
    // 100 pixels in the first stretch, 10 in the second: the first gets most of the time.
    EXPECT_GT(show_->keys[1].time, t1);
    // The last key stays nearly where it was: the total time is kept and only the key between is
    // shifted. Two frames are allowed for rounding.
    EXPECT_NEAR(show_->keys[2].time, t2, 2);
}

// ---- options, render and view toggles --------------------------------------------------------

TEST_F(MainCommandsTest, EachToggleReachesItsSettingAndItsCheckMark) {
    FakeStage stage;
    FakeViewer viewer;
    gStageSlot = &stage;
    gViewerSlot = &viewer;
    // A state lives either in the show or in an open window, so each row brings its own way to
    // read it.
    struct Case {
        int command;
        const char* key;
        bool (*state)(const CDoc&);
    };
    const Case cases[] = {
        {kCmdAutoAddKeys, "AutoAddKey", [](const CDoc& d) { return d.AutoAddKey; }},
        {kCmdShowCameraPath, "ShowCameraPath", [](const CDoc&) { return gStageSlot->ShowCameraPath(); }},
        {kCmdAutoRescale, "RescaleShow", [](const CDoc& d) { return d.RescaleShow; }},
        {kCmdDraftQuality, "DraftRender", [](const CDoc& d) { return d.DraftRender; }},
        {kCmdMotionBlur, "BlurFrames", [](const CDoc& d) { return d.BlurFrames == 1; }},
        {kCmdMultiProcessors, "MultiProcess", [](const CDoc& d) { return d.MultiProcess; }},
        {kCmdCenterPic, "CenterPic", [](const CDoc&) { return gStageSlot->CenterPicture(); }},
        {kCmdShowTvSafe, "ShowTVSafe", [](const CDoc&) { return gViewerSlot->ShowTvSafe(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Read from the running state, so the test does not depend on which options are on by
        // default.
        const bool before = c.state(*show_);
        // The first round flips the option and the second has to bring it back to where it
        // started.
        for (int round = 1; round <= 2; ++round) {
            Run(c.command);
            const bool now = round == 1 ? !before : before;
            EXPECT_EQ(c.state(*show_), now);
            EXPECT_EQ(ui_.checks[c.command], now);
            // The default -1 tells a setting that was never written from one stored as 0.
            EXPECT_EQ(GetSettingInt(c.key, -1), now ? 1 : 0);
        }
    }
    EXPECT_EQ(stage.repaints, 4);  // camera path and centre, twice each
    // One full redraw for each of the two TV-safe toggles; the other options do not ask the viewer
    // for one.
    EXPECT_EQ(viewer.calls, "full;full;");
    EXPECT_NE(ui_.log.find("repaint;"), std::string::npos);  // the status line shows draft and blur
}

TEST_F(MainCommandsTest, TogglesWithoutTheirWindowFollowTheSetting) {
    // With no stage open the stored value is what gets flipped, here from 1 to 0.
    SetSettingInt("ShowCameraPath", 1);
    Run(kCmdShowCameraPath);
    EXPECT_EQ(GetSettingInt("ShowCameraPath", -1), 0);
    EXPECT_FALSE(ui_.checks[kCmdShowCameraPath]);
    Run(kCmdShowTvSafe);
    // Nothing was stored for this one beforehand; a missing setting counts as off and becomes 1.
    EXPECT_EQ(GetSettingInt("ShowTVSafe", -1), 1);
    EXPECT_TRUE(ui_.checks[kCmdShowTvSafe]);
}

TEST_F(MainCommandsTest, EaseCommandsSetTheTypeAndClearEveryKeysEase) {
    AddKey(100, 5);
    show_->keys[0].ease = 3010;
    show_->keys[1].ease = 2020;
    // EaseType holds two things: the low bits choose the type and 16 turns No Curves on. Choosing
    // a type must keep that bit, so Ease In gives 16 + 1 = 17.
    show_->EaseType = 16;  // No Curves on
    // Cleared after the key was added, so that the flag can only come from the command.
    show_->modified = false;
    Run(kCmdEaseIn);
    EXPECT_EQ(show_->EaseType, 17);
    EXPECT_EQ(GetSettingInt("EaseType", -1), 17);
    EXPECT_EQ(show_->keys[0].ease, 0);
    EXPECT_EQ(show_->keys[1].ease, 0);
    EXPECT_TRUE(show_->modified);
    // The four types have consecutive command numbers and act as a radio group: exactly one is
    // checked.
    for (int c = kCmdEaseInOut; c <= kCmdNoSlows; ++c) EXPECT_EQ(ui_.checks[c], c == kCmdEaseIn) << c;

    show_->keys[1].ease = 2020;
    Run(kCmdNoCurves);
    // Only the 16 is taken away, 17 - 16 = 1, and Ease In stays chosen.
    EXPECT_EQ(show_->EaseType, 1);
    EXPECT_FALSE(ui_.checks[kCmdNoCurves]);
    EXPECT_EQ(show_->keys[1].ease, 0);
    Run(kCmdNoSlows);
    EXPECT_EQ(show_->EaseType, 3);
    Run(kCmdNoCurves);
    // No Slows is type 3, and the bit comes back on top: 3 + 16 = 19.
    EXPECT_EQ(show_->EaseType, 19);
    EXPECT_TRUE(ui_.checks[kCmdNoCurves]);
    EXPECT_EQ(GetSettingInt("EaseType", -1), 19);
}

TEST_F(MainCommandsTest, AspectCommandsSetModeAspectAndMarks) {
    FakeViewer viewer;
    gViewerSlot = &viewer;
    // The aspect is height over width: 9 / 16 = 0.5625. The letterbox mode has the same aspect as
    // plain 16:9, so the mode is needed to tell them apart; it is also what gets stored.
    struct Case {
        int command, mode;
        float aspect;
    };
    const Case cases[] = {
        {kCmdAspect169, 5625, 0.5625f}, {kCmdLetterBox169, 5626, 0.5625f}, {kCmdAspect43, 7500, 0.75f}};
    for (const Case& c : cases) {
        Run(c.command);
        EXPECT_EQ(show_->AspectMode, c.mode);
        EXPECT_FLOAT_EQ(show_->aspect, c.aspect);
        EXPECT_EQ(GetSettingInt("AspectMode", -1), c.mode);
        for (int m = kCmdAspect43; m <= kCmdLetterBox169; ++m) EXPECT_EQ(ui_.checks[m], m == c.command);
    }
    // Each command makes the viewer lay itself out once.
    EXPECT_EQ(viewer.calls, "layout;layout;layout;");
}

TEST_F(MainCommandsTest, MenuStartsFromTheSettings) {
    // The flags are 0 for a plain item, 1 for a checked one and 2 for a greyed one. Nothing is
    // stored yet, so the first group shows the defaults.
    EXPECT_EQ(InitialItemFlags(kCmdAutoAddKeys), 1);  // default on
    EXPECT_EQ(InitialItemFlags(kCmdEaseInOut), 1);
    EXPECT_EQ(InitialItemFlags(kCmdAspect43), 1);
    EXPECT_EQ(InitialItemFlags(kCmdNoCurves), 0);
    EXPECT_EQ(InitialItemFlags(kCmdUndo), 2);
    EXPECT_EQ(InitialItemFlags(kCmdPaste), 2);
    // 34 is 32 + 2. The low bits give Ease Out, and the 32 is enough to check No Curves although
    // the 16 is not set.
    SetSettingInt("EaseType", 34);  // type 2 and a high curve bit
    SetSettingInt("AspectMode", 5626);
    // Any number of blur frames above zero has to show as a check, not only the 1 that the menu
    // command stores.
    SetSettingInt("BlurFrames", 3);
    SetSettingInt("CenterPic", 7);  // a hand-edited "on" checks and never greys
    SetSettingInt("AutoAddKey", 0);
    EXPECT_EQ(InitialItemFlags(kCmdEaseOut), 1);
    EXPECT_EQ(InitialItemFlags(kCmdEaseInOut), 0);
    EXPECT_EQ(InitialItemFlags(kCmdNoCurves), 1);
    EXPECT_EQ(InitialItemFlags(kCmdLetterBox169), 1);
    EXPECT_EQ(InitialItemFlags(kCmdAspect169), 0);
    EXPECT_EQ(InitialItemFlags(kCmdMotionBlur), 1);
    EXPECT_EQ(InitialItemFlags(kCmdCenterPic), 1);
    EXPECT_EQ(InitialItemFlags(kCmdAutoAddKeys), 0);
    // Every command of the table is there once, under six menus.
    std::map<int, int> seen;
    int menus = 0;
    for (size_t i = 0; i < kMainMenuCount; ++i) {
        if (kMainMenu[i].menu) ++menus;
        if (kMainMenu[i].command >= 0) ++seen[kMainMenu[i].command];
    }
    EXPECT_EQ(menus, 6);
    EXPECT_EQ(seen.size(), 38u);
    EXPECT_EQ(seen.count(kCmdMakeStillImage), 0u);  // Ctrl+T only
    EXPECT_EQ(seen.count(kCmdViewerAspect), 0u);
}

// ---- zoom and timeline ----------------------------------------------------------------------

TEST_F(MainCommandsTest, StageZoomStepsAndStoredScale) {
    struct Case {
        double from, in, out;
    };
    // The steps are 1.0, 0.5, 0.25 and 0.1, and both ends hold: zooming in from 1.0 and out from
    // 0.1 change nothing.
    const Case cases[] = {{1.0, 1.0, 0.5}, {0.5, 1.0, 0.25}, {0.25, 0.5, 0.1}, {0.1, 0.25, 0.1}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(StageZoomIn(c.from), c.in) << c.from;
        EXPECT_DOUBLE_EQ(StageZoomOut(c.from), c.out) << c.from;
    }
    FakeStage stage;
    gStageSlot = &stage;
    stage.scale = 0.25;
    Run(kCmdStageZoomOut);
    EXPECT_DOUBLE_EQ(stage.scale, 0.1);
    // The setting is an integer, so the scale is stored in percent: 0.1 becomes 10 and 0.25
    // becomes 25.
    EXPECT_EQ(GetSettingInt("StageScale", -1), 10);
    Run(kCmdStageZoomIn);
    EXPECT_EQ(GetSettingInt("StageScale", -1), 25);
    EXPECT_EQ(stage.repaints, 2);
}

TEST_F(MainCommandsTest, ZoomRadioRowsAndTheirBoundaries) {
    // The rows are measured upwards from the bottom edge. With 500 the buttons cover y from 419 to
    // 457, in four rows divided at 428, 438 and 448.
    const int bottom = 500;
    struct Case {
        int x, y;
        bool hit;
        double scale;
    };
    const Case cases[] =
        {
            {10, 418, false, 0},  // bottom - 82 itself is outside
            {10, 419, true, 1.0},  {39, 427, true, 1.0},  {40, 425, false, 0},
            {10, 428, true, 0.75},  // exactly on bottom - 72: the current scale stays
            {10, 433, true, 0.5},  {10, 438, true, 0.75}, {10, 445, true, 0.25},
            {10, 448, true, 0.75}, {10, 449, true, 0.1},  {10, 457, true, 0.1},
            {10, 458, false, 0},
        };
    for (const Case& c : cases) {
        // A value no row can give, so a hit that forgot to write the scale would fail.
        double s = -1;
        SCOPED_TRACE(c.y);
        // The current scale passed in is 0.75, which belongs to none of the rows. A returned 0.75
        // therefore proves that the click fell on a dividing line and kept the current scale.
        EXPECT_EQ(ZoomButtonScale(c.x, c.y, bottom, 0.75, &s), c.hit);
        if (c.hit) {
            EXPECT_DOUBLE_EQ(s, c.scale);
        }
    }
    EXPECT_TRUE(ZoomRowSelected(0, 1.0));
    EXPECT_TRUE(ZoomRowSelected(1, 0.5));
    EXPECT_TRUE(ZoomRowSelected(2, 0.25));
    EXPECT_TRUE(ZoomRowSelected(3, 0.1));
    // A scale between the steps selects no row at all.
    EXPECT_FALSE(ZoomRowSelected(1, 0.75));
    EXPECT_FALSE(ZoomRowSelected(0, 0.5));
}

TEST_F(MainCommandsTest, TimelineScaleSequences) {
    std::vector<int> enlarged, contracted;
    // Each result is fed into the next call. The scale doubles up to 1920 and then stays, as 3840
    // would be too large. The rate is given in hundredths, so 2997 is 29.97 frames a second.
    for (int s = 30, i = 0; i < 8; ++i) enlarged.push_back(s = EnlargedTimeScale(s, 2997));
    EXPECT_EQ(enlarged, (std::vector<int>{60, 120, 240, 480, 960, 1920, 1920, 1920}));
    for (int s = 30, i = 0; i < 4; ++i) contracted.push_back(s = ContractedTimeScale(s, 2997));
    // Half of 30 is 15; half of 15 is 7, which comes out as 5, and 5 is where it stays at this
    // rate.
    EXPECT_EQ(contracted, (std::vector<int>{15, 5, 5, 5}));
    EXPECT_EQ(EnlargedTimeScale(35, 2500), 50);  // 70 rounded down to whole seconds
    EXPECT_EQ(EnlargedTimeScale(10, 2500), 20);  // under a second: not rounded
    // Half of 64 is 32 and gives 30, not 25: contracting does not round to whole seconds here.
    EXPECT_EQ(ContractedTimeScale(64, 2500), 30);
    // Rates too low for the rounding still give a usable scale.
    EXPECT_GE(ContractedTimeScale(5, 1000), 1);
    EXPECT_GE(EnlargedTimeScale(5, 10), 1);
    // A rate of 0 must be survived too, so nothing may divide by it unchecked.
    EXPECT_GE(ContractedTimeScale(1, 0), 1);
}

// ---- files ------------------------------------------------------------------------------------

TEST_F(MainCommandsTest, LoadPictureAsksToMatchMovesOnlyForAKeyedShowOfAnotherSize) {
    const std::string small = Path("small.bmp"), large = Path("large.bmp");
    WriteBmp(small, 40, 30);
    // Twice the small picture in both directions, so matched moves have to double.
    WriteBmp(large, 80, 60);
    SetSettingText("InitialFolder", "c:\\pictures\\");

    ui_.files = {small};
    Run(kCmdLoadPicture);
    EXPECT_EQ(ui_.lastExtension, ".bmp");
    EXPECT_EQ(ui_.lastInitial, "c:\\pictures\\");
    // rfind with position 0 can only match at the very start, so a result of 0 means the filter
    // begins with this text.
    EXPECT_EQ(ui_.lastFilter.rfind("All Graphics Files|*.bmp;*.tga;*.tif;*.psd;*.tiff;*.png;*.gif", 0), 0u);
    for (const char* kind :
         {"|TIFF Files (*.tif)|*.tif;*.tiff|", "|PNG Files (*.png)|*.png|", "|GIF Files (*.gif)|*.gif|"})
        EXPECT_NE(ui_.lastFilter.find(kind), std::string::npos) << kind;
    // 21 is the length of the expected ending, so this holds the All Files entry to the last
    // place.
    EXPECT_EQ(ui_.lastFilter.substr(ui_.lastFilter.size() - 21), "|All Files (*.*)|*.*|");
    EXPECT_EQ(ui_.log.find("yesno"), std::string::npos);  // one key: nothing to match
    EXPECT_EQ(show_->workingPicture.Width(), 40);

    AddKey(100, 30);
    ui_.files = {large};
    ui_.yes = {1};
    ui_.log.clear();
    Run(kCmdLoadPicture);
    EXPECT_EQ(ui_.log, "open;yesno:Match Moves:Match moves to new Picture size?;repaint;");
    EXPECT_EQ(show_->keys[1].x, 60);  // 30 × 80 / 40
    // AddKey put y at 50, and 50 × 60 / 30 = 100.
    EXPECT_EQ(show_->keys[1].y, 100);
    EXPECT_EQ(show_->currentTime, 0);

    ui_.files = {large};  // same size: no question
    ui_.log.clear();
    Run(kCmdLoadPicture);
    EXPECT_EQ(ui_.log, "open;repaint;");

    FakeViewer viewer;
    gViewerSlot = &viewer;
    show_->currentTime = 40;
    ui_.log.clear();
    // The queue is used up by now. The viewer is hidden before the dialog and has to come back
    // after a cancel as well, with the time untouched.
    Run(kCmdLoadPicture);  // cancelled
    EXPECT_EQ(ui_.log, "open;repaint;");
    EXPECT_EQ(viewer.calls, "hide;show;");
    EXPECT_EQ(show_->currentTime, 40);
}

TEST_F(MainCommandsTest, LoadPictureRemembersTheFolderOfAWindowsPath) {
    ui_.files = {"c:\\nowhere\\shots\\pic.bmp"};
    // The picture does not exist, so loading it fails; the empty function swallows any message.
    // The folder is remembered all the same.
    SetMessageBoxFunction([](const std::string&) {});
    Run(kCmdLoadPicture);
    char folder[256];
    GetSettingText("InitialFolder", "", folder, 255);
    EXPECT_STREQ(folder, "c:\\nowhere\\shots\\");
}

TEST_F(MainCommandsTest, NewShowAsksOnlyWhenModified) {
    AddKey(100, 5);
    // Refuses the first question only; the second is answered yes by default.
    ui_.yes = {0};
    Run(kCmdNewShow);
    EXPECT_EQ(show_->keyCount, 2);
    EXPECT_EQ(ui_.log, "yesno:New Show:Are you sure?;");
    ui_.log.clear();
    Run(kCmdNewShow);
    EXPECT_EQ(show_->keyCount, 1);
    // The empty title shows that the new show has no file.
    EXPECT_EQ(ui_.log, "yesno:New Show:Are you sure?;title:;");
    ui_.log.clear();
    Run(kCmdNewShow);  // not modified now
    EXPECT_EQ(ui_.log, "title:;");
}

TEST_F(MainCommandsTest, LoadShowOnAModifiedShow) {
    const std::string saved = Path("two.pgx");
    const std::string picture = Path("grey.bmp");
    WriteBmp(picture, 40, 30);
    show_->LoadPicture(MakeFileRef(picture.c_str()), 0, 0);
    AddKey(100, 5);
    // The file holds two keys and the show in memory will have three, so the key count tells which
    // of them is current.
    show_->SaveShowFile(MakeFileRef(saved.c_str()));
    AddKey(200, 6);  // three keys, modified

    ui_.ync = {-1};
    Run(kCmdLoadShow);
    // After a cancel no file dialog follows and the show is left alone.
    EXPECT_EQ(ui_.log, "ync:New Show:Do you want to save current show?;");
    EXPECT_EQ(show_->keyCount, 3);

    // Yes: the save dialog first, then the show loads although the save was cancelled.
    ui_.log.clear();
    ui_.ync = {1};
    // The empty entry cancels the save dialog, and the second one answers the open dialog.
    ui_.files = {"", saved};
    Run(kCmdLoadShow);
    EXPECT_EQ(ui_.log, "ync:New Show:Do you want to save current show?;save;open;repaint;");
    EXPECT_EQ(ui_.lastExtension, ".pgx");
    EXPECT_EQ(ui_.lastFilter, "Panoglide Files (*.pgx)|*.pgx|All Files (*.*)|*.*|");
    EXPECT_EQ(show_->keyCount, 2);
    EXPECT_STREQ(show_->showFile.path, saved.c_str());
}

TEST_F(MainCommandsTest, QuickSaveWritesSilentlyOnceTheShowHasAFile) {
    const std::string file = Path("quick.pgx");
    // Removes what an earlier run may have left, or the check that nothing was written would fail.
    std::remove(file.c_str());
    const std::string picture = Path("grey.bmp");
    WriteBmp(picture, 40, 30);
    show_->LoadPicture(MakeFileRef(picture.c_str()), 0, 0);
    AddKey(100, 5);
    show_->currentTime = 80;
    ui_.files = {""};
    QuickSave(*show_, ui_);  // no file: Save Show asks, cancelled
    EXPECT_EQ(ui_.log, "save;");
    EXPECT_FALSE(std::filesystem::exists(file));

    ui_.files = {file};
    Run(kCmdSaveShow);
    EXPECT_STREQ(show_->showFile.path, file.c_str());
    EXPECT_NE(ui_.log.find("title:" + file), std::string::npos);
    // Deleted after the first save, so that reading it back below proves that Ctrl+S wrote it
    // again.
    std::filesystem::remove(file);

    ui_.log.clear();
    AddKey(200, 6);
    show_->currentTime = 150;
    Key(19, true);  // Ctrl+S
    // No dialog, no title and no repaint: the save leaves no trace in the window layer.
    EXPECT_EQ(ui_.log, "");
    EXPECT_EQ(show_->currentTime, 150);
    // A second show reads the file, so the count comes from the disk: key 0 and the keys at 100
    // and 200.
    CDoc reread;
    ASSERT_TRUE(reread.LoadShowFile(MakeFileRef(file.c_str()), false));
    EXPECT_EQ(reread.keyCount, 3);
}

TEST_F(MainCommandsTest, SaveShowProposesTheCurrentFile) {
    show_->showFile = MakeFileRef("c:\\shows\\trip.pgx");
    // Cancelled, so the Windows path is only proposed and nothing is written to it.
    ui_.files = {""};
    Run(kCmdSaveShow);
    EXPECT_EQ(ui_.lastProposed, "c:\\shows\\trip.pgx");
}

TEST_F(MainCommandsTest, MakeStillImageWritesTheCurrentFrameAsA720By486Targa) {
    const std::string file = Path("still.tga");
    std::remove(file.c_str());
    const std::string picture = Path("grey.bmp");
    WriteBmp(picture, 40, 30);
    show_->LoadPicture(MakeFileRef(picture.c_str()), 0, 0);
    SetSettingText("InitialFolder", "c:\\stills\\");

    ui_.files = {""};
    Run(kCmdMakeStillImage);
    EXPECT_EQ(ui_.lastFilter, "Targa Image (*.tga)|*.tga|");
    EXPECT_EQ(ui_.lastExtension, ".tga");
    EXPECT_EQ(ui_.lastInitial, "c:\\stills\\");
    EXPECT_FALSE(std::filesystem::exists(file));

    ui_.files = {file};
    Run(kCmdMakeStillImage);
    ASSERT_TRUE(std::filesystem::exists(file));
    // A header of 18 bytes and four bytes for each pixel, 1,399,698 bytes in all.
    EXPECT_EQ(std::filesystem::file_size(file), 18u + 720u * 486u * 4u);
    // Only the written still beeps; the cancelled attempt before it was silent.
    EXPECT_EQ(beeps, 1);
    std::ifstream in(file, std::ios::binary);
    // The extra parentheses around the first argument keep this from being read as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The frame is rendered again straight from the show, with the size of the still, as the
    // reference for the pixels.
    CDib expected(720, 486, 32);
    ASSERT_TRUE(show_->RenderFrame(show_->currentTime, FrameMode::kWholeFrame, true, 720, 486, &expected, false));
    // Type 2 is an uncompressed true-colour Targa. Its sizes are stored low byte first: 208 + 2 ×
    // 256 = 720.
    EXPECT_EQ(bytes[2], 2);
    EXPECT_EQ(bytes[12] | bytes[13] << 8, 720);
    EXPECT_EQ(bytes[14] | bytes[15] << 8, 486);
    EXPECT_EQ(std::memcmp(bytes.data() + 18, expected.RowPtr(0), 720 * 4), 0);
    // The first and the last row are compared, which also fixes the order: the rows stand in the
    // file as in the CDib, so a flipped picture with differing rows would fail.
    EXPECT_EQ(std::memcmp(bytes.data() + 18 + 485 * 720 * 4, expected.RowPtr(485), 720 * 4), 0);
    char folder[256];
    GetSettingText("InitialFolder", "", folder, 255);
    EXPECT_STREQ(folder, "c:\\stills\\");  // unchanged

    // The folder does not exist, so opening the file fails: one message is shown and the beep
    // count stays at 1.
    ui_.files = {Path("no/such/folder/still.tga")};
    Run(kCmdMakeStillImage);
    EXPECT_EQ(messages, std::vector<std::string>{"Error opening graphics file"});
    EXPECT_EQ(beeps, 1);
}

// ---- leaving, help, texts -------------------------------------------------------------------

TEST_F(MainCommandsTest, ApplyDiscardHelpAboutAndDialogs) {
    // The help file is looked for in this folder. In the keyboard test it is left empty, and the
    // bare file name is asked for.
    std::snprintf(show_->pluginFolder, sizeof show_->pluginFolder, "c:\\plug\\");
    Run(kCmdApplyAndClose);
    Run(kCmdQuitDiscard);
    // 0 stands for closing with apply and 1 for discarding.
    EXPECT_EQ(ui_.ended, (std::vector<int>{0, 1}));
    Run(kCmdContents);
    Run(kCmdPrepPicture);
    Run(kCmdAdvancedOptions);
    Run(kCmdViewerAspect);
    // The dialogs are requested by their command numbers, passed on unchanged.
    EXPECT_EQ(ui_.log, "help:c:\\plug\\Glide.hlp;dialog:1025;dialog:1036;dialog:1008;");
    Run(kCmdAbout);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(" Panoglide"), std::string::npos);
    EXPECT_NE(messages[0].find(" v5.01"), std::string::npos);
    EXPECT_EQ(messages[0].find("[ "), std::string::npos);  // no code
}

TEST_F(MainCommandsTest, TitleStatusAndReadoutTexts) {
    char out[300];
    FormatTitle(nullptr, out, sizeof out);
    EXPECT_STREQ(out, "Tarnwick Panoglide");
    FormatTitle("c:\\shows\\my.trip.pgx", out, sizeof out);
    // The name is cut at its first dot, not its last, so "my.trip.pgx" becomes "my".
    EXPECT_STREQ(out, "Tarnwick Panoglide - my");
    // A colon separates folders as well, and a name without a dot is taken whole.
    FormatTitle("disk:folder:Beach", out, sizeof out);
    EXPECT_STREQ(out, "Tarnwick Panoglide - Beach");

    show_->VideoColors = false;
    FormatStatusLine(*show_, out, sizeof out);
    EXPECT_STREQ(out, "29.97 fps");
    show_->DraftRender = show_->FieldSwap = true;
    show_->BlurFrames = 1;
    show_->PreBlur = 1;
    // Two values share the number. The low byte 0x34 is the contrast, 52, and is far enough from
    // 50 to show as Con; the high byte 0x32 is 50, neutral, and adds nothing.
    show_->contrastBrightness = 0x3234;  // contrast 52
    show_->VideoColors = true;
    // The 32-bit picture is what brings Alpha into the line.
    show_->workingPicture.Create(8, 8, 32);
    // Only the bare name, without folder and extension, appears at the end.
    show_->soundFile = MakeFileRef("c:\\music\\waves.wav");
    show_->frameRate = 2500;
    FormatStatusLine(*show_, out, sizeof out);
    EXPECT_STREQ(out,
                 "25.00 fps / Draft Mode / Field order swapped / Motion Blur / Pre-Blur / Con / VS / Alpha / waves");
    // The low byte 0x31 is 49 and the high byte 0x33 is 51, each one step off 50.
    show_->contrastBrightness = 0x3331;  // 49 and 51 are still neutral
    show_->DraftRender = show_->FieldSwap = false;
    show_->BlurFrames = show_->PreBlur = 0;
    show_->soundFile = FileRef{};
    FormatStatusLine(*show_, out, sizeof out);
    EXPECT_STREQ(out, "25.00 fps / VS / Alpha");

    KeyFrame k = {};
    // Fractions are cut off towards zero, not rounded: 100.9 gives 100, -3.7 gives -3 and -1.5
    // gives -1.
    k.x = 100.9f, k.y = -3.7f, k.width = 250.5f, k.rotZ = 45.9f, k.rotX = -1.5f, k.rotY = 2;
    char pos[64], wid[64], rot[64];
    FormatCameraReadouts(k, pos, wid, rot);
    EXPECT_STREQ(pos, "Pos   100,-3");
    EXPECT_STREQ(wid, "Wid  250");
    EXPECT_STREQ(rot, "Rot   45,-1,2");
}

}  // namespace
