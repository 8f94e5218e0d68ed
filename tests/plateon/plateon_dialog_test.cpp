// Plateon's settings dialog under Wine: the real templates and dialog procedure, driven by
// messages from inside the modal loop, with the seams answered by fakes.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "DialogDriver.h"
#include "EffectWindow.h"
#include "EffectObject.h"
#include "HostImage.h"
#include "HostParameters.h"
#include "HostServices.h"
#include "MissingFonts.h"
#include "PlacementEditor.h"
#include "PlateonEffect.h"
#include "PlateonResources.h"
#include "PreviewPainter.h"

using namespace dialog_test;
using dialog_test::MissingFonts;
using fexhost::MakeHost;
using fexhost::Ref;
using overlay::Language;
using overlay::Placement;
using overlay::PlateonRecord;

namespace overlay {
// Sits in `overlay`, the namespace of `Placement`, so that argument-dependent lookup finds it from
// inside gtest. A failed comparison then prints the four edges instead of the raw bytes of the
// struct.
std::ostream& operator<<(std::ostream& o, const Placement& p) {
    return o << "(" << p.left << ", " << p.top << ", " << p.right << ", " << p.bottom << ")";
}
}  // namespace overlay

namespace {

using PlateonWindow = EffectWindow<plateon::PlateonEffect, PlateonRecord>;

// Builds the record the tests store. The path goes over one unit at a time, which keeps it intact
// because `wchar_t` is 16 bits wide on Windows, the same as `char16_t`.
PlateonRecord Record(const std::wstring& path, Placement placement, int opacity) {
    PlateonRecord r;
    overlay::SetPathText(r.path, std::u16string(path.begin(), path.end()));
    r.placement = placement;
    r.opacity = opacity;
    return r;
}

std::wstring PathOf(const PlateonRecord& r) {
    const std::u16string p = overlay::PathText(r.path);
    return std::wstring(p.begin(), p.end());
}

// Written to the scratch folder on first use and shared by every later caller in the process. At
// 200 x 100 it has the 2:1 shape of the placement {20, 20, 120, 70} that many tests give it, so a
// locked aspect ratio starts out already satisfied.
const std::wstring& RedPicture() {
    static const std::wstring path = WritePicture(ScratchDir() + L"\\red-disc.png", 200, 100, 0xFFE03020);
    return path;
}
// The 4:3 size matters: fitted into a 360 x 240 preview it becomes 320 x 240, the numbers the
// choosing test expects. The colour is far from the red picture's, so one pixel tells which of the
// two is shown.
const std::wstring& BluePicture() {
    static const std::wstring path = WritePicture(ScratchDir() + L"\\blue-disc-640.bmp", 640, 480, 0xFF2060E0);
    return path;
}

// Compares red, green and blue one by one, and the tolerance holds for each channel, not for their
// sum. The top byte is ignored.
bool Near(uint32_t rgb, uint32_t expected, int tolerance) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = (rgb >> shift) & 0xFF, b = (expected >> shift) & 0xFF;
        if (std::abs(a - b) > tolerance) return false;
    }
    return true;
}

// The sample frame's colour under preview point (x, y).
uint32_t SampleAt(overlay::PreviewSize p, int x, int y) {
    // Scales the preview point up to the 720 x 480 sample, where red is fixed at 96, green grows
    // downwards and blue to the right. In a 360 x 240 preview (300, 200) becomes (600, 400),
    // giving green 400 * 255 / 479 = 212 and blue 600 * 255 / 719 = 212, so 0x60D4D4.
    const int sx = x * 720 / p.width, sy = y * 480 / p.height;
    return (96u << 16) | (static_cast<uint32_t>(sy * 255 / 479) << 8) | static_cast<uint32_t>(sx * 255 / 719);
}

const wchar_t kCannotOpen[] = L"Plateon cannot open this type of image.";

}  // namespace

TEST(PlateonDialog, CancelLeavesTheStoredRecordAndOkStoresTheEdits) {
    FakeSeams fakes;
    const PlateonRecord stored = Record(RedPicture(), {20, 20, 120, 70}, 80);
    // The same edits are made in both passes and only the closing button differs. Each pass has a
    // window of its own, so nothing edited in the cancelled one can reach the other.
    for (const bool ok : {false, true}) {
        PlateonWindow w;
        w.Store(stored);
        const std::vector<uint8_t> before = w.StoredBytes();
        ModalScript script([&](HWND d) {
            Scroll(d, IDC_PLATEON_OPACITY, TB_THUMBPOSITION, 30);
            Drag(d, {70, 45}, {100, 65});  // the body, by (30, 20)
            // While the dialog is open the edits live in the effect's own record. Checking them
            // here proves that the cancelled pass really had something to discard; without it,
            // unchanged stored bytes would say little.
            EXPECT_EQ(w.raw->record().placement, (Placement{50, 40, 150, 90}));
            CloseWith(d, ok ? IDOK : IDCANCEL);
        });
        const BOOL result = w.Show();
        // The expectations inside the script count only if the modal loop ran it. A dialog that
        // failed to open would otherwise look just like a cancelled one: a false result and
        // unchanged bytes.
        ASSERT_TRUE(script.ran());
        if (!ok) {
            EXPECT_FALSE(result);
            EXPECT_EQ(w.StoredBytes(), before);
        } else {
            EXPECT_TRUE(result);
            EXPECT_EQ(w.Stored().opacity, 30);
            EXPECT_EQ(w.Stored().placement, (Placement{50, 40, 150, 90}));
            EXPECT_EQ(PathOf(w.Stored()), RedPicture());
        }
    }
}

