// Keyloom's settings dialog under Wine: the real templates and dialog procedure, driven by
// messages from inside the modal loop, with the seams answered by fakes.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <ostream>

#include "DialogDriver.h"
#include "EffectWindow.h"
#include "KeyloomEffect.h"
#include "KeyloomResources.h"
#include "PreviewPainter.h"

using namespace dialog_test;
using overlay::KeyloomRecord;
using overlay::Language;
using overlay::Placement;

namespace overlay {
// GoogleTest finds this overload by argument-dependent lookup, so it has to stand in Placement's
// own namespace. With it a failed comparison prints the edges as (left, top, right, bottom).
std::ostream& operator<<(std::ostream& o, const Placement& p) {
    return o << "(" << p.left << ", " << p.top << ", " << p.right << ", " << p.bottom << ")";
}
}  // namespace overlay

namespace {

using KeyloomWindow = EffectWindow<keyloom::KeyloomEffect, KeyloomRecord>;

std::wstring Clip(const char* name) { return TestPath(std::string(FIXTURES) + "/" + name); }

// 64 x 48, 10 frames, exact random access.
const char kClip[] = "counter-cinepak.avi";

// Fills in the path, the placement and the media graph reader, and leaves every other field at its
// default; a test that needs a key, a loop or a hold sets it on the returned record. The path is
// copied unit by unit, which loses nothing because wchar_t is 16 bits wide on Windows.
KeyloomRecord Record(const std::wstring& path, Placement placement) {
    KeyloomRecord r;
    overlay::SetPathText(r.path, std::u16string(path.begin(), path.end()));
    r.kind = overlay::kMediaGraphReader;
    r.placement = placement;
    return r;
}

// The reverse of what Record does with the path, so a stored path can be compared with the wide
// strings that Clip gives.
std::wstring PathOf(const KeyloomRecord& r) {
    const std::u16string p = overlay::PathText(r.path);
    return std::wstring(p.begin(), p.end());
}

// Keyloom.fex as built: the dialog runs from the templates and cursors the editor's users
// get, not from the test program's copy of them.
void UseRealModule() {
    // The static makes the load happen once per process, and the handle is never freed, so
    // templates and cursors taken from the module stay valid for later tests. Each further call
    // only attaches the same handle again.
    static const HMODULE module = LoadLibraryW(TestPath(KEYLOOM_MODULE).c_str());
    ASSERT_NE(module, nullptr);
    overlay::OnModuleAttach(module);
}

// The three key sliders with their labels. The dialog enables them together once a key colour is
// set and disables them together on Reset.
const int kKeyGroup[] = {IDC_KEYLOOM_TOLERANCE,       IDC_KEYLOOM_TRANSPARENCY,       IDC_KEYLOOM_SMOOTHING,
                         IDC_KEYLOOM_TOLERANCE_LABEL, IDC_KEYLOOM_TRANSPARENCY_LABEL, IDC_KEYLOOM_SMOOTHING_LABEL};

void ExpectKeyGroup(HWND d, bool enabled) {
    for (int id : kKeyGroup) EXPECT_EQ(Enabled(d, id), enabled) << id;
}

}  // namespace

