// The portable rules of the editor's drawing layer, option forms and colour chooser.
#include <gtest/gtest.h>

#include "EditorGeometry.h"
#include "OptionFormLayout.h"

namespace {

// Checks the arithmetic behind the editor's drawing, forms and chooser by passing in plain numbers
// and strings, with no window or surface. The form tests share the layout built by Layout(), whose
// rows, boxes and buttons follow from a corner, a row count and the widest label. The expected
// numbers fix the rounding and the limits at the ends, which the mouse handling and the drawing
// both have to agree on.
TEST(TriangleCorners, PointTheWayOfTheirDirection) {
    struct Case {
        int direction;
        Point corners[3];  // the middle corner is the tip
    } cases[] = {
        {0, {{5, 15}, {10, 5}, {15, 15}}},   {90, {{5, 5}, {15, 10}, {5, 15}}},  {180, {{15, 5}, {10, 15}, {5, 5}}},
        {270, {{15, 15}, {5, 10}, {15, 5}}}, {45, {{15, 15}, {5, 10}, {15, 5}}},
    };
    // 45 is none of the four directions and gives the same corners as 270.
    for (const Case& c : cases) {
        Point corners[3];
        TriangleCorners(10, 10, 5, c.direction, corners);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(corners[i].x, c.corners[i].x) << c.direction << " corner " << i;
            EXPECT_EQ(corners[i].y, c.corners[i].y) << c.direction << " corner " << i;
        }
    }
}

// The value is a percentage of the maximum, rounded down: 99 of 240 is 237.6 and shows 237. At 100
// a maximum of 60 shows 59, while 255 is reached in full.
TEST(SliderNumber, ScalesTheValueAndStopsBelowSmallMaximums) {
    struct Case {
        int value, maximum;
        long shown;
    } cases[] = {{50, 100, 50}, {50, 60, 30}, {100, 60, 59}, {100, 255, 255}, {0, 60, 0}, {99, 240, 237}};
    for (const Case& c : cases) EXPECT_EQ(SliderNumber(c.value, c.maximum), c.shown) << c.value << "/" << c.maximum;
}

// The mark travels w - 3 = 89 pixels. At 50 that is 44.5, cut to 44, so the mark is at 104 + 44 +
// 1 = 149.
TEST(SliderMarkX, RunsFromTheLeftMarginToThreePixelsShortOfTheRight) {
    const Rect r = {100, 0, 200, 10};  // w = 92
    EXPECT_EQ(SliderMarkX(r, 0), 105);
    EXPECT_EQ(SliderMarkX(r, 50), 104 + 44 + 1);
    EXPECT_EQ(SliderMarkX(r, 100), 104 + 89 + 1);
}

// The character after the slash is the key. With nothing after it, the slash goes and no tab is
// added.
TEST(MenuItemText, ShowsTheCtrlKeyAfterATab) {
    EXPECT_EQ(MenuItemText("Save Show/S"), "Save Show\tCtrl+S");
    EXPECT_EQ(MenuItemText("Enlarge Timeline/>"), "Enlarge Timeline\tCtrl+>");
    EXPECT_EQ(MenuItemText("Delete All Keys"), "Delete All Keys");
    EXPECT_EQ(MenuItemText("Odd/"), "Odd");
}

// A single ampersand in a Windows menu isn't shown but underlines the next character. The key is
// doubled as well, so "A&B/&" needs four ampersands.
TEST(Win32MenuText, DoublesEveryAmpersandSoThatItShows) {
    EXPECT_EQ(Win32MenuText("Slow-in & Slow Out"), "Slow-in && Slow Out");
    EXPECT_EQ(Win32MenuText("A&B/&"), "A&&B\tCtrl+&&");
    EXPECT_EQ(Win32MenuText("&&"), "&&&&");
    EXPECT_EQ(Win32MenuText("Save Show/S"), "Save Show\tCtrl+S");
}

// The character after "@" picks the kind, and for a radio item the part before "|" is the title of
// its group. An unknown letter gives an empty item that keeps its text, and a lone "@" has to stop
// at the end of the string.
TEST(ParseFormLabel, SelectsTheKindByPrefix) {
    struct Case {
        const char* label;
        FormItemKind kind;
        const char* text;
        const char* group;
    } cases[] = {
        {"Horizontal Position", FormItemKind::Text, "Horizontal Position", ""},
        {"@CNo Curves", FormItemKind::Check, "No Curves", ""},
        {"@RIn & Out", FormItemKind::Radio, "In & Out", ""},
        {"@RColor Mode|Normal / Border", FormItemKind::Radio, "Normal / Border", "Color Mode"},
        {"@SBorder Size %", FormItemKind::Slider, "Border Size %", ""},
        {"@LBorder/Tint Color", FormItemKind::Colour, "Border/Tint Color", ""},
        {"@FAlternative Image Folder", FormItemKind::Folder, "Alternative Image Folder", ""},
        {"@Xanything", FormItemKind::Empty, "anything", ""},
        {"@", FormItemKind::Empty, "", ""},
    };
    for (const Case& c : cases) {
        const FormItem item = ParseFormLabel(c.label);
        EXPECT_EQ(item.kind, c.kind) << c.label;
        EXPECT_EQ(item.text, c.text) << c.label;
        EXPECT_EQ(item.groupTitle, c.group) << c.label;
    }
}