TEST(PlateonDialog, CloseBoxIsCancel) {
    FakeSeams fakes;
    PlateonWindow w;
    w.Store(Record(RedPicture(), {20, 20, 120, 70}, 80));
    const std::vector<uint8_t> before = w.StoredBytes();
    ModalScript script([&](HWND d) {
        // An edit from 80 to 10, so that a close which stored the record would change the bytes
        // compared below.
        Scroll(d, IDC_PLATEON_OPACITY, TB_THUMBPOSITION, 10);
        CloseWith(d, IDCANCEL + 0);  // marks the script as closing; the close box follows
        SendMessageW(d, WM_CLOSE, 0, 0);
    });
    EXPECT_FALSE(w.Show());
    EXPECT_EQ(w.StoredBytes(), before);
}

TEST(PlateonDialog, EachLanguageHasItsTemplateAndTexts) {
    // One row per language. The template ids are written out as numbers instead of taken from the
    // resource header, so renumbering a template there makes this test fail until the row is
    // changed too.
    struct Case {
        Language language;
        const char* name;
        int templateId, tallTemplateId;
        const wchar_t *cancel, *help, *about, *lock, *tv, *choose, *opacity;
    } cases[] = {
        {Language::English, "en", 101, 102, L"Cancel", L"Help", L"About", L"Lock Aspect Ratio", L"Show TV Safe",
         L"Choose", L"Opacity"},
        {Language::German, "de", 103, 107, L"Abbrechen", L"Hilfe", L"Über", L"Seitenverhältnis beibehalten",
         L"Sichtbaren Bereich (TV) einblenden", L"Auswählen", L"Deckkraft"},
        {Language::Spanish, "es", 104, 106, L"Cancelar", L"ayuda", L"Acerca", L"Bloquear relación de aspecto",
         L"Mostrar área TV", L"Seleccionar", L"Opacidad"},
        {Language::French, "fr", 108, 105, L"Annuler", L"aide", L"À propos", L"Rapport d'aspect proportionnel",
         L"Afficher la zone TV", L"Choisir", L"Opacité"},
    };
    FakeSeams fakes;
    // Has to come before the first click on Help, since the four help paths checked at the end all
    // begin with this folder.
    SetHostFolder(L"C:\\Studio9");
    for (const Case& c : cases) {
        PlateonWindow w(c.language);
        w.Store(Record(RedPicture(), {40, 30, 200, 110}, 75));
        ModalScript script([&](HWND d) {
            // The template: its own width in dialog units, its height too but for what its
            // controls moved to start below the preview, and the language's texts.
            RECT units{0, 0, 253, 228}, choose{201, 168, 241, 178}, client{};
            // Turns dialog units into pixels by the dialog's own font, so the expected sizes
            // follow whichever font the system supplies and no pixel counts need to be written
            // here.
            MapDialogRect(d, &units);
            MapDialogRect(d, &choose);
            GetClientRect(d, &client);
            // How far Choose sits below its place in the template. The client area must be taller
            // by exactly this much: if the template puts Choose at y 270 and it is found at 282,
            // the shift is 12 and the client height must be the template's plus 12.
            const int shift = ControlRect(d, IDC_PLATEON_CHOOSE).top - choose.top;
            EXPECT_GE(shift, 0) << c.name;
            EXPECT_GE(ControlRect(d, IDC_PLATEON_CHOOSE).top, overlay::PreviewRect(w.Preview()).bottom) << c.name;
            EXPECT_EQ(client.right, units.right) << c.name;
            EXPECT_EQ(client.bottom, units.bottom + shift) << c.name;
            for (const std::string& fault : LayoutFaults(d)) ADD_FAILURE() << c.name << ": " << fault;
            // Choose is a button like the others, its caption whole, clear of the Opacity label.
            const RECT chooseRect = ControlRect(d, IDC_PLATEON_CHOOSE), okRect = ControlRect(d, IDOK);
            EXPECT_EQ(chooseRect.bottom - chooseRect.top, okRect.bottom - okRect.top) << c.name;
            RECT around = chooseRect, common{};
            // Grows the button's rectangle by 4 pixels on each side, so the label has to keep at
            // least that distance. A gap of exactly 4 passes, because rectangles that only touch
            // have an empty intersection.
            InflateRect(&around, 4, 4);
            const RECT label = ControlRect(d, IDC_PLATEON_OPACITY_LABEL);
            EXPECT_FALSE(IntersectRect(&common, &around, &label)) << c.name << ": Choose crowds the Opacity label";
            // Looks in the running executable itself, so both templates of the language have to be
            // linked into the test program. Only one of them can be the dialog now open, hence the
            // lookup of both by id.
            EXPECT_NE(FindResourceW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(c.templateId), RT_DIALOG), nullptr);
            EXPECT_NE(FindResourceW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(c.tallTemplateId), RT_DIALOG), nullptr);
            wchar_t caption[32] = {};
            GetWindowTextW(d, caption, 32);
            EXPECT_STREQ(caption, L"Plateon");
            EXPECT_EQ(ControlText(d, IDOK), L"OK");
            EXPECT_EQ(ControlText(d, IDCANCEL), c.cancel);
            EXPECT_EQ(ControlText(d, IDC_PLATEON_HELP), c.help);
            EXPECT_EQ(ControlText(d, IDC_PLATEON_ABOUT), c.about);
            EXPECT_EQ(ControlText(d, IDC_PLATEON_LOCK_ASPECT), c.lock);
            EXPECT_EQ(ControlText(d, IDC_PLATEON_TV_SAFE), c.tv);
            EXPECT_EQ(ControlText(d, IDC_PLATEON_CHOOSE), c.choose);
            EXPECT_EQ(ControlText(d, IDC_PLATEON_OPACITY_LABEL), c.opacity);
            SaveScreenshot(CaptureDialog(d), std::string("plateon-") + c.name);
            // One click per language adds one path, so the order of `cases` is the order of the
            // entries in `helpFiles` checked after the loop.
            Click(d, IDC_PLATEON_HELP);
            CloseWith(d, IDCANCEL);
        });
        w.Show();
    }
    ASSERT_EQ(fakes.helpFiles.size(), 4u);
    EXPECT_EQ(fakes.helpFiles[0], L"C:\\Studio9\\Plugins\\RTFx\\Nodera\\Plateon Help.chm");
    EXPECT_EQ(fakes.helpFiles[1], L"C:\\Studio9\\Plugins\\RTFx\\Nodera\\Plateon Help de.chm");
    EXPECT_EQ(fakes.helpFiles[2], L"C:\\Studio9\\Plugins\\RTFx\\Nodera\\Plateon Help es.chm");
    EXPECT_EQ(fakes.helpFiles[3], L"C:\\Studio9\\Plugins\\RTFx\\Nodera\\Plateon Help fr.chm");
}