// One dialog runs through all the steps, so each step starts from the state the one before it
// left; moving or removing a step changes the numbers expected further down. Everything is edited
// in the dialog's working record, and the Cancel at the end has to leave the stored one as it was.
TEST(KeyloomDialog, PickSizeLoopHoldAndResetFollowTheirRules) {
    FakeSeams fakes;
    KeyloomWindow w;
    KeyloomRecord stored = Record(Clip(kClip), {20, 20, 180, 140});
    stored.loop = 1;
    w.Store(stored);
    // Taken as raw bytes, so the comparison after Cancel covers the whole record and not just the
    // fields this test edits.
    const std::vector<uint8_t> before = w.StoredBytes();
    // The script does not run here but inside the modal loop that w.Show() starts. While it runs,
    // w.raw->record() reads the working record being edited.
    ModalScript script([&](HWND d) {
        // The time slider runs over the clip's frames.
        EXPECT_EQ(SendDlgItemMessageW(d, IDC_KEYLOOM_TIME, TBM_GETRANGEMAX, 0, 0), 9);
        EXPECT_TRUE(Checked(d, IDC_KEYLOOM_LOOP));
        ExpectKeyGroup(d, false);  // no key colour yet

        Click(d, IDC_KEYLOOM_PICK);
        Click(d, IDC_KEYLOOM_SIZE);  // Size releases Pick
        EXPECT_FALSE(Checked(d, IDC_KEYLOOM_PICK));
        EXPECT_TRUE(Checked(d, IDC_KEYLOOM_SIZE));
        Click(d, IDC_KEYLOOM_PICK);  // and Pick releases Size
        EXPECT_FALSE(Checked(d, IDC_KEYLOOM_SIZE));

        // In pick mode a click exactly on the right or bottom edge picks nothing.
        for (const POINT edge : {POINT{180, 80}, POINT{100, 140}}) {
            // The placement is {20, 20, 180, 140}, so x = 180 and y = 140 are the first
            // coordinates outside it: the clip covers 20 to 179 across and 20 to 139 down.
            Mouse(d, WM_LBUTTONDOWN, edge, MK_LBUTTON);
            Mouse(d, WM_LBUTTONUP, edge, 0);
        }
        EXPECT_EQ(w.raw->record().keySet, 0);
        // The middle of the placement, (20 + 180) / 2 = 100 and (20 + 140) / 2 = 80, well clear of
        // the edges.
        Mouse(d, WM_LBUTTONDOWN, {100, 80}, MK_LBUTTON);
        Mouse(d, WM_LBUTTONUP, {100, 80}, 0);
        EXPECT_EQ(w.raw->record().keySet, 1);
        ExpectKeyGroup(d, true);
        EXPECT_EQ(w.raw->record().placement, (Placement{20, 20, 180, 140}));  // picking moves nothing

        Click(d, IDC_KEYLOOM_PICK);  // released: mode 0
        // With neither button down the drag does nothing. The same drag is repeated below in size
        // mode, so the mode is the only difference between the two.
        Drag(d, {100, 80}, {130, 100});
        EXPECT_EQ(w.raw->record().placement, (Placement{20, 20, 180, 140}));
        Click(d, IDC_KEYLOOM_SIZE);
        Drag(d, {100, 80}, {130, 100});
        // A drag from the middle moves the clip without resizing it: (130 - 100, 100 - 80) is (30,
        // 20), so 20, 20, 180, 140 becomes 50, 40, 210, 160.
        EXPECT_EQ(w.raw->record().placement, (Placement{50, 40, 210, 160}));
        SaveScreenshot(CaptureDialog(d), "keyloom-size-mode");

        Click(d, IDC_KEYLOOM_HOLD);  // Hold unticks Loop
        EXPECT_FALSE(Checked(d, IDC_KEYLOOM_LOOP));
        EXPECT_EQ(w.raw->record().loop, 0);
        EXPECT_EQ(w.raw->record().hold, 1);
        Click(d, IDC_KEYLOOM_LOOP);  // and Loop unticks Hold
        EXPECT_FALSE(Checked(d, IDC_KEYLOOM_HOLD));
        EXPECT_EQ(w.raw->record().hold, 0);
        EXPECT_EQ(w.raw->record().loop, 1);

        // One slider sets both tolerances, above and below, to the same value.
        Scroll(d, IDC_KEYLOOM_TOLERANCE, TB_THUMBPOSITION, 40);
        // Transparency starts at its default of 100, so one line up gives 99.
        Scroll(d, IDC_KEYLOOM_TRANSPARENCY, TB_LINEUP);
        EXPECT_EQ(w.raw->record().toleranceAbove, 40);
        EXPECT_EQ(w.raw->record().toleranceBelow, 40);
        EXPECT_EQ(w.raw->record().transparency, 99);
        Click(d, IDC_KEYLOOM_RESET);
        ExpectKeyGroup(d, false);
        EXPECT_EQ(w.raw->record().keySet, 0);
        EXPECT_EQ(w.raw->record().transparency, 100);
        EXPECT_EQ(w.raw->record().toleranceAbove, 0);
        // The slider is checked as well as the record, because Reset has to bring both back; the
        // default here is 100, not 0.
        EXPECT_EQ(SliderPosition(d, IDC_KEYLOOM_TRANSPARENCY), 100);
        EXPECT_EQ(w.raw->record().placement, (Placement{50, 40, 210, 160}));  // Reset keeps the placement

        Scroll(d, IDC_KEYLOOM_TIME, TB_THUMBTRACK, 9);
        Scroll(d, IDC_KEYLOOM_TIME, TB_LINEDOWN);  // already the last frame
        EXPECT_EQ(SliderPosition(d, IDC_KEYLOOM_TIME), 9);
        CloseWith(d, IDCANCEL);
    });
    EXPECT_FALSE(w.Show());
    EXPECT_EQ(w.StoredBytes(), before);
}

