// Option forms and the colour chooser, driven by posted mouse and key messages; their
// loops read the queue themselves, so every message is posted before they start (or, for
// the edit box, once it exists).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CrossPlatform.h"
#include "EditorTestSupport.h"
#include "Utilities.h"

using namespace editor_test;

namespace {

// Feeds option forms and the colour chooser with posted input, lets their loops run to the end,
// then compares the result code, the edited strings or colour and, in some cases, pixels of the
// window. Form holds the lines that RunForm reads and edits in place, while OptionForms and
// ColourChooser own the window and turn rows and sliders into click points. Input for an edit box
// is posted by a hook as the box is created, following gSteps. A script has to end with something
// that closes the loop, since a loop with an empty queue would wait.
constexpr int kFormX = 20, kFormY = 10;

// Rows of a form in the fixed-size arrays that RunForm takes. Values are changed in place, so a
// second run of the same Form starts from what the first one left.
struct Form {
    std::vector<std::string> labelTexts;
    std::vector<std::string> valueTexts;
    FormLine labels[16] = {}, values[16] = {};
    int n = 0;
    // Both lists are copied by index without a check: v needs an entry for each label, and 16 rows
    // are the most that fit. Text longer than a line is cut by snprintf, which still ends it with
    // a NUL.
    Form(std::vector<std::string> l, std::vector<std::string> v) : labelTexts(l), valueTexts(v) {
        n = int(l.size());
        for (size_t i = 0; i < l.size(); ++i) {
            std::snprintf(labels[i], kFormLineSize, "%s", l[i].c_str());
            std::snprintf(values[i], kFormLineSize, "%s", v[i].c_str());
        }
    }
    int count() const { return n; }
    std::string Value(int k) const { return values[k]; }
};

// Clicks and layouts share one coordinate system, the client area of owner, with the form's corner
// at kFormX, kFormY.
class OptionForms : public ::testing::Test {
protected:
    PlatformSession session;
    TestWindow owner{520, 420};