TEST(PlateonDialog, HelpWithoutTheHostFolderDoesNothingAndAboutOpensThePage) {
    FakeSeams fakes;
    SetHostFolder(nullptr);
    PlateonWindow w;
    ModalScript script([&](HWND d) {
        Click(d, IDC_PLATEON_HELP);
        Click(d, IDC_PLATEON_ABOUT);
        CloseWith(d, IDCANCEL);
    });
    w.Show();
    EXPECT_TRUE(fakes.helpFiles.empty());
    ASSERT_EQ(fakes.webPages.size(), 1u);
    // Only the eight characters of the scheme are compared, so the page itself can change without
    // touching this test.
    EXPECT_EQ(fakes.webPages[0].compare(0, 8, L"https://"), 0);
}

TEST(PlateonDialog, UserLanguageChoosesByPrimaryLanguage) {
    struct Case {
        LANGID id;
        Language expected;
    } cases[] = {
        {MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), Language::German},
        {MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN_AUSTRIAN), Language::German},
        {MAKELANGID(LANG_SPANISH, SUBLANG_SPANISH_MEXICAN), Language::Spanish},
        {MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH_CANADIAN), Language::French},
        {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_UK), Language::English},
        {MAKELANGID(LANG_ITALIAN, SUBLANG_ITALIAN), Language::English},
    };
    // Regional variants follow their main language, so Austrian German gives German. Italian has
    // no texts of its own and falls back to English.
    for (const auto& c : cases) EXPECT_EQ(overlay::LanguageOf(c.id), c.expected) << c.id;
}