// A trackbar reports the Home key as TB_TOP and the End key as TB_BOTTOM, so these codes stand for
// the keys. The values have to reach the record that OK stores, not just the sliders.
TEST(KeyloomDialog, HomeAndEndOnTheSlidersSetTheValuesOkStores) {
    FakeSeams fakes;
    KeyloomWindow w;
    KeyloomRecord r = Record(Clip(kClip), {20, 20, 180, 140});
    r.keySet = 1;
    // The key values start away from both ends of their sliders, so a Home or End that is ignored
    // shows up in the stored record.
    r.toleranceAbove = r.toleranceBelow = 30;
    r.transparency = 60;
    r.smoothing = 40;
    w.Store(r);
    ModalScript script([&](HWND d) {
        Scroll(d, IDC_KEYLOOM_TOLERANCE, TB_BOTTOM);
        Scroll(d, IDC_KEYLOOM_TRANSPARENCY, TB_TOP);
        Scroll(d, IDC_KEYLOOM_SMOOTHING, TB_BOTTOM);
        // End gives 100 and one line up gives 99. Had the step started from the stored 40, the
        // result would be 39.
        Scroll(d, IDC_KEYLOOM_SMOOTHING, TB_LINEUP);
        Scroll(d, IDC_KEYLOOM_TIME, TB_BOTTOM);
        EXPECT_EQ(SliderPosition(d, IDC_KEYLOOM_TIME), 9);
        Scroll(d, IDC_KEYLOOM_TIME, TB_LINEUP);
        EXPECT_EQ(SliderPosition(d, IDC_KEYLOOM_TIME), 8);  // a line from the value End gave
        CloseWith(d, IDOK);
    });
    EXPECT_TRUE(w.Show());
    const KeyloomRecord stored = w.Stored();
    EXPECT_EQ(stored.toleranceAbove, 100);
    EXPECT_EQ(stored.toleranceBelow, 100);
    EXPECT_EQ(stored.transparency, 0);
    EXPECT_EQ(stored.smoothing, 99);
}

TEST(KeyloomDialog, ASizeModeDragHoldsTheMouseUntilItsReleaseAndAPickDoesNot) {
    FakeSeams fakes;
    KeyloomWindow w;
    w.Store(Record(Clip(kClip), {20, 20, 180, 140}));
    ModalScript script([&](HWND d) {
        Click(d, IDC_KEYLOOM_PICK);
        PostMouse(d, WM_LBUTTONDOWN, {100, 80}, MK_LBUTTON);
        // GetCapture answers only for the calling thread, which works because the script runs
        // inside the dialog's own modal loop.
        EXPECT_EQ(GetCapture(), nullptr);  // a pick is a click, not a drag
        PostMouse(d, WM_LBUTTONUP, {100, 80}, 0);

        Click(d, IDC_KEYLOOM_SIZE);
        PostMouse(d, WM_LBUTTONDOWN, {100, 80}, MK_LBUTTON);
        EXPECT_EQ(GetCapture(), d);
        PostMouse(d, WM_MOUSEMOVE, {130, 100}, MK_LBUTTON);
        EXPECT_EQ(w.raw->record().placement, (Placement{50, 40, 210, 160}));
        // Without the capture, the system would not send a release this far outside to the dialog,
        // and the drag would never end.
        PostMouse(d, WM_LBUTTONUP, {-200, 600}, 0);  // beyond the window's bottom-left corner
        EXPECT_EQ(GetCapture(), nullptr);
        // This move still carries MK_LBUTTON, so it shows that the release itself ended the drag
        // and that the button flag alone does not resume it.
        PostMouse(d, WM_MOUSEMOVE, {60, 50}, MK_LBUTTON);
        // Neither the far release point nor the later move has changed the placement the drag
        // gave.
        EXPECT_EQ(w.raw->record().placement, (Placement{50, 40, 210, 160}));
        CloseWith(d, IDCANCEL);
    });
    EXPECT_FALSE(w.Show());
    // Show also returns false when no window opens, and then none of the checks in the script
    // would have run; this tells the two apart.
    EXPECT_TRUE(script.ran());
}

