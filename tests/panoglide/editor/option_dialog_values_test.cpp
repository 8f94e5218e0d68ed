// The lines of Prep Pictures, Advanced Options and the viewer aspect for the values they
// edit, and what an accepted or cancelled form gives back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "OptionDialogValues.h"

namespace {

// Cuts the text to what a line holds and always ends it with a null. The size is passed as a
// constant because the array arrives here as a pointer.
void Set(FormLine line, const char* text) { std::snprintf(line, kFormLineSize, "%s", text); }

// A label and its value share an index. All lines start empty, which for a check or radio line
// means off.
struct PrepForm {
    FormLine labels[kPrepPicturesLines] = {};
    FormLine values[kPrepPicturesLines] = {};
};

PrepPictureOptions Sample() {
    PrepPictureOptions o;
    o.videoColors = true;
    o.preBlur = 3;  // any non-zero pre-blur shows checked
    o.borderSize = 10;
    o.matteColor = 0x2080E0;
    // Contrast is the low byte and brightness the next one: 30 * 256 + 70 = 7750, or 0x1E46.
    o.contrastBrightness = 70 + 30 * 256;
    o.ignoreAlpha = false;
    return o;
}

TEST(PrepPictures, LinesShowTheShowsValues) {
    PrepForm form;
    FillPrepPictures(Sample(), form.labels, form.values);
    const char* labels[] = {"@CVideo Safe Color",           "@CPre-Blur",   "@SBorder Size %",
                            "@LBorder/Tint Color",          "@SContrast",   "@SBrightness",
                            "@RColor Mode|Normal / Border", "@RImage Tint", "@CIgnore Alpha Channel"};
    // The colour is shown as a decimal number, here 2130144. The string has to stay alive as long
    // as the table that points into it.
    const std::string matte = std::to_string(0x2080E0);
    const char* values[] = {"1", "1", "10", matte.c_str(), "70", "30", "1", "", ""};
    for (int k = 0; k < kPrepPicturesLines; ++k) {
        EXPECT_STREQ(form.labels[k], labels[k]) << k;
        EXPECT_STREQ(form.values[k], values[k]) << k;
    }
    PrepPictureOptions tint = Sample();
    tint.borderSize = -1;
    tint.preBlur = 0;
    tint.videoColors = false;
    FillPrepPictures(tint, form.labels, form.values);
    EXPECT_STREQ(form.values[0], "");
    EXPECT_STREQ(form.values[1], "");
    EXPECT_STREQ(form.values[2], "-1");
    EXPECT_STREQ(form.values[6], "");
    EXPECT_STREQ(form.values[7], "1");
}

TEST(PrepPictures, BorderFollowsTheColourMode) {
    struct Case {
        bool normal;
        const char* text;
        int border;
    } cases[] = {
        {true, "35", 35}, {true, "-1", 0},  // a tint's "-1" left in the line is no border
        {true, "0", 0},   {true, "", 0},   {false, "35", -1}, {false, "0", -1},
    };
    // In normal mode a negative or empty border becomes 0. In tint mode the text is ignored and
    // the result is -1.
    for (const Case& c : cases) EXPECT_EQ(BorderFromForm(c.normal, c.text), c.border) << c.normal << " " << c.text;
}

TEST(PrepPictures, ContrastAndBrightnessMakeOnePair) {
    // 50 and 50 make 50 * 256 + 50 = 0x3232. Only the low 8 bits of the contrast count, so 263
    // goes in as 7 and cannot spill into the brightness.
    struct Case {
        int contrast, brightness, pair;
    } cases[] = {{50, 50, 0x3232}, {0, 100, 0x6400}, {100, 0, 100}, {256 + 7, 1, 7 + 256}};
    for (const Case& c : cases) EXPECT_EQ(ContrastBrightnessPair(c.contrast, c.brightness), c.pair) << c.contrast;
    EXPECT_EQ(ContrastOf(0x1E46), 70);
    EXPECT_EQ(BrightnessOf(0x1E46), 30);
}

TEST(PrepPictures, AcceptedFormsGiveTheLinesAndACancelTheSavedValues) {
    PrepForm form;
    const PrepPictureOptions saved = Sample();
    FillPrepPictures(saved, form.labels, form.values);
    Set(form.values[0], "");
    Set(form.values[1], "");
    Set(form.values[2], "-1");  // left from a tint, now in Normal / Border mode
    Set(form.values[3], "255");
    Set(form.values[4], "50");
    Set(form.values[5], "50");
    Set(form.values[8], "1");
    // Results 1 and 2 both accept the form; 0 is the cancel checked further down.
    for (int result : {1, 2}) {
        const PrepPictureOptions o = ReadPrepPictures(form.values, result, saved);
        EXPECT_FALSE(o.videoColors);
        EXPECT_EQ(o.preBlur, 0);
        EXPECT_EQ(o.borderSize, 0);
        EXPECT_EQ(o.matteColor, 255);
        EXPECT_EQ(o.contrastBrightness, 0x3232);
        EXPECT_TRUE(o.ignoreAlpha);
    }
    // The form still holds the edits, but a cancel returns the saved options. The pre-blur
    // therefore stays 3 instead of becoming the 1 that a checked line would give.
    const PrepPictureOptions cancelled = ReadPrepPictures(form.values, 0, saved);
    EXPECT_EQ(cancelled.borderSize, 10);
    EXPECT_EQ(cancelled.preBlur, 3);
    EXPECT_EQ(cancelled.contrastBrightness, saved.contrastBrightness);
    EXPECT_FALSE(cancelled.ignoreAlpha);

    // Tint mode gives -1 whatever the border line says; pre-blur reads back as 1.
    Set(form.values[1], "1");
    Set(form.values[2], "40");
    // The two radio lines are changed together, as a form would do it: one cleared, the other set.
    Set(form.values[6], "");
    Set(form.values[7], "1");
    const PrepPictureOptions tint = ReadPrepPictures(form.values, 1, saved);
    EXPECT_EQ(tint.borderSize, -1);
    EXPECT_EQ(tint.preBlur, 1);
}

TEST(PrepPictures, LinesWithoutTheirEndAreReadWithinThem) {
    PrepForm form;
    FillPrepPictures(Sample(), form.labels, form.values);
    // Every byte of the line is a digit, so a reader looking for the null would run on into the
    // next line; it has to stop at kFormLineSize.
    std::memset(form.values[2], '7', kFormLineSize);  // no NUL in the border line
    std::memset(form.values[3], '9', kFormLineSize);
    const PrepPictureOptions o = ReadPrepPictures(form.values, 1, Sample());
    // So many digits overflow an int, so only the sign of the result is held to, not a certain
    // number.
    EXPECT_GT(o.borderSize, 0);
    EXPECT_GT(o.matteColor, 0);
}

// Pairs labels and values by index in the same way as PrepForm, for the advanced lines.
struct AdvancedForm {
    FormLine labels[kAdvancedOptionsLines] = {};
    FormLine values[kAdvancedOptionsLines] = {};
};

TEST(AdvancedOptions, LinesShowTheFlagsAndTheFolderStart) {
    AdvancedOptionValues o;
    o.fieldSwap = true;
    o.multiProcOffset = true;
    o.showPicError = false;
    o.dualScreen = true;
    // The folder has 104 characters, more than the form line can show.
    const std::string folder = "C:\\" + std::string(100, 'f') + "\\";
    std::snprintf(o.altImageFolder, sizeof o.altImageFolder, "%s", folder.c_str());
    AdvancedForm form;
    Set(form.values[3], "1");  // left from an earlier form: the special aspect starts unchecked
    FillAdvancedOptions(o, form.labels, form.values);
    const char* labels[] = {"@CFlop Field Order",     "@CFlop Top Field",           "@CMulti-Proc Offset",
                            "@CSpecial Aspect Ratio", "@FAlternative Image Folder", "@CShow Pic Errors",
                            "@CViewer on 2nd Screen"};
    // A line holds 63 characters and the null, so the form shows just the start of the folder.
    const std::string shown = folder.substr(0, 63);
    const char* values[] = {"1", "", "1", "", shown.c_str(), "", "1"};
    for (int k = 0; k < kAdvancedOptionsLines; ++k) {
        EXPECT_STREQ(form.labels[k], labels[k]) << k;
        EXPECT_STREQ(form.values[k], values[k]) << k;
    }
}

TEST(AdvancedOptions, ChecksReadBackAndTheSpecialAspectIsOnlyReported) {
    AdvancedForm form;
    AdvancedOptionValues o;
    FillAdvancedOptions(o, form.labels, form.values);
    Set(form.values[1], "1");
    Set(form.values[5], "");
    // The return value tells whether the special aspect was checked. It has no field in the
    // options, so the caller has to act on it.
    EXPECT_FALSE(ReadAdvancedOptions(form.values, o));
    EXPECT_FALSE(o.fieldSwap);
    EXPECT_TRUE(o.flopTopField);
    EXPECT_FALSE(o.multiProcOffset);
    EXPECT_FALSE(o.showPicError);
    EXPECT_FALSE(o.dualScreen);
    // The same options are read a second time, so fieldSwap must change from false to true with
    // its line.
    Set(form.values[3], "1");
    Set(form.values[0], "1");
    EXPECT_TRUE(ReadAdvancedOptions(form.values, o));
    EXPECT_TRUE(o.fieldSwap);
}

TEST(AdvancedOptions, FolderIsTheChosenFilesFolderWithItsSeparator) {
    // 204 characters: too long for a form line but short enough for a folder buffer.
    const std::string longFolder = "C:\\" + std::string(200, 'g') + "\\";
    const std::string longPath = "D:\\" + std::string(260, 'h');  // more than a path holds
    // The same folder without its last backslash, as a cancelled dialog leaves it.
    const std::string longCancelled = longFolder.substr(0, longFolder.size() - 1);
    // preset is the folder put into the shared path before the dialog, shared is that path
    // afterwards, and before and after are the stored folder around the call. If shared still
    // matches the preset, with or without its final backslash, nothing was chosen. Otherwise the
    // folder is all up to the last separator, and a drive's colon counts as one: "D:img.bmp" gives
    // "D:".
    struct Case {
        const char* preset;
        const char* shared;
        const char* before;
        std::string after;
    } cases[] = {
        {"C:\\Old\\", "C:\\Pictures\\Holiday\\img1.jpg", "C:\\Old\\", "C:\\Pictures\\Holiday\\"},
        {"", "D:img.bmp", "", "D:"},
        // Nothing chosen: the folder stays, all of it, even beyond what the form line shows.
        {longFolder.c_str(), longFolder.c_str(), longFolder.c_str(), longFolder},
        // A cancelled file dialog leaves the preset without its trailing backslash.
        {"C:\\Old\\", "C:\\Old", "C:\\Old\\", "C:\\Old\\"},
        {longFolder.c_str(), longCancelled.c_str(), longFolder.c_str(), longFolder},
        {"", "", "", ""},
        {"C:\\Old\\", longPath.c_str(), "C:\\Old\\", "D:\\"},
    };
    for (const Case& c : cases) {
        char folder[kFolderPathSize] = {};
        std::snprintf(folder, sizeof folder, "%s", c.before);
        // The folder buffer is both input and output, so it is loaded with the old value first and
        // can simply be left alone when nothing was chosen.
        TakeAlternativeFolder(c.preset, c.shared, folder);
        EXPECT_EQ(folder, c.after) << c.shared;
    }
}

struct AspectForm {
    FormLine labels[kViewerAspectLines] = {};
    FormLine values[kViewerAspectLines] = {};
    // Gives the index of the one radio line that is set, or -1 for none. It looks at the first
    // five lines only, since the sixth holds the typed aspect.
    int Selected() const {
        int selected = -1;
        for (int k = 0; k < 5; ++k)
            if (std::strcmp(values[k], "1") == 0) {
                // A second marked line fails the test here, but the search goes on.
                EXPECT_EQ(selected, -1) << "two radio lines set";
                selected = k;
            }
        return selected;
    }
};

TEST(ViewerAspect, TheMatchingLineIsSelectedInItsOrder) {
    // An aspect that fits several lines takes the first: 0.75 is Video 4:3 even when the picture
    // has the same shape. One that fits none, such as 0.6, goes to Specify.
    struct Case {
        float aspect;
        double picture;
        int line;
        const char* text;
    } cases[] = {
        {1.0f, 0.75, 0, "1.0000"},   {0.75f, 0.75, 1, "0.7500"},  // 4:3 comes before the picture's own
        {0.5625f, 0.5, 2, "0.5625"}, {0.675f, 486.0 / 720, 3, "0.6750"}, {0.6f, 0.75, 4, "0.6000"},
    };
    for (const Case& c : cases) {
        AspectForm form;
        FillViewerAspect(c.aspect, c.picture, form.labels, form.values);
        // 0.675f and 486.0 / 720 are not equal as doubles, so the match has to allow for the
        // float's rounding.
        EXPECT_EQ(form.Selected(), c.line) << c.aspect;
        // The text line is filled with four decimals whichever radio line is selected.
        EXPECT_STREQ(form.values[5], c.text);
    }
    AspectForm form;
    FillViewerAspect(1.0f, 1.0, form.labels, form.values);
    const char* labels[] = {"@RViewer Shape|Square",    "@RVideo 4:3", "@RVideo 16:9", "@RImage", "@RSpecify",
                            "Specify aspect ratio here"};
    for (int k = 0; k < kViewerAspectLines; ++k) EXPECT_STREQ(form.labels[k], labels[k]);
}

TEST(ViewerAspect, TheChosenLineGivesTheAspectAndItsMode) {
    // The aspect is height over width: 480 / 640 = 0.75.
    const double picture = PictureAspect(640, 480);
    EXPECT_EQ(picture, 0.75);
    // With no line selected the typed text is used, as for Specify. The mode is the aspect times
    // 10000, rounded: 0.123456 gives 1234.56 and so 1235. Zero, negative, endless, huge or
    // unreadable input is refused.
    struct Case {
        int line;  // -1 none selected
        const char* text;
        double pictureAspect;
        bool changes;
        double aspect;
        int mode;
    } cases[] = {
        {0, "0.3", picture, true, 1.0, 10000},
        {1, "0.3", picture, true, 0.75, 7500},
        {2, "0.3", picture, true, 0.5625, 5625},
        {3, "0.3", picture, true, 0.75, 7500},
        {4, "0.5", picture, true, 0.5, 5000},
        {-1, "0.5", picture, true, 0.5, 5000},
        {4, "0.123456", picture, true, 0.123456, 1235},
        {4, "0", picture, false, 0, 0},
        {4, "abc", picture, false, 0, 0},
        {4, "", picture, false, 0, 0},
        {4, "-0.5", picture, false, 0, 0},
        {4, "nan", picture, false, 0, 0},
        {4, "inf", picture, false, 0, 0},
        {4, "1e300", picture, false, 0, 0},
        {3, "0.5", 0.0, false, 0, 0},  // a picture without a width has no aspect
    };
    for (const Case& c : cases) {
        AspectForm form;
        FillViewerAspect(0.6f, picture, form.labels, form.values);
        // The fill has marked Specify for 0.6, so all five lines are written again to leave just
        // the wanted one, or none for -1.
        for (int k = 0; k < 5; ++k) Set(form.values[k], k == c.line ? "1" : "");
        Set(form.values[5], c.text);
        // No case gives -7, so finding it afterwards proves that a refused form left the output
        // untouched.
        double aspect = -7;
        EXPECT_EQ(ReadViewerAspect(form.values, c.pictureAspect, &aspect), c.changes) << c.line << " " << c.text;
        if (!c.changes) {
            EXPECT_EQ(aspect, -7);
            continue;
        }
        EXPECT_EQ(aspect, c.aspect) << c.line << " " << c.text;
        EXPECT_EQ(AspectModeFor(aspect), c.mode) << c.line << " " << c.text;
    }
}

}  // namespace