TEST(PlateonDialog, ChoosingPlacesThePictureAndEditingWaitsOneSecond) {
    FakeSeams fakes;
    PlateonWindow w;
    // Declared outside the script because it fills them by reference while the dialog is open, and
    // they are compared only after `Show` has returned.
    Placement chosen, afterEarlyDrag, afterLateDrag;
    ModalScript script([&](HWND d) {
        // Nothing has been stored in this window, so there is no picture yet, and the controls
        // that act on one must stay disabled until Choose succeeds.
        EXPECT_FALSE(Enabled(d, IDC_PLATEON_OPACITY));
        EXPECT_FALSE(Enabled(d, IDC_PLATEON_OPACITY_LABEL));
        EXPECT_FALSE(Enabled(d, IDC_PLATEON_LOCK_ASPECT));
        // The fake file chooser answers from this list, so it has to be filled before the click.
        fakes.filesToChoose = {BluePicture()};
        Click(d, IDC_PLATEON_CHOOSE);
        EXPECT_TRUE(Enabled(d, IDC_PLATEON_OPACITY));
        EXPECT_TRUE(Enabled(d, IDC_PLATEON_OPACITY_LABEL));
        EXPECT_TRUE(Enabled(d, IDC_PLATEON_LOCK_ASPECT));
        chosen = w.raw->record().placement;
        // The same drag is made twice, right after choosing and again after the wait, so that
        // elapsed time is the only difference between the one that is ignored and the one that
        // moves the picture.
        Drag(d, {100, 100}, {150, 120});
        afterEarlyDrag = w.raw->record().placement;
        Pump(1200);
        Drag(d, {100, 100}, {150, 120});
        afterLateDrag = w.raw->record().placement;
        SaveScreenshot(CaptureDialog(d), "plateon-chosen");
        CloseWith(d, IDOK);
    });
    EXPECT_TRUE(w.Show());
    ASSERT_EQ(fakes.filters.size(), 1u);
    EXPECT_EQ(fakes.filters[0],
              L"Image Files|*.png;*.bmp;*.gif;*.jpg;*.jpeg;*.tif;*.tiff;*.tga;*.wmf|PNG Files|*.png|BMP Files|*.bmp|"
              L"GIF Files|*.gif|JPG Files|*.jpg;*.jpeg|TIF Files|*.tif;*.tiff|TGA Files|*.tga|WMF Files|*.wmf|");
    EXPECT_EQ(chosen, overlay::InitialPlacement(640, 480, w.Preview()));
    // The literal numbers hold for a 360 x 240 preview only: 640 x 480 is scaled by the smaller of
    // 360/640 and 240/480, which is 0.5, giving 320 x 240. For other preview sizes the comparison
    // with `InitialPlacement` stands alone.
    if (w.Preview().width == 360 && w.Preview().height == 240) {
        EXPECT_EQ(chosen, (Placement{0, 0, 320, 240}));
    }
    EXPECT_EQ(afterEarlyDrag, chosen);  // within the first second nothing moves
    EXPECT_NE(afterLateDrag, chosen);
    EXPECT_EQ(afterLateDrag.right - afterLateDrag.left, chosen.right - chosen.left);
    EXPECT_EQ(w.Stored().placement, afterLateDrag);
    EXPECT_EQ(PathOf(w.Stored()), BluePicture());
}

TEST(PlateonDialog, PicturesThatCannotBeUsedAreRefusedAndTheRecordStays) {
    // 255 characters fit the record with its terminator; 256 would have to be cut, and a cut
    // path names another file.
    const std::wstring dir = ScratchDir();
    // Pads the file name until the whole path has `length` characters, taking off the folder, one
    // backslash and the four of ".bmp". With a folder of 30 characters, 255 leaves 220 letters.
    // The folder must be shorter than `length` - 5, or the unsigned subtraction wraps.
    auto pathOfLength = [&](size_t length) {
        const size_t name = length - dir.size() - 1 - 4;
        return WritePicture(dir + L"\\" + std::wstring(name, L'p') + L".bmp", 64, 48, 0xFF30C030);
    };
    const std::wstring fits = pathOfLength(255), tooLong = pathOfLength(256);
    // The long file must really exist, so that its refusal comes from the length of the path and
    // not from a file that was never written. At 256 characters it is still under the 260 of
    // MAX_PATH.
    ASSERT_EQ(GetFileAttributesW(tooLong.c_str()) != INVALID_FILE_ATTRIBUTES, true);
    const std::wstring notAPicture = TestPath(std::string(FIXTURES) + "/not-a-picture.png");

    const PlateonRecord stored = Record(RedPicture(), {20, 20, 120, 70}, 80);
    for (const std::wstring& bad : {notAPicture, tooLong}) {
        // Fresh fakes for each picture, so the message count below belongs to this window alone.
        FakeSeams fakes;
        PlateonWindow w;
        w.Store(stored);
        ModalScript script([&](HWND d) {
            fakes.filesToChoose = {bad};
            Click(d, IDC_PLATEON_CHOOSE);
            // Closes with OK on purpose: that stores the working record, so a refused path or a
            // new placement that had slipped into it would show up in the checks below.
            CloseWith(d, IDOK);
        });
        EXPECT_TRUE(w.Show());
        ASSERT_EQ(fakes.messages.size(), 1u) << bad.size();
        EXPECT_EQ(fakes.messages[0].text, kCannotOpen);
        EXPECT_EQ(fakes.messages[0].caption, L"Error");
        EXPECT_EQ(fakes.messages[0].type, static_cast<UINT>(MB_OK));
        EXPECT_EQ(PathOf(w.Stored()), RedPicture());
        EXPECT_EQ(w.Stored().placement, stored.placement);
    }
    FakeSeams fakes;
    PlateonWindow w;
    ModalScript script([&](HWND d) {
        fakes.filesToChoose = {fits};
        Click(d, IDC_PLATEON_CHOOSE);
        CloseWith(d, IDOK);
    });
    EXPECT_TRUE(w.Show());
    EXPECT_TRUE(fakes.messages.empty());
    EXPECT_EQ(PathOf(w.Stored()), fits);
}

