// The key options form's lines for a keyframe and the keyframe read back from them.
#include <gtest/gtest.h>

#include <cstring>

#include "KeyOptionsValues.h"

namespace {

// Checks the trip from a keyframe to the form's text lines and back. Each test fills a form from
// this key, may change some lines, and reads them into a key. The fractions here show truncation
// toward zero (-12.5 becomes "-12", not "-13"), and rotX, rotY, time and markerHigh are nonzero so
// that a reader which clears them is caught.
KeyFrame SampleKey() {
    KeyFrame key{};
    key.x = 320.9f;
    key.y = -12.5f;
    key.width = 301.7f;
    key.rotZ = -45.2f;
    key.rotX = 12;
    key.rotY = -7;
    key.ease = EaseCode(kEaseOut, 254, true);
    key.time = 75;
    key.markerHigh = 1;
    return key;
}

// Labels and values share one index per form line. Both arrays start uninitialised, so
// FillKeyOptions must run before any line is read.
struct Form {
    FormLine labels[kKeyOptionLines];
    FormLine values[kKeyOptionLines];
    void Set(int k, const char* text) { std::snprintf(values[k], kFormLineSize, "%s", text); }
};

TEST(KeyOptions, ShowTheWholeNumbersAndTheEaseChoice) {
    Form form;
    FillKeyOptions(SampleKey(), form.labels, form.values);
    const char* labels[] = {"Horizontal Position",
                            "Vertical Position",
                            "Width",
                            "Rotation",
                            "@REases|Use Default",
                            "@RIn & Out",
                            "@RIn",
                            "@ROut",
                            "@RNone",
                            "@SEase Speed",
                            "@CNo Curves"};
    const char* values[] = {"320", "-12", "301", "-45", "", "", "", "1", "", "254", "1"};
    for (int k = 0; k < kKeyOptionLines; ++k) {
        EXPECT_STREQ(form.labels[k], labels[k]) << k;
        EXPECT_STREQ(form.values[k], values[k]) << k;
    }
    KeyFrame plain = SampleKey();
    plain.ease = 0;
    FillKeyOptions(plain, form.labels, form.values);
    EXPECT_STREQ(form.values[4], "1");  // the show's default
    EXPECT_STREQ(form.values[9], "0");
    EXPECT_STREQ(form.values[10], "");
}

TEST(KeyOptions, ReadBackWholeNumbersAndAnEvenEightBitSpeed) {
    struct Case {
        const char* width;
        const char* speed;
        int radio;  // line selected, or -1
        bool noCurves;
        float storedWidth, ease;
    } cases[] =
        {
            {"301.7", "100", 5, false, 301, 1100}, {"320", "255", 6, false, 320, 2254},
            {"320", "300", 7, true, 320, 3045},    {"abc", "0", 8, false, 0, 4000},
            {"320", "10", 4, true, 320, 11},    // the show's default keeps speed and flag
            {"320", "10", -1, false, 320, 10},  // nothing selected reads as the default
        };
    for (const Case& c : cases) {
        Form form;
        FillKeyOptions(SampleKey(), form.labels, form.values);
        form.Set(2, c.width);
        form.Set(9, c.speed);
        for (int k = 4; k <= 8; ++k) form.Set(k, k == c.radio ? "1" : "");
        form.Set(10, c.noCurves ? "1" : "");
        KeyFrame key = SampleKey();
        ReadKeyOptions(form.values, key);
        EXPECT_EQ(key.width, c.storedWidth) << c.width;
        EXPECT_EQ(key.ease, c.ease) << c.speed << " radio " << c.radio;
        // The sample's 320.9 loses its fraction even though this line was not edited, since the
        // key is rebuilt from the text.
        EXPECT_EQ(key.x, 320);
        EXPECT_EQ(key.y, -12);
        EXPECT_EQ(key.rotZ, -45);
        // What the form does not show stays as it was.
        EXPECT_EQ(key.rotX, 12);
        EXPECT_EQ(key.rotY, -7);
        EXPECT_EQ(key.time, 75);
        EXPECT_EQ(key.markerHigh, 1);
    }
}

TEST(KeyOptions, FirstSelectedEaseWinsAndUntouchedFormsKeepTheEase) {
    Form form;
    FillKeyOptions(SampleKey(), form.labels, form.values);
    form.Set(5, "1");  // "In & Out" and "In" both set
    KeyFrame key = SampleKey();
    ReadKeyOptions(form.values, key);
    EXPECT_EQ(key.ease, 1255);
    for (float ease : {0.0f, 1000.0f, 2255.0f, 3100.0f, 4001.0f, 4254.0f}) {
        KeyFrame k = SampleKey();
        k.ease = ease;
        FillKeyOptions(k, form.labels, form.values);
        ReadKeyOptions(form.values, k);
        EXPECT_EQ(k.ease, ease);
    }
}

TEST(KeyOptions, ReadsAFullLineWithoutRunningPastIt) {
    Form form;
    FillKeyOptions(SampleKey(), form.labels, form.values);
    std::memset(form.values[9], '9', kFormLineSize);  // no terminating NUL
    KeyFrame key = SampleKey();
    ReadKeyOptions(form.values, key);
    EXPECT_EQ(key.ease, EaseCode(kEaseOut, 254, true));  // the huge number saturates; its low bits stay even
}

}  // namespace