TEST(KeyloomDialog, TheBottomHandlesOfAClipAtThePreviewsFootReachTheEditor) {
    // As the system routes the mouse: a press that a control covers goes to the control.
    FakeSeams fakes;
    KeyloomWindow w;
    UseRealModule();
    const overlay::PreviewSize p = w.Preview();
    // A clip of 160 x 80 whose bottom edge is the preview's last row, so its lower handles lie
    // where the time slider could cover them.
    const Placement foot{100, p.height - 80, 260, p.height};
    w.Store(Record(Clip(kClip), foot));
    ModalScript script([&](HWND d) {
        Click(d, IDC_KEYLOOM_LOCK_ASPECT);  // side handles resize only without the lock
        Click(d, IDC_KEYLOOM_SIZE);
        // The middle of the bottom edge, x = (100 + 260) / 2 = 180, three pixels up so that the
        // press lands inside the clip.
        const POINT handle5{(foot.left + foot.right) / 2, foot.bottom - 3};
        UserMouse(d, WM_LBUTTONDOWN, handle5, MK_LBUTTON);
        UserMouse(d, WM_MOUSEMOVE, {handle5.x, handle5.y - 20}, MK_LBUTTON);
        UserMouse(d, WM_LBUTTONUP, {handle5.x, handle5.y - 20}, 0);
        // Only the bottom edge follows the drag, 20 pixels up; the other three stay.
        EXPECT_EQ(w.raw->record().placement, (Placement{foot.left, foot.top, foot.right, foot.bottom - 20}));
        // Had the slider taken the press, it could have moved; it still stands at the first frame.
        EXPECT_EQ(SliderPosition(d, IDC_KEYLOOM_TIME), 0);
        // And the bottom-right corner, whose lower rows the slider covered as well.
        const POINT handle6{foot.right - 2, foot.bottom - 20 - 2};
        UserMouse(d, WM_LBUTTONDOWN, handle6, MK_LBUTTON);
        UserMouse(d, WM_MOUSEMOVE, {handle6.x - 30, handle6.y - 15}, MK_LBUTTON);
        UserMouse(d, WM_LBUTTONUP, {handle6.x - 30, handle6.y - 15}, 0);
        CloseWith(d, IDOK);
    });
    EXPECT_TRUE(w.Show());
    // The corner drag takes 30 off the right edge and 15 off the bottom, which had already lost
    // 20: 20 + 15 = 35.
    EXPECT_EQ(w.Stored().placement, (Placement{foot.left, foot.top, foot.right - 30, foot.bottom - 35}));
}