// Plain text gets no prefix, and the "|" of a radio item passes through unchanged, so a group
// title survives the round trip.
TEST(PutFormLabel, WritesTheKindsPrefixThatParsingReadsBack) {
    const FormItemSpec items[] = {
        {FormItemKind::Text, "Width"},        {FormItemKind::Check, "No Curves"},     {FormItemKind::Radio, "Eases|In"},
        {FormItemKind::Slider, "Ease Speed"}, {FormItemKind::Colour, "Border Color"}, {FormItemKind::Folder, "Folder"},
        {FormItemKind::Empty, "gap"},
    };
    const char* const lines[] = {"Width",          "@CNo Curves", "@REases|In", "@SEase Speed",
                                 "@LBorder Color", "@FFolder",    "@Egap"};
    FormLine labels[7];
    PutFormLabels(items, 7, labels);
    for (int k = 0; k < 7; ++k) {
        EXPECT_STREQ(labels[k], lines[k]) << k;
        EXPECT_EQ(ParseFormLabel(labels[k]).kind, items[k].kind) << k;
    }
    // A line holds 63 characters and its NUL, whatever the text.
    const std::string longText(100, 'x');
    PutFormLabel(labels[0], {FormItemKind::Check, longText.c_str()});
    // The prefix counts towards the limit: 2 + 61 = 63, so 39 of the 100 characters are dropped.
    EXPECT_EQ(std::string(labels[0]), "@C" + std::string(61, 'x'));
}

FormLayout Layout() {
    FormLayout l;
    l.x = 20;
    l.y = 30;
    l.count = 3;
    l.widest = 100;
    return l;
}

// Row k starts at y + 36 + 20k, so row 1 is at 86. The buttons continue that grid: with three rows
// OK is row 3 at 126, and Cancel and Apply share row 4 at 146.
TEST(FormLayout, PlacesFormBoxesAndButtons) {
    const FormLayout l = Layout();
    const Rect form = l.Form();
    EXPECT_EQ(form.right, 20 + 216);
    EXPECT_EQ(form.bottom, 30 + 60 + 78);
    const Rect b1 = l.ValueBox(1);
    EXPECT_EQ(b1.left, 136);
    EXPECT_EQ(b1.top, 86);
    EXPECT_EQ(b1.right, 228);
    EXPECT_EQ(b1.bottom, 102);
    EXPECT_EQ(l.OkButton().left, 168);
    EXPECT_EQ(l.OkButton().top, 126);
    EXPECT_EQ(l.CancelButton().top, 146);
    EXPECT_EQ(l.ApplyButton().left, 28);
    EXPECT_EQ(l.ApplyButton().right, 88);
    EXPECT_EQ(l.ApplyButton().top, 146);
}

// The row is (y - 66) / 20 in integer division, so up to 19 pixels above the first row still count
// as row 0: 47 gives -19 / 20 = 0. Points further up give -1 however far they are, and 126 gives
// 3, the OK row.
TEST(FormLayout, RowUnderThePointerTruncatesTowardZero) {
    const FormLayout l = Layout();  // first row starts at y 66
    struct Case {
        int y, row;
    } cases[] = {{66, 0}, {85, 0}, {86, 1}, {47, 0}, {46, -1}, {20, -1}, {126, 3}};
    for (const Case& c : cases) EXPECT_EQ(l.RowAt(c.y), c.row) << c.y;
}

// 169 is 33 pixels into the 66, which makes 50.
TEST(FormLayout, SliderValueIsClampedToItsEnds) {
    const FormLayout l = Layout();  // values run from x 136 over 66 pixels
    EXPECT_EQ(l.SliderValueAt(100), 0);
    EXPECT_EQ(l.SliderValueAt(136), 0);
    EXPECT_EQ(l.SliderValueAt(169), 50);
    EXPECT_EQ(l.SliderValueAt(1000), 100);
    FormLayout narrow = l;
    narrow.widest = 10;  // narrower than the slider's margins: no division by zero
    EXPECT_EQ(narrow.SliderValueAt(5000), 100);
    EXPECT_EQ(narrow.SliderValueAt(0), 0);
}