TEST(PlateonDialog, TheValueFollowsTheThumbForEveryCodeButAPage) {
    // Keys and thumb moves on the real track bar: lines, both ends, drags; a page (a click
    // beside the thumb) puts the thumb back and keeps the value.
    FakeSeams fakes;
    PlateonWindow w;
    w.Store(Record(RedPicture(), {20, 20, 120, 70}, 50));
    // The steps run in order on one slider, each starting from the value the last one left.
    // `position` matters for the two thumb codes only. Values are held to 0..100: a line down at
    // 100 stays at 100, a line up at 0 stays at 0, and a thumb at 150 gives 100.
    struct Step {
        int code, position, value;
    } steps[] = {
        {TB_PAGEUP, 0, 50},        {TB_PAGEDOWN, 0, 50},     {TB_LINEUP, 0, 49},
        {TB_LINEDOWN, 0, 50},      {TB_LINEDOWN, 0, 51},     {TB_THUMBTRACK, 100, 100},
        {TB_LINEDOWN, 0, 100},     {TB_THUMBPOSITION, 0, 0}, {TB_LINEUP, 0, 0},
        {TB_THUMBTRACK, 7, 7},     {TB_ENDTRACK, 0, 7},      {TB_BOTTOM, 0, 100},
        {TB_THUMBTRACK, 150, 100}, {TB_TOP, 0, 0},           {TB_THUMBTRACK, 40, 40},
        {TB_BOTTOM, 0, 100},
    };
    ModalScript script([&](HWND d) {
        EXPECT_EQ(SliderPosition(d, IDC_PLATEON_OPACITY), 50);
        for (const Step& s : steps) {
            // After each step both the record and the thumb are checked, so the value that would
            // be stored and the one the user sees cannot drift apart.
            Scroll(d, IDC_PLATEON_OPACITY, s.code, s.position);
            EXPECT_EQ(w.raw->record().opacity, s.value) << s.code;
            EXPECT_EQ(SliderPosition(d, IDC_PLATEON_OPACITY), s.value) << s.code;
        }
        CloseWith(d, IDOK);
    });
    EXPECT_TRUE(w.Show());
    EXPECT_EQ(w.Stored().opacity, 100);  // End's, from 40
}

TEST(PlateonDialog, LockAspectRatioDecidesWhetherSideHandlesResize) {
    FakeSeams fakes;
    for (const bool unlock : {false, true}) {
        PlateonWindow w;
        w.Store(Record(RedPicture(), {20, 20, 120, 70}, 80));
        ModalScript script([&](HWND d) {
            EXPECT_TRUE(Checked(d, IDC_PLATEON_LOCK_ASPECT));  // on by default
            if (unlock) Click(d, IDC_PLATEON_LOCK_ASPECT);
            // The right edge is at x 120 and its middle at y (20 + 70) / 2 = 45, so the press
            // lands on the side handle. Moving 40 to the right takes the edge to 160 when
            // unlocked; with the lock on, the placement stays as it was.
            Drag(d, {118, 45}, {158, 45});  // the right side handle
            CloseWith(d, IDOK);
        });
        w.Show();
        const Placement expected = unlock ? Placement{20, 20, 160, 70} : Placement{20, 20, 120, 70};
        EXPECT_EQ(w.Stored().placement, expected);
    }
}