TEST(KeyloomDialog, ChoosingAMovieAndTheFilesThatAreRefused) {
    const std::wstring dir = ScratchDir();
    // The padding makes the full path exactly 256 characters: folder, backslash, the run of k and
    // the four of ".avi". That still fits the MAX_PATH limit of CopyFileW. The file copied is the
    // clip the last case accepts, so the length is what sets the two apart.
    const std::wstring longPath = [&] {
        const std::wstring p = dir + L"\\" + std::wstring(256 - dir.size() - 1 - 4, L'k') + L".avi";
        CopyFileW(Clip(kClip).c_str(), p.c_str(), FALSE);
        return p;
    }();
    ASSERT_EQ(longPath.size(), 256u);
    const KeyloomRecord stored = Record(Clip("counter-32x24.avi"), {10, 10, 90, 70});
    // A null message marks a file that must be accepted; path is what the record must hold after
    // OK.
    struct Case {
        std::wstring file;
        const wchar_t* message;
        std::wstring path;
    } cases[] = {
        {Clip("not-a-movie.avi"), L"Keyloom cannot open this movie file.", Clip("counter-32x24.avi")},
        {longPath, L"Keyloom cannot open this movie file.", Clip("counter-32x24.avi")},
        {Clip(kClip), nullptr, Clip(kClip)},
    };
    // Fakes and window are new for each case, so the counts of messages and filters start from
    // zero.
    for (const Case& c : cases) {
        FakeSeams fakes;
        KeyloomWindow w;
        w.Store(stored);
        ModalScript script([&](HWND d) {
            fakes.filesToChoose = {c.file};
            Click(d, IDC_KEYLOOM_CHOOSE);
            // OK is pressed after a refusal too: the dialog stays usable and stores the old movie
            // with its old placement.
            CloseWith(d, IDOK);
        });
        EXPECT_TRUE(w.Show());
        if (c.message) {
            ASSERT_EQ(fakes.messages.size(), 1u);
            EXPECT_EQ(fakes.messages[0].text, c.message);
            EXPECT_EQ(fakes.messages[0].caption, L"Error");
            EXPECT_EQ(w.Stored().placement, stored.placement);
        } else {
            EXPECT_TRUE(fakes.messages.empty());
            // An accepted movie is placed afresh from its own size, 64 x 48, and does not take
            // over the placement of the movie it replaces.
            EXPECT_EQ(w.Stored().placement, overlay::InitialPlacement(64, 48, w.Preview()));
            EXPECT_EQ(w.Stored().kind, overlay::kMediaGraphReader);
        }
        EXPECT_EQ(PathOf(w.Stored()), c.path);
        ASSERT_EQ(fakes.filters.size(), 1u);
        EXPECT_EQ(fakes.filters[0],
                  L"Movie Files|*.avi;*.mpg;*.mpeg;*.mp2|AVI Files|*.avi|MPG Files|*.mpg;*.mpeg;*.mp2|");
    }
}

TEST(KeyloomDialog, ARecordedMovieThatNoLongerOpensShowsNoWindow) {
    FakeSeams fakes;
    KeyloomWindow w;
    w.Store(Record(Clip("not-a-movie.avi"), {10, 10, 90, 70}));
    // The script only closes the window should one open by mistake, so that the test fails instead
    // of waiting in the modal loop.
    ModalScript script([&](HWND d) { CloseWith(d, IDOK); });
    EXPECT_FALSE(w.Show());
    EXPECT_FALSE(script.ran());
}