    // The form's layout as RunForm measures it (first font).
    FormLayout LayoutOf(const Form& form) {
        FormLayout l;
        l.x = kFormX;
        l.y = kFormY;
        l.count = form.count();
        // TextWidth measures with the font selected on the current surface, so both are set up
        // first and undone in reverse order.
        TakeWindowSurface(owner.Handle());
        SelectFont(kFont8);
        // The raw lines are measured, so a prefix such as "@C" adds to the width.
        for (int k = 0; k < form.n; ++k) l.widest = std::max(l.widest, TextWidth(form.labels[k]));
        SelectFont(kNoFont);
        ReleaseWindowSurface(owner.Handle());
        return l;
    }
    // A negative count asks RunForm for the Apply button: three rows go in as 3 without it and as
    // -3 with it. The result is 1 for OK, 2 for Apply and 0 for a form that was cancelled.
    int Run(Form& form, bool apply = false) {
        return RunForm(owner.Handle(), kFormX, kFormY, apply ? -form.count() : form.count(), form.labels, form.values,
                       "Options");
    }
    void Click(int x, int y) { PostClick(owner.Handle(), x, y); }
    // A point on the value side of row k.
    POINT Row(const FormLayout& l, int k) { return {l.ValueBox(k).left + 4, l.ValueBox(k).top + 8}; }
};

// Rows 0 and 1 are text fields and row 2 is a check box, so Tab has exactly two rows to move
// between.
Form Buttons() { return Form({"Horizontal Position", "Vertical Position", "@CNo Curves"}, {"10", "20", ""}); }

// With Apply, both button rows are split at x + 80: a click left of it answers 2 and one right of
// it answers by its row. That is why the other cases click at x + 81, the first column that is
// clearly past the split.
TEST_F(OptionForms, ButtonRowsAnswerByRowAndApplyAtTheLeft) {
    Form form = Buttons();
    const FormLayout l = LayoutOf(form);
    const int okY = l.OkButton().top + 8, cancelY = l.CancelButton().top + 8;
    struct Case {
        bool apply;
        int x, y, result;
    } cases[] = {
        {true, kFormX + 10, okY, 2},      // the left end of the OK row with Apply
        {true, kFormX + 30, cancelY, 2},  // the Apply frame
        {false, kFormX + 81, okY, 1},     // beside the drawn OK frame
        {true, kFormX + 81, okY, 1},           {false, kFormX + 81, cancelY, 0},
        {false, kFormX + 81, cancelY + 20, 0},  // below the Cancel row, still in the form
        {false, l.Form().right + 5, okY, 0},    // outside the form
    };
    // One Form serves all the cases because none of these clicks changes a value.
    for (const Case& c : cases) {
        Click(c.x, c.y);
        EXPECT_EQ(Run(form, c.apply), c.result) << c.x << "," << c.y << " apply " << c.apply;
    }
}

TEST_F(OptionForms, EscapeEnterAndClicksElsewhereEndTheForm) {
    Form form = Buttons();
    PostKey(owner.Handle(), VK_ESCAPE);
    EXPECT_EQ(Run(form), 0);
    PostKey(owner.Handle(), VK_RETURN);
    EXPECT_EQ(Run(form), 1);
    // A click in a second window of the same thread reaches the form's loop too, and has to end
    // the form as a cancel.
    TestWindow other(50, 50);
    Click(kFormX + 81, LayoutOf(form).OkButton().top + 8);  // would be OK: but first...
    Pump();                                                 // ...drop it, and click the other window instead
    PostClick(other.Handle(), 5, 5);
    EXPECT_EQ(Run(form), 0);
}

// A selected item holds "1" and an unselected one an empty string. Rows 0 and 1 form one radio
// group, so choosing one clears the other, while the check box in row 2 flips with each click:
// three clicks from "" leave "1".
TEST_F(OptionForms, RadioAndCheckBoxesToggle) {
    Form form({"@RColor Mode|Normal / Border", "@RTint", "@CNo Curves"}, {"1", "", ""});
    const FormLayout l = LayoutOf(form);
    auto click = [&](int k) { Click(Row(l, k).x, Row(l, k).y); };
    click(0);  // already selected: stays selected
    click(2);
    click(2);  // twice: restored
    click(2);
    PostKey(owner.Handle(), VK_RETURN);
    EXPECT_EQ(Run(form), 1);
    EXPECT_EQ(form.Value(0), "1");
    EXPECT_EQ(form.Value(1), "");
    EXPECT_EQ(form.Value(2), "1");
    // The second run starts from "1", "", "1": the radio click moves the mark from row 0 to row 1,
    // and one click on the check box clears it.
    click(1);
    click(2);
    PostKey(owner.Handle(), VK_RETURN);
    EXPECT_EQ(Run(form), 1);
    EXPECT_EQ(form.Value(0), "");
    EXPECT_EQ(form.Value(1), "1");
    EXPECT_EQ(form.Value(2), "");
    // A click on the labels changes nothing.
    Click(l.LabelRight() + 12, Row(l, 1).y - 20);
    PostKey(owner.Handle(), VK_RETURN);
    EXPECT_EQ(Run(form), 1);
    // The click was level with row 0, one 20-pixel row above row 1. Row 0 was unselected, so a hit
    // would have put "1" here.
    EXPECT_EQ(form.Value(0), "");
}

// Keys typed into each edit box once it exists (the box holds the keyboard focus, so on a
// display the keys go to it), then what follows: one step per edit box opened.
struct EditStep {
    // Characters sent before the key; an empty string leaves the text of the box as it was.
    const char* typed;
    WPARAM key;   // 0: none
    bool shift;   // Shift held with the key
    POINT click;  // {0, 0}: none
};
// Hook procedures get no user pointer, so the script and its results are kept in globals that a
// test sets before it runs the form.
HWND gOwner = nullptr;
std::vector<EditStep> gSteps;
size_t gStep = 0;
std::vector<int> gEditRows;  // the row each edit box opened at
int gFormTop = 0;
// Runs while a window is being created. At HCBT_CREATEWND the handle is already valid, so messages
// posted to it wait in the queue until the form's loop reads them. Each edit box takes the next
// step; a box opened after the last step is neither answered nor recorded.
LRESULT CALLBACK OnEditCreated(int code, WPARAM wparam, LPARAM lparam) {
    if (code == HCBT_CREATEWND) {
        auto* create = reinterpret_cast<CBT_CREATEWNDA*>(lparam);
        // The class may be an atom instead of a string pointer, and comparing an atom as text
        // would read from a bad address, so that is ruled out first.
        if (create->lpcs->lpszClass && !IS_INTRESOURCE(create->lpcs->lpszClass) &&
            _stricmp(create->lpcs->lpszClass, "EDIT") == 0 && gStep < gSteps.size()) {
            HWND edit = reinterpret_cast<HWND>(wparam);
            // Rows start 36 pixels below the form's top and are 20 high. With the form at y 10, a
            // box at y 66 gives (66 - 10 - 36) / 20 = 1, and the division absorbs an offset of a
            // few pixels within the row.
            gEditRows.push_back((create->lpcs->y - gFormTop - 36) / 20);
            const EditStep& step = gSteps[gStep++];
            for (const char* c = step.typed; *c; ++c) PostMessageA(edit, WM_CHAR, WPARAM(*c), 1);
            if (step.key) {
                // The markers go through the same queue as the key, so Shift is down exactly when
                // the loop reads the key and up again afterwards.
                if (step.shift) PostMessageA(gOwner, WM_APP + 1, 0, 0);  // presses Shift (below)
                PostKey(edit, step.key);
                if (step.shift) PostMessageA(gOwner, WM_APP + 2, 0, 0);
            }
            // Sent to the owner and not to the edit box, since the buttons of the form are drawn
            // in the owner's client area.
            if (step.click.x) PostClick(gOwner, step.click.x, step.click.y);
        }
    }
    // Passing the result on matters here: a nonzero return from HCBT_CREATEWND would stop the
    // window from being created.
    return CallNextHookEx(nullptr, code, wparam, lparam);
}
// Shift as the keyboard state says, around the posted Tab; and a watchdog: a form still open
// when its timer fires is ended by a click outside it, so a key it missed fails the case.
constexpr UINT_PTR kWatchdog = 77;
// A point right of the form, set by the test from the layout before the watchdog is started.
POINT gOutside = {};
// Sees each message as the loop takes it from the queue, before it is dispatched, so a change of
// key state made here holds for the messages after it.
LRESULT CALLBACK OnMarkers(int code, WPARAM wparam, LPARAM lparam) {
    auto* msg = reinterpret_cast<MSG*>(lparam);
    if (code == HC_ACTION && (msg->message == WM_APP + 1 || msg->message == WM_APP + 2)) {
        // The whole table is read and written back, so that only the entry for Shift changes.
        BYTE keys[256];
        GetKeyboardState(keys);
        // The high bit of an entry means that the key is down.
        keys[VK_SHIFT] = msg->message == WM_APP + 1 ? 0x80 : 0;
        SetKeyboardState(keys);
    }
    if (code == HC_ACTION && msg->message == WM_TIMER && msg->wParam == kWatchdog) {
        // The timer would otherwise repeat and post further clicks, which could reach the next
        // form.
        KillTimer(gOwner, kWatchdog);
        PostClick(gOwner, gOutside.x, gOutside.y);
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

// Each case clicks a text row, which opens an edit box, and the hook then plays that case's steps.
// Typed text replaces the old value, while an empty step keeps it. After Escape the typed "42" is
// still in the values, so only the result 0 tells a caller to disregard them.
TEST_F(OptionForms, EditBoxKeepsItsTextAndPassesOnEnterEscapeAndTab) {
    gOwner = owner.Handle();
    gFormTop = kFormY;
    // Both hooks are limited to this thread, which is the one that runs the form and creates the
    // edit box.
    HHOOK hook = SetWindowsHookExA(WH_CBT, OnEditCreated, nullptr, GetCurrentThreadId());
    HHOOK markers = SetWindowsHookExA(WH_GETMESSAGE, OnMarkers, nullptr, GetCurrentThreadId());
    const FormLayout l = LayoutOf(Buttons());
    gOutside = {l.Form().right + 5, l.OkButton().top + 8};
    const POINT ok = {kFormX + 81, l.OkButton().top + 8}, cancel = {kFormX + 81, l.CancelButton().top + 8};
    struct Case {
        const char* what;
        int clickedRow;
        std::vector<EditStep> steps;
        int result;
        const char* value0;
        const char* value1;
        std::vector<int> editRows;
    } cases[] = {
        {"the next click commits the typed text", 1, {{"42", 0, false, ok}}, 1, "10", "42", {1}},
        {"Enter in the edit box commits and accepts", 0, {{"42", VK_RETURN, false, {}}}, 1, "42", "20", {0}},
        {"Escape in the edit box cancels", 0, {{"42", VK_ESCAPE, false, {}}}, 0, "42", "20", {0}},
        {"Tab moves to the next text field, keeping the text",
         0,
         {{"42", VK_TAB, false, {}}, {"7", VK_RETURN, false, {}}},
         1,
         "42",
         "7",
         {0, 1}},
        // The check box is no text field: Tab from the last one goes round to the first.
        {"Tab goes round the text fields",
         1,
         {{"", VK_TAB, false, {}}, {"5", VK_RETURN, false, {}}},
         1,
         "5",
         "20",
         {1, 0}},
        {"Shift+Tab goes back", 1, {{"", VK_TAB, true, {}}, {"", 0, false, cancel}}, 0, "10", "20", {1, 0}},
    };
    for (const Case& c : cases) {
        Form form = Buttons();
        // The script has to be in place before Run, because the hook reads it as soon as the first
        // box is created.
        gSteps = c.steps;
        gStep = 0;
        gEditRows.clear();
        Click(Row(l, c.clickedRow).x, Row(l, c.clickedRow).y);
        SetTimer(owner.Handle(), kWatchdog, 3000, nullptr);
        EXPECT_EQ(Run(form), c.result) << c.what;
        // Stopped before the next case, so that a late tick can't end a form that is working
        // properly.
        KillTimer(owner.Handle(), kWatchdog);
        EXPECT_EQ(form.Value(0), c.value0) << c.what;
        EXPECT_EQ(form.Value(1), c.value1) << c.what;
        EXPECT_EQ(gEditRows, c.editRows) << c.what;
        EXPECT_EQ(GetDlgItem(owner.Handle(), 123456), nullptr) << c.what;  // the edit box is gone
        // Drops messages the finished form didn't read, which would otherwise be taken as input by
        // the next case.
        Pump();
    }
    // Later tests would have their edit boxes answered from gSteps if the hooks stayed. The checks
    // above are EXPECTs, which don't leave the test, so these lines are reached after a failed
    // case too.
    UnhookWindowsHookEx(markers);
    UnhookWindowsHookEx(hook);
}

// No row is clicked: the posted Tab alone has to open row 0, whose box then gets "99" and Enter
// from the hook.
TEST_F(OptionForms, TabWithoutAnEditBoxOpensTheFirstTextField) {
    gOwner = owner.Handle();
    gFormTop = kFormY;
    HHOOK hook = SetWindowsHookExA(WH_CBT, OnEditCreated, nullptr, GetCurrentThreadId());
    HHOOK markers = SetWindowsHookExA(WH_GETMESSAGE, OnMarkers, nullptr, GetCurrentThreadId());
    gSteps = {{"99", VK_RETURN, false, {}}};
    gStep = 0;
    gEditRows.clear();
    Form form = Buttons();
    gOutside = {LayoutOf(form).Form().right + 5, LayoutOf(form).OkButton().top + 8};
    PostKey(owner.Handle(), VK_TAB);
    SetTimer(owner.Handle(), kWatchdog, 3000, nullptr);
    EXPECT_EQ(Run(form), 1);
    KillTimer(owner.Handle(), kWatchdog);
    EXPECT_EQ(form.Value(0), "99");
    EXPECT_EQ(gEditRows, std::vector<int>{0});
    UnhookWindowsHookEx(markers);
    UnhookWindowsHookEx(hook);
    Pump();
}

// The slider stores a percentage as text. Moves beyond either end of the form have to give exactly
// "100" and "0", not values outside that range.
TEST_F(OptionForms, SliderDragStopsAtItsEnds) {
    Form form({"@SBorder Size %", "Width"}, {"50", "1"});
    const FormLayout l = LayoutOf(form);
    const POINT p = Row(l, 0);
    PostMouse(owner.Handle(), WM_LBUTTONDOWN, p.x + 10, p.y);
    PostMouse(owner.Handle(), WM_MOUSEMOVE, l.Form().right + 60, p.y);
    PostMouse(owner.Handle(), WM_LBUTTONUP, l.Form().right + 60, p.y);
    PostKey(owner.Handle(), VK_RETURN);
    EXPECT_EQ(Run(form), 1);
    EXPECT_EQ(form.Value(0), "100");
    PostMouse(owner.Handle(), WM_LBUTTONDOWN, p.x + 10, p.y);
    PostMouse(owner.Handle(), WM_MOUSEMOVE, 2, p.y);
    PostMouse(owner.Handle(), WM_LBUTTONUP, 2, p.y);
    // Had the release been missed, this move to the right of the slider's start would leave a
    // value above 0.
    PostMouse(owner.Handle(), WM_MOUSEMOVE, p.x + 30, p.y);  // no drag after the release
    PostKey(owner.Handle(), VK_RETURN);
    EXPECT_EQ(Run(form), 1);
    EXPECT_EQ(form.Value(0), "0");
}

// The file dialog is replaced by a function that picks a fixed file, so no real dialog opens. The
// item then keeps the path up to the last backslash and drops "img1.jpg".
TEST_F(OptionForms, FolderItemStoresTheFolderOfTheChosenFile) {
    // Static, because a lambda without captures can still reach it.
    static std::string seenFilter;
    PlatformDialogSeams().fileDialog = [](bool save, HWND, FileRef* result, const char* filter, const char*,
                                          const FileRef*) {
        // The filter has NULs inside. "All Files (*.*)" is 15 characters, and the 5 more are its
        // NUL, "*.*" and the closing NUL, 20 in all; a plain string copy would stop at the first
        // NUL.
        seenFilter = std::string(filter, std::strlen(filter) + 5);
        std::strcpy(result->path, "C:\\Pictures\\Holiday\\img1.jpg");
        // A save dialog would be answered as cancelled, so the folder changes only if the item
        // asks for an open dialog.
        return !save;
    };
    Form form({"@FAlternative Image Folder"}, {"C:\\Old\\"});
    const FormLayout l = LayoutOf(form);
    Click(Row(l, 0).x, Row(l, 0).y);
    PostKey(owner.Handle(), VK_RETURN);
    EXPECT_EQ(Run(form), 1);
    EXPECT_EQ(form.Value(0), "C:\\Pictures\\Holiday\\");
    EXPECT_EQ(seenFilter, std::string("All Files (*.*)\0*.*\0", 20));
    // The seam is shared by the whole program, so the fake has to go before another test runs.
    PlatformDialogSeams().fileDialog = nullptr;
}

// One queue feeds two nested loops: the first click opens the chooser, the next two are read by
// the chooser, and Enter goes to the form again once the chooser has closed.
TEST_F(OptionForms, ColourSwatchOpensTheChooserAtTheForm) {
    Form form({"@LBorder/Tint Color"}, {"255"});
    const FormLayout l = LayoutOf(form);
    Click(Row(l, 0).x, Row(l, 0).y);
    // The chooser opens at the form's own corner, so its centre and first row lie at the same
    // offsets that ColourChooser uses.
    const int cx = kFormX + 115, top = kFormY + 40;
    Click(cx + 99, top + 115);  // grey row, right end
    Click(cx + 75, top + 170);  // chooser OK
    PostKey(owner.Handle(), VK_RETURN);
    EXPECT_EQ(Run(form), 1);
    // Colours are stored as decimal text with red in the low byte; grey 254 in all three channels
    // is 16711422.
    EXPECT_EQ(form.Value(0), std::to_string(254 | 254 << 8 | 254 << 16));
}

// Screenshot of a form with every kind of item, taken from inside its loop.
void ShootForm(HWND window) { SaveScreenshot(CaptureClient(window), "option_form"); }

TEST_F(OptionForms, ScreenshotOfEveryItemKind) {
    owner.Clear(RGB(40, 60, 90));
    Form form(
        {"Horizontal Position", "@CNo Curves", "@RColor Mode|Normal / Border", "@RTint", "@RGrey", "@SBorder Size %",
         "@LBorder/Tint Color", "@FAlternative Image Folder", "@-"},
        {"123", "1", "", "1", "", "35", std::to_string(0x2080E0), "C:\\Pictures\\Holiday\\Very long folder\\", ""});
    // The capture is tied to a posted message, because the form only exists while Run is blocking
    // this function.
    OnRetrieved shoot(owner.Handle(), WM_APP + 9, ShootForm);
    PostMessageA(owner.Handle(), WM_APP + 9, 0, 0);
    PostKey(owner.Handle(), VK_ESCAPE);
    EXPECT_EQ(Run(form, true), 0);
    // The form's pixels remain in the window after it ends, so they can still be compared with the
    // layout.
    const Capture shot = CaptureClient(owner.Handle());
    const FormLayout l = LayoutOf(form);
    // The swatch shows its colour, the title bar is black, the form grey.
    EXPECT_EQ(shot.At(l.ValueBox(6).left + 5, l.ValueBox(6).top + 5), Rgb32(0x2080E0));
    EXPECT_EQ(shot.At(l.TitleBar().left + 3, l.TitleBar().top + 8), 0u);
    EXPECT_EQ(shot.At(kFormX + 3, l.OkButton().top + 2), 0xC0C0C0u);
}

// Works like OptionForms, but on one colour value that goes in as the opening colour and comes
// back changed only when the chooser answers 1.
class ColourChooser : public ::testing::Test {
protected:
    PlatformSession session;
    TestWindow owner{300, 300};
    // Here cx is the middle of the panel and top is where its rows begin, the first three being
    // the sliders at 18-pixel steps.
    const int x = 30, y = 20, cx = 30 + 115, top = 20 + 40;
    uint32_t colour = 0;

    int Run() { return ChooseColour(owner.Handle(), x, y, &colour, nullptr, "Choose Color"); }
    void Click(int px, int py) { PostClick(owner.Handle(), px, py); }
    void Ok() { Click(cx + 75, y + 210); }
    // Drags slider i (0..2) to px.
    void Drag(int i, int px) {
        const int py = top + 5 + 18 * i;
        PostMouse(owner.Handle(), WM_LBUTTONDOWN, cx + 10, py);
        PostMouse(owner.Handle(), WM_MOUSEMOVE, px, py);
        PostMouse(owner.Handle(), WM_LBUTTONUP, px, py);
    }
};

// Slider 0 is red or hue and slider 1 green or luminance, depending on the model. The model
// outlives a run, so it is set before each part; the colour carries over into the last part, where
// red at full luminance becomes white.
TEST_F(ColourChooser, SlidersReachTheirModelsLimit) {
    SetRememberedChooserModel(kChooserRgb);
    colour = ColourValue(0, 10, 20);
    Drag(0, x + 228);
    Ok();
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(colour, ColourValue(255, 10, 20));
    // HLS: hue to the far right is 240, which turns green (hue 80) into red.
    SetRememberedChooserModel(kChooserHls);
    colour = ColourValue(0, 255, 0);
    Drag(0, x + 228);
    Ok();
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(colour, ColourValue(255, 0, 0));
    // A remembered Texture model runs as HLS: luminance to the top is white.
    SetRememberedChooserModel(kChooserTexture);
    Drag(1, x + 228);
    Ok();
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(colour, ColourValue(255, 255, 255));
}

// The hue row starts at cx - 100 and a pixel is worth 1.2 steps: cx gives 120, and cx - 33 gives
// 67 × 1.2 = 80 after truncation. The opening colour matches none of the expected ones, so a
// missed click fails.
TEST_F(ColourChooser, HueAndGreyRows) {
    struct Case {
        int px, py;
        uint32_t colour;
    } cases[] = {
        {cx, top + 135, ColourValue(0, 255, 255)},     // hue 120: cyan
        {cx - 33, top + 135, ColourValue(0, 255, 0)},  // hue 80: green
        {cx - 100, top + 115, ColourValue(0, 0, 0)},
        {cx + 99, top + 115, ColourValue(254, 254, 254)},
    };
    for (const Case& c : cases) {
        colour = ColourValue(1, 2, 3);
        Click(c.px, c.py);
        Ok();
        EXPECT_EQ(Run(), 1);
        EXPECT_EQ(colour, c.colour) << c.px << "," << c.py;
    }
}

TEST_F(ColourChooser, EscapeCancelAndOutsideKeepTheOpeningColour) {
    SetRememberedChooserModel(kChooserRgb);
    const uint32_t opening = ColourValue(100, 110, 120);
    for (int ending = 0; ending < 3; ++ending) {
        colour = opening;
        // The colour is changed inside the chooser first; without this the test would pass even if
        // a cancelled chooser wrote its colour back.
        Drag(0, x + 228);
        if (ending == 0) PostKey(owner.Handle(), VK_ESCAPE);
        if (ending == 1) Click(cx, y + 210);      // Cancel
        if (ending == 2) Click(x + 250, y + 50);  // outside the panel
        EXPECT_EQ(Run(), 0) << ending;
        EXPECT_EQ(colour, opening) << ending;
    }
    // Without an owner the answer is 0 at once. Nothing is posted here, so entering the loop would
    // block.
    EXPECT_EQ(ChooseColour(nullptr, x, y, &colour, nullptr, "Choose Color"), 0);
}

TEST_F(ColourChooser, ModelButtonsSwitchAndAreRemembered) {
    SetRememberedChooserModel(kChooserHls);
    colour = ColourValue(0, 0, 0);
    Click(cx + 10, top + 60);  // RGB
    // In HLS, slider 2 is saturation, which leaves black as black; only after the switch to RGB
    // can it give blue.
    Drag(2, x + 228);
    Ok();
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(colour, ColourValue(0, 0, 255));
    EXPECT_EQ(RememberedChooserModel(), kChooserRgb);
    Click(cx + 10, top + 96);  // Texture is disabled: it selects HLS
    PostKey(owner.Handle(), VK_ESCAPE);
    Run();
    // The run ended with Escape, so the model is remembered even when the colour is not taken.
    EXPECT_EQ(RememberedChooserModel(), kChooserHls);
}

// Whether each model button (RGB, HLS, Texture) shows filled: the middle of its circle.
std::vector<bool> gFilled;
// ReadModelButtons is a free function and can't see the fixture's members, so the test copies the
// position here.
int gChooserCx = 0, gChooserTop = 0;
void ReadModelButtons(HWND window) {
    const Capture c = CaptureClient(window);
    // The buttons are 18 pixels apart, and the panel's own grey at a circle's middle means that it
    // is empty. Three flags are added per call, so the size divided by 3 numbers the screenshots
    // from 1.
    for (int i = 0; i < 3; ++i) gFilled.push_back(c.At(gChooserCx + 14, gChooserTop + 63 + 18 * i) != 0xC0C0C0u);
    SaveScreenshot(c, "colour_chooser_switched_" + std::to_string(gFilled.size() / 3));
}

TEST_F(ColourChooser, OnlyTheCurrentModelsButtonShowsSelected) {
    gFilled.clear();
    gChooserCx = cx;
    gChooserTop = top;
    SetRememberedChooserModel(kChooserHls);
    OnRetrieved read(owner.Handle(), WM_APP + 10, ReadModelButtons);
    Click(cx + 10, top + 60);  // RGB
    // Queued right behind its click, so the buttons are read after that click was handled and
    // before the next one.
    PostMessageA(owner.Handle(), WM_APP + 10, 0, 0);
    Click(cx + 10, top + 78);  // HLS again
    PostMessageA(owner.Handle(), WM_APP + 10, 0, 0);
    Click(cx + 10, top + 96);  // Texture, which selects HLS
    PostMessageA(owner.Handle(), WM_APP + 10, 0, 0);
    PostKey(owner.Handle(), VK_ESCAPE);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(gFilled, (std::vector<bool>{true, false, false, false, true, false, false, true, false}));
}

// The callback receives only the window, so each model has its own function to give the file its
// name.
void ShootRgb(HWND window) { SaveScreenshot(CaptureClient(window), "colour_chooser_rgb"); }
void ShootHls(HWND window) { SaveScreenshot(CaptureClient(window), "colour_chooser_hls"); }

TEST_F(ColourChooser, ScreenshotsOfBothModels) {
    owner.Clear(RGB(40, 60, 90));
    for (int model : {kChooserRgb, kChooserHls}) {
        SetRememberedChooserModel(model);
        colour = ColourValue(200, 120, 40);
        OnRetrieved shoot(owner.Handle(), WM_APP + 9, model == kChooserRgb ? ShootRgb : ShootHls);
        PostMessageA(owner.Handle(), WM_APP + 9, 0, 0);
        // Taken before the chooser opens, to show later that a point right of the panel was left
        // alone.
        const Capture before = CaptureClient(owner.Handle());
        PostKey(owner.Handle(), VK_ESCAPE);
        EXPECT_EQ(Run(), 0);
        // Closing clears the panel's square to grey.
        const Capture after = CaptureClient(owner.Handle());
        EXPECT_EQ(after.At(x + 100, y + 100), 0xC0C0C0u);
        EXPECT_EQ(before.At(x + 260, y + 10), after.At(x + 260, y + 10));
    }
}

}  // namespace