TEST(PlateonDialog, ADragEndsWhereItsLastMoveLeftItWhereverTheButtonComesUp) {
    // The body and a corner handle, each let go below the preview, beyond the window's two
    // corners, or losing the mouse to another window before the button comes up.
    enum class End { BelowPreview, AboveLeftOfWindow, BelowRightOfWindow, CaptureTaken };
    // Each move keeps a valid drag under the locked ratio: the body shifts by (30, 20), and the
    // corner by (30, 15), which preserves the 2:1 shape of the 100 x 50 placement.
    struct Grab {
        const char* what;
        POINT from, to;
    } grabs[] = {
        {"body", {70, 45}, {100, 65}},
        {"bottom-right handle", {118, 68}, {148, 83}},
    };
    FakeSeams fakes;
    for (const Grab& g : grabs)
        for (const End end : {End::BelowPreview, End::AboveLeftOfWindow, End::BelowRightOfWindow, End::CaptureTaken}) {
            const Placement start{20, 20, 120, 70};
            PlateonWindow w;
            w.Store(Record(RedPicture(), start, 80));
            ModalScript script([&](HWND d) {
                const int what = static_cast<int>(end);
                RECT client{};
                GetClientRect(d, &client);
                const overlay::PreviewSize p = w.Preview();
                // The mouse messages are sent one by one here because the button has to come up
                // somewhere other than at the last move.
                PostMouse(d, WM_LBUTTONDOWN, g.from, MK_LBUTTON);
                // With a real mouse, it is the capture that brings a release outside the window
                // back to the dialog. These posted messages reach the dialog regardless, so the
                // capture needs a check of its own.
                EXPECT_EQ(GetCapture(), d) << g.what << what;
                PostMouse(d, WM_MOUSEMOVE, {(g.from.x + g.to.x) / 2, (g.from.y + g.to.y) / 2}, MK_LBUTTON);
                PostMouse(d, WM_MOUSEMOVE, g.to, MK_LBUTTON);
                // Taken after the last move and before the release, so the later comparison fails
                // if the point of the release were treated as one more move.
                const Placement last = w.raw->record().placement;
                EXPECT_NE(last, start) << g.what;
                switch (end) {  // preview points; the client area is 10 pixels further
                    case End::BelowPreview: PostMouse(d, WM_LBUTTONUP, {g.to.x, p.height + 30}, 0); break;
                    case End::AboveLeftOfWindow: PostMouse(d, WM_LBUTTONUP, {-60, -60}, 0); break;
                    case End::BelowRightOfWindow:
                        PostMouse(d, WM_LBUTTONUP, {client.right + 40, client.bottom + 40}, 0);
                        break;
                    case End::CaptureTaken:
                        // Giving the capture to the OK button takes it from the dialog, which
                        // Windows reports with WM_CAPTURECHANGED, and no button-up follows. The
                        // release on the next line then frees it from the OK button, so that no
                        // window holds the mouse at the check below.
                        SetCapture(GetDlgItem(d, IDOK));
                        ReleaseCapture();
                        break;
                }
                EXPECT_EQ(w.raw->record().placement, last) << g.what << what;
                EXPECT_EQ(GetCapture(), nullptr) << g.what << what;
                // The drag is over: the mouse going on, with or without a button held (one
                // pressed over another window), moves nothing.
                PostMouse(d, WM_MOUSEMOVE, {300, 200}, 0);
                PostMouse(d, WM_MOUSEMOVE, {250, 180}, MK_LBUTTON);
                EXPECT_EQ(w.raw->record().placement, last) << g.what << what;
                CloseWith(d, IDOK);
            });
            EXPECT_TRUE(w.Show());
        }
}