TEST(KeyloomDialog, EachLanguageHasItsTemplateAndTexts) {
    struct Case {
        Language language;
        const char* name;
        // Written as plain numbers, so the test also holds the resource ids themselves fixed.
        int templateId, tallTemplateId;
        const wchar_t *cancel, *pick, *size, *reset, *loop, *hold, *transparency;
    } cases[] = {
        {Language::English, "en", 101, 102, L"Cancel", L"Pick", L"Size", L"Reset", L"Loop", L"Hold Last Frame",
         L"Transparency"},
        {Language::German, "de", 103, 106, L"Abbrechen", L"Auswahl", L"Größe", L"Standard", L"Endlosschleife",
         L"Letztes Einzelbild halten", L"Transparenz"},
        {Language::Spanish, "es", 108, 105, L"Cancelar", L"Elegir", L"Tamaño", L"Volver", L"Bucle",
         L"Congelar último fotograma", L"Transparencia"},
        {Language::French, "fr", 107, 104, L"Annuler", L"Choisir", L"Taille", L"Rétablir", L"En boucle",
         L"Suspendre la dernière image", L"Transparence"},
    };
    FakeSeams fakes;
    for (const Case& c : cases) {
        KeyloomWindow w(c.language);
        UseRealModule();
        KeyloomRecord r = Record(Clip(kClip), {40, 30, 200, 150});
        r.keySet = 1;
        r.toleranceAbove = r.toleranceBelow = 20;
        w.Store(r);
        ModalScript script([&](HWND d) {
            // The time slider starts below the preview as drawn, whatever the dialog units
            // give; every control and the window's foot move by the same distance.
            RECT units{0, 0, 253, 275}, slider{10, 157, 241, 173}, ok{196, 254, 246, 268}, client{}, common{};
            // The rectangles are in dialog units; MapDialogRect turns them into pixels for this
            // dialog's font, giving the places the controls have before any shift.
            for (RECT* r : {&units, &slider, &ok}) MapDialogRect(d, r);
            GetClientRect(d, &client);
            const RECT preview = overlay::PreviewRect(w.Preview());
            const RECT time = ControlRect(d, IDC_KEYLOOM_TIME);
            EXPECT_FALSE(IntersectRect(&common, &time, &preview))
                << c.name << ": slider top " << time.top << ", preview bottom " << preview.bottom;
            // How far the slider was moved down to clear the preview. OK and the client area's
            // foot must show the same distance, while the slider's height stays as mapped.
            const int shift = time.top - slider.top;
            EXPECT_GE(shift, 0) << c.name;
            EXPECT_EQ(time.bottom - time.top, slider.bottom - slider.top) << c.name;
            EXPECT_EQ(ControlRect(d, IDOK).top, ok.top + shift) << c.name;
            EXPECT_EQ(client.bottom, units.bottom + shift) << c.name;
            // Walks the dialog's direct children and checks that none overlaps the slider, which
            // is itself left out since it would always meet its own rectangle.
            for (HWND other = GetWindow(d, GW_CHILD); other; other = GetWindow(other, GW_HWNDNEXT)) {
                const RECT r = ControlRect(d, GetDlgCtrlID(other));
                if (GetDlgCtrlID(other) != IDC_KEYLOOM_TIME) {
                    EXPECT_FALSE(IntersectRect(&common, &time, &r)) << c.name << ": " << GetDlgCtrlID(other);
                }
            }
            for (const std::string& fault : LayoutFaults(d, c.language == Language::English ? 1 : 0))
                ADD_FAILURE() << c.name << ": " << fault;
            // The dialog shown uses one template, so both heights are looked up in the module to
            // show that each is there.
            EXPECT_NE(FindResourceW(overlay::ModuleInstance(), MAKEINTRESOURCEW(c.templateId), RT_DIALOG), nullptr);
            EXPECT_NE(FindResourceW(overlay::ModuleInstance(), MAKEINTRESOURCEW(c.tallTemplateId), RT_DIALOG), nullptr);
            EXPECT_EQ(ControlText(d, IDCANCEL), c.cancel);
            EXPECT_EQ(ControlText(d, IDC_KEYLOOM_PICK), c.pick);
            EXPECT_EQ(ControlText(d, IDC_KEYLOOM_SIZE), c.size);
            EXPECT_EQ(ControlText(d, IDC_KEYLOOM_RESET), c.reset);
            EXPECT_EQ(ControlText(d, IDC_KEYLOOM_LOOP), c.loop);
            EXPECT_EQ(ControlText(d, IDC_KEYLOOM_HOLD), c.hold);
            EXPECT_EQ(ControlText(d, IDC_KEYLOOM_TRANSPARENCY_LABEL), c.transparency);
            Click(d, IDC_KEYLOOM_SIZE);  // the frame and handles show in size mode
            SaveScreenshot(CaptureDialog(d), std::string("keyloom-") + c.name);
            CloseWith(d, IDCANCEL);
        });
        EXPECT_FALSE(w.Show());
        EXPECT_TRUE(script.ran());
    }
}

TEST(KeyloomDialog, EveryTemplateGivesItsTextsRoomAndKeepsItsControlsApart) {
    // Both heights in all four languages, each text measured in its control's font. The
    // English layout is the reference and keeps its positions; under Wine's Tahoma two of
    // Keyloom's English labels run one pixel, the last letter's spacing, past their controls.
    struct Case {
        // slack is the number of pixels a text may run past its control before it counts as a
        // fault.
        int templateId, slack;
    } cases[] = {
        {IDD_KEYLOOM_EN, 1},     {IDD_KEYLOOM_DE, 0},     {IDD_KEYLOOM_ES, 0},     {IDD_KEYLOOM_FR, 0},
        {IDD_KEYLOOM_576_EN, 1}, {IDD_KEYLOOM_576_DE, 0}, {IDD_KEYLOOM_576_ES, 0}, {IDD_KEYLOOM_576_FR, 0},
    };
    for (const Case& c : cases)
        for (const std::string& fault : LayoutFaults(c.templateId, c.slack)) ADD_FAILURE() << fault;
}