// The row is compared with the count, 3 here: 3 is OK, and rows after it cancel. With Apply, the
// part left of x + 80 = 100 answers 2 in both button rows.
TEST(FormButtonResult, OkRowCancelRowAndApply) {
    const FormLayout l = Layout();
    EXPECT_EQ(FormButtonResult(l, 3, 101, false), 1);
    EXPECT_EQ(FormButtonResult(l, 3, 30, false), 1);  // left of the frame: still OK
    EXPECT_EQ(FormButtonResult(l, 4, 101, false), 0);
    EXPECT_EQ(FormButtonResult(l, 5, 101, false), 0);
    EXPECT_EQ(FormButtonResult(l, 3, 99, true), 2);  // left end of the OK row with Apply
    EXPECT_EQ(FormButtonResult(l, 4, 99, true), 2);
    EXPECT_EQ(FormButtonResult(l, 3, 100, true), 1);  // x + 80 is no longer Apply
}

// 60 pixels hold 12 characters, so a longer path keeps 9 and gets three dots. When even the dots
// don't fit they are cut in turn: 12 pixels hold two, and 3 pixels none.
TEST(ShortenText, CutsCharactersUntilTextAndSuffixFit) {
    // Every character 5 pixels wide.
    const TextMeasure measure = [](const std::string& s) { return int(s.size()) * 5; };
    EXPECT_EQ(ShortenText("C:\\Pictures\\", 60, measure), "C:\\Pictures\\");  // exactly fits
    EXPECT_EQ(ShortenText("C:\\Pictures\\Holiday\\", 60, measure), "C:\\Pictur...");
    EXPECT_EQ(ShortenText("abcdef", 15, measure), "...");
    EXPECT_EQ(ShortenText("abcdef", 12, measure), "..");  // the suffix alone is too wide
    EXPECT_EQ(ShortenText("abcdef", 3, measure), "");
}

// A colon counts as a separator too, so a path relative to a drive keeps its drive.
TEST(FolderPart, KeepsEverythingUpToTheLastSeparator) {
    EXPECT_EQ(FolderPart("C:\\Pictures\\Holiday\\img1.jpg"), "C:\\Pictures\\Holiday\\");
    EXPECT_EQ(FolderPart("D:img.bmp"), "D:");
    EXPECT_EQ(FolderPart("img.bmp"), "");
}

// Rows are 18 pixels high and start 40 below the panel's top. 251 is 111 below that start, which
// is 6 whole rows, so it lies in row 7.
TEST(Chooser, RowsStartBelowTheTitleAndNeverGoNegative) {
    EXPECT_EQ(ChooserRow(100, 100), 0);
    EXPECT_EQ(ChooserRow(100, 140), 1);
    EXPECT_EQ(ChooserRow(100, 160), 2);
    EXPECT_EQ(ChooserRow(100, 251), 7);
    EXPECT_EQ(ChooserRow(100, 269), 8);
}

TEST(Chooser, SliderFarRightReachesTheModelsLimit) {
    EXPECT_EQ(ChooserSliderValue(100, 400, ChooserLimit(kChooserRgb)), 255);
    EXPECT_EQ(ChooserSliderValue(100, 400, ChooserLimit(kChooserHls)), 240);
    EXPECT_EQ(ChooserSliderValue(100, 50, 255), 0);
    EXPECT_EQ(ChooserSliderValue(100, 135, 255), 100);
    // Slider 0 changes the first channel and slider 2 the third; the other channels keep their
    // values.
    EXPECT_EQ(ChooserApplySlider(ColourValue(1, 2, 3), kChooserRgb, 0, 255), ColourValue(255, 2, 3));
    EXPECT_EQ(ChooserApplySlider(ColourValue(1, 2, 3), kChooserRgb, 2, 9), ColourValue(1, 2, 9));
    // Luminance to the top in HLS gives white whatever the hue.
    EXPECT_EQ(ChooserApplySlider(ColourValue(255, 0, 0), kChooserHls, 1, 240), ColourValue(255, 255, 255));
}

// Both rows are 200 pixels wide and start 100 left of the centre. Past the right end the results
// stop at 255, for hue as well: 220 pixels would be 264.
TEST(Chooser, GreyAndHueRows) {
    EXPECT_EQ(ChooserGreyAt(200, 100), 0);
    EXPECT_EQ(ChooserGreyAt(200, 299), 254);
    EXPECT_EQ(ChooserGreyAt(200, 400), 255);
    EXPECT_EQ(ChooserHueAt(200, 200), 120);
    EXPECT_EQ(ChooserHueAt(200, 300), 240);
    EXPECT_EQ(ChooserHueAt(200, 320), 255);
    EXPECT_EQ(ChooserGreyCell(31), ColourValue(248, 248, 248));
    EXPECT_EQ(ChooserHueCell(16), ColourValue(0, 255, 255));  // hue 120: cyan
    // Cells are 6 pixels wide from the row's left end at 100: 100 + 3 × 6 = 118.
    EXPECT_EQ(ChooserCellLeft(200, 3), 118);
}

}  // namespace