TEST(PlateonDialog, PreviewShowsSampleOverlayFrameAndTvSafeBands) {
    FakeSeams fakes;
    const Placement at{20, 20, 120, 70};
    // The failure text shows whatever fonts the system lacks: this prefix as it is, a stock
    // Wine prefix (no generic sans-serif family, no Arial), none of the named faces.
    struct Fonts {
        const char* name;
        bool generic;
        std::vector<std::wstring> missing;
    } fonts[] = {
        {"plateon-no-sample", false, {}},
        {"plateon-no-sample-stock-fonts", true, {L"Arial"}},
        {"plateon-no-sample-gui-font", true, MissingFonts::AllFaces()},
    };
    for (const Fonts& f : fonts) {
        // Declared before the window and alive for the whole pass, so the fonts are already
        // lacking when the dialog is created and painted.
        MissingFonts missing(f.generic, f.missing);
        PlateonWindow w(Language::English, false);
        w.Store(Record(RedPicture(), at, 100));
        ModalScript script([&](HWND d) {
            const Capture c = CaptureDialog(d);
            SaveScreenshot(c, f.name);
            const overlay::PreviewSize p = w.Preview();
            EXPECT_EQ(c.ClientPixel(10 + p.width - 5, 10 + 5), 0xFFC864u);  // the failure background
            EXPECT_EQ(c.ClientPixel(9, 9), 0u);                             // the black border
            // The failure text, in black across the middle of the preview, and nowhere else
            // in the band outside the overlay.
            int ink = 0, left = p.width, right = 0;
            // For a preview 240 high these are rows 114 to 129, well below the overlay's bottom
            // edge at 70, so its cross and handles cannot be counted as text. The tolerance of 96
            // lets in the softened edges of the letters.
            for (int y = p.height / 2 - 6; y < p.height / 2 + 10; ++y)
                for (int x = 0; x < p.width; ++x)
                    if (Near(c.ClientPixel(10 + x, 10 + y), 0u, 96)) {
                        ++ink;
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
            // Needed before the centring check: with no ink at all, `left` and `right` keep their
            // starting values, whose middle is the middle of the preview, and the next line would
            // pass.
            EXPECT_GT(ink, 100) << f.name;
            EXPECT_LT(std::abs((left + right) / 2 - p.width / 2), 6) << f.name << ": centred";
            CloseWith(d, IDCANCEL);
        });
        w.Show();
        // The sample frame is asked for once per opening, even when none is given; repainting must
        // not ask again.
        EXPECT_EQ(w.callback->sampleCalls.size(), 1u);
    }
    for (const int opacity : {100, 0}) {
        PlateonWindow w;
        w.Store(Record(RedPicture(), at, opacity));
        ModalScript script([&](HWND d) {
            const overlay::PreviewSize p = w.Preview();
            const Capture plain = CaptureDialog(d);
            // The overlay's top-left handle square is one pixel inside its corner.
            EXPECT_EQ(plain.ClientPixel(10 + at.left + 3, 10 + at.top + 3), 0xFF0000u);
            EXPECT_EQ(plain.ClientPixel(10 + at.right - 3, 10 + at.bottom - 3), 0xFF0000u);
            // The disc of the picture, beside the centre cross; at opacity 0 the sample shows.
            const int x = (at.left + at.right) / 2 + 12, y = (at.top + at.bottom) / 2;
            if (opacity == 100)
                EXPECT_TRUE(Near(plain.ClientPixel(10 + x, 10 + y), 0xE03020u, 3));
            else
                EXPECT_TRUE(Near(plain.ClientPixel(10 + x, 10 + y), SampleAt(p, x, y), 6));
            // This point lies outside the overlay, so the sample must show through unchanged in
            // both passes, whatever the opacity.
            EXPECT_TRUE(Near(plain.ClientPixel(10 + 300, 10 + 200), SampleAt(p, 300, 200), 6));
            if (opacity == 0) {
                CloseWith(d, IDCANCEL);
                return;
            }
            Click(d, IDC_PLATEON_TV_SAFE);
            const Capture safe = CaptureDialog(d);
            SaveScreenshot(safe, "plateon-tv-safe");
            // The bands are half-transparent grey over the whole preview bitmap's edges.
            for (const POINT q :
                 {POINT{10 + 5, 10 + 150}, POINT{10 + 200, 10 + p.height - 8}, POINT{10 + p.width - 8, 10 + 100}}) {
                const uint32_t under = plain.ClientPixel(q.x, q.y);
                uint32_t expected = 0;
                for (int shift = 0; shift < 24; shift += 8) {
                    // Weight of the grey 0x7F over what was there before. A channel of 212 becomes
                    // 212 * 0.502 + 127 * 0.498 = 169; the tolerance of 2 below absorbs
                    // differences in rounding.
                    const double k = 127 / 255.0;
                    expected |= static_cast<uint32_t>(((under >> shift) & 0xFF) * (1 - k) + 0x7F * k) << shift;
                }
                EXPECT_TRUE(Near(safe.ClientPixel(q.x, q.y), expected, 2)) << q.x << "," << q.y;
            }
            // Away from the edges the bands must leave the picture alone, so this comparison is
            // exact.
            EXPECT_EQ(safe.ClientPixel(10 + 300, 10 + 200), plain.ClientPixel(10 + 300, 10 + 200));
            CloseWith(d, IDCANCEL);
        });
        w.Show();
    }
}

TEST(PlateonDialog, ReopeningAfterCancelShowsTheStoredPicture) {
    FakeSeams fakes;
    PlateonWindow w;
    const Placement at{20, 20, 120, 70};
    w.Store(Record(RedPicture(), at, 100));
    ModalScript first([&](HWND d) {
        fakes.filesToChoose = {BluePicture()};
        Click(d, IDC_PLATEON_CHOOSE);
        CloseWith(d, IDCANCEL);
    });
    EXPECT_FALSE(w.Show());
    // Starts as black, which is far from the expected red, so the last check also fails if the
    // second script never runs.
    uint32_t disc = 0;
    ModalScript second([&](HWND d) {
        EXPECT_EQ(w.raw->record().placement, at);
        // The centre of the placement is (70, 45); 12 to the right clears the centre cross and
        // still hits the disc. The blue picture chosen before the cancel would show here if it had
        // been kept.
        disc = CaptureDialog(d).ClientPixel(10 + 82, 10 + 45);
        CloseWith(d, IDCANCEL);
    });
    EXPECT_FALSE(w.Show());
    EXPECT_TRUE(Near(disc, 0xE03020u, 3)) << std::hex << disc;
}

namespace {

// Runs fexhost with `arguments`, calling `drive` with its settings window once it shows;
// gives what it printed and its exit code.
struct ProcessRun {
    std::string output;
    // Stays 0 when the pipe or the process could not be made. The output is empty then, so callers
    // have to compare that as well as the exit code.
    DWORD exitCode = 0;
};
ProcessRun RunFexhostUi(const std::wstring& arguments, const std::function<void(HWND)>& drive) {
    ProcessRun run;
    // Makes both ends of the pipe inheritable, as the child needs the write end. The read end is
    // taken back out just below, so the child does not hold a copy of it.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return run;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = writeEnd;
    si.hStdError = writeEnd;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION pi{};
    // The quotes keep a path with spaces in one piece. `CreateProcessW` may write into its command
    // line, so it is given the string's own buffer and not a constant.
    std::wstring command = L"\"" + TestPath(FEXHOST) + L"\" " + arguments;
    const BOOL started = CreateProcessW(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
    // The child has its own copy by now. The pipe reports its end only when the last write handle
    // is closed, so keeping this one open would leave the read loop below waiting forever.
    CloseHandle(writeEnd);
    if (!started) {
        CloseHandle(readEnd);
        return run;
    }
    HWND window = nullptr;
    // Waits up to 400 * 50 ms = 20 seconds for the dialog to show. The class and caption could
    // also match a Plateon dialog of another process, so the owner's process id has to agree too.
    for (int i = 0; i < 400 && !window; ++i) {
        HWND w = FindWindowW(L"#32770", L"Plateon");
        DWORD owner = 0;
        if (w) GetWindowThreadProcessId(w, &owner);
        if (w && owner == pi.dwProcessId && IsWindowVisible(w))
            window = w;
        else
            Sleep(50);
    }
    // Only records the failure and goes on, because the child must still be ended and the handles
    // closed. When no window came up the child is terminated with code 9, which also ends the read
    // loop.
    EXPECT_NE(window, nullptr);
    if (window)
        drive(window);
    else
        TerminateProcess(pi.hProcess, 9);
    // Reading comes before waiting for the exit: a child that had filled the pipe would block in
    // its write and never finish.
    char buffer[512];
    DWORD got = 0;
    while (ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0) run.output.append(buffer, got);
    // If the child is still running after 20 seconds, the exit code read next is STILL_ACTIVE
    // (259), so a caller expecting 0 fails.
    WaitForSingleObject(pi.hProcess, 20000);
    GetExitCodeProcess(pi.hProcess, &run.exitCode);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    CloseHandle(readEnd);
    return run;
}

// Gives an empty vector when the file cannot be opened, and otherwise just the bytes that were
// really read. Callers should check the size before comparing contents.
std::vector<uint8_t> FileBytes(const std::wstring& path) {
    std::vector<uint8_t> bytes;
    HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return bytes;
    bytes.resize(GetFileSize(f, nullptr));
    DWORD got = 0;
    if (!bytes.empty()) ReadFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
    CloseHandle(f);
    bytes.resize(got);
    return bytes;
}

void WriteBytes(const std::wstring& path, const void* data, size_t size) {
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD put = 0;
    WriteFile(f, data, static_cast<DWORD>(size), &put, nullptr);
    CloseHandle(f);
}

}  // namespace

TEST(FexhostUi, OkWritesTheRecordBackAndCancelLeavesIt) {
    const PlateonRecord stored = Record(RedPicture(), {20, 20, 120, 70}, 80);
    const std::wstring file = ScratchDir() + L"\\ui.rec";
    for (const bool ok : {false, true}) {
        // The record file is simply the struct's bytes in memory. It is written anew in each pass,
        // so the result of one cannot hide a fault in the next.
        WriteBytes(file, &stored, sizeof stored);
        const ProcessRun run =
            RunFexhostUi(L"ui \"" + TestPath(PLATEON_MODULE) + L"\" --record \"" + file + L"\"", [&](HWND d) {
                // The track bar in another process: its thumb moves, then it tells the dialog.
                HWND bar = GetDlgItem(d, IDC_PLATEON_OPACITY);
                // Both messages carry only numbers and a window handle, which are valid in any
                // process; no pointer has to cross over. Setting the thumb does not notify the
                // parent, so the dialog is told by the WM_HSCROLL that follows.
                SendMessageW(bar, TBM_SETPOS, TRUE, 33);
                SendMessageW(d, WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 33), reinterpret_cast<LPARAM>(bar));
                // Posted and not sent, so the call returns at once and does not wait while the
                // dialog closes.
                PostMessageW(d, WM_COMMAND, ok ? IDOK : IDCANCEL, 0);
            });
        EXPECT_EQ(run.exitCode, 0u) << run.output;
        std::string output = run.output;
        // Drops carriage returns, so the comparison holds whether lines end in "\r\n" or "\n".
        output.erase(std::remove(output.begin(), output.end(), '\r'), output.end());
        EXPECT_EQ(output, ok ? "result: ok\n" : "result: cancel\n");
        PlateonRecord expected = stored;
        if (ok) expected.opacity = 33;
        const std::vector<uint8_t> bytes = FileBytes(file);
        ASSERT_EQ(bytes.size(), sizeof expected);
        // Compares the whole record, so besides the new opacity of 33 nothing else, neither path
        // nor placement, may have changed on the way through the other process.
        EXPECT_EQ(std::memcmp(bytes.data(), &expected, sizeof expected), 0);
    }
}

TEST(PlateonDialog, EveryTemplateGivesItsTextsRoomAndKeepsItsControlsApart) {
    // Both heights in all four languages, each text measured in its control's font.
    for (const int id : {IDD_PLATEON_EN, IDD_PLATEON_DE, IDD_PLATEON_ES, IDD_PLATEON_FR, IDD_PLATEON_576_EN,
                         IDD_PLATEON_576_DE, IDD_PLATEON_576_ES, IDD_PLATEON_576_FR})
        for (const std::string& fault : LayoutFaults(id)) ADD_FAILURE() << fault;
}
