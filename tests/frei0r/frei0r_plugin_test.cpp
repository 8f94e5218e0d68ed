// The plug-ins' shared skeleton: which texts count as given, the range checks that follow
// from a parameter's row, and a file's two names.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Frei0rPlugin.h"

namespace {

using namespace frei0r_plugin;

TEST(Frei0rPlugin, TextsOfZeroOrNothingAreNotGiven) {
    struct Case {
        const char* text;
        bool given;
    };
    const Case cases[] = {
        {"", false},           {" ", false},          {"0", false},          {"0.0", false},
        {" 0 ", false},        {"-0", false},         {"0.000000", false},   {"logo.png", true},
        {"0.png", true},       {"1", true},           {"25", true},          {"0x00c800", true},
        {"30000/1001", true},  {"/tmp/0", true},      {" logo.png", true},   {"nan", true},
        // MLT's stand-ins for a resource not named yet.
        {"<producer>", false}, {" <tractor> ", false}, {"<>", false},        {"<", true},
        {"<logo.png", true},   {"logo>.png", true},   {"a<b>", true},        {"<a>b", true},
    };
    for (const Case& c : cases) {
        const std::string got = GivenText(c.text);
        EXPECT_EQ(!got.empty(), c.given) << '"' << c.text << '"';
        // A given text is kept as it is, spaces and all: a file may be named so.
        if (c.given) {
            EXPECT_EQ(got, c.text);
        }
    }
}

TEST(Frei0rPlugin, ValuesAreCheckedAgainstTheirRows) {
    const ParamSpec rows[] = {
        Double("edge", 0, -kAnyNumber, kAnyNumber, "any number"),
        Double("opacity", 1, 0, 1, "a fraction"),
        Colour("key", {0, 1, 0}, "a colour"),
        Bool("loop", false, "a flag"),
        Text("picture", "x.png", "a file"),
    };
    ParamValue values[5];
    for (int i = 0; i < 5; ++i) values[i] = DefaultValue(rows[i]);
    EXPECT_EQ(values[1].number, 1);
    EXPECT_EQ(values[2].colour.g, 1.0f);
    EXPECT_EQ(values[4].text, "x.png");

    struct Case {
        int index;
        double number;
        float green;
        const char* why;  // "" when in range
    };
    const Case cases[] = {
        {0, -1e300, 1, ""},
        {0, 5, 1, ""},
        {0, NAN, 1, "the edge must be a number"},
        {1, 0, 1, ""},
        {1, 1, 1, ""},
        {1, 1.01, 1, "the opacity must lie in 0..1"},
        {1, -0.01, 1, "the opacity must lie in 0..1"},
        {1, NAN, 1, "the opacity must lie in 0..1"},
        {2, 0, 1.5f, "the key colour's channels must lie in 0..1"},
        {2, 0, NAN, "the key colour's channels must lie in 0..1"},
        {3, 7, 1, ""},  // a flag is on from 0.5 up, whatever a host sends
    };
    for (const Case& c : cases) {
        ParamValue v[5] = {values[0], values[1], values[2], values[3], values[4]};
        v[c.index].number = c.number;
        v[2].colour.g = c.index == 2 ? c.green : 1.0f;
        std::string why;
        EXPECT_EQ(InRange(rows, v, 0, 5, why), std::string(c.why).empty()) << c.index << " " << c.number;
        EXPECT_EQ(why, c.why);
        // Only the values asked about count: a bad one outside them is not looked at.
        why.clear();
        EXPECT_TRUE(InRange(rows, v, c.index + 1, 5, why)) << why;
    }
}

// A plug-in of two files, each with a second name after the other rows.
enum { kPicture, kOpacity, kRecord, kPictureAgain, kRecordAgain, kRowCount };
const ParamSpec kRows[kRowCount] = {
    Text("picture", "", "a picture"),
    Double("opacity", 1, 0, 1, "a fraction"),
    Text("record", "", "a record"),
    SecondName("resource", kPicture, "the picture again"),
    SecondName("filename", kRecord, "the record again"),
};
const PluginSpec kTwoFiles = {
    "two-files", "test", F0R_PLUGIN_TYPE_FILTER, F0R_COLOR_MODEL_BGRA8888, F0R_COLOR_MODEL_BGRA8888, kRows, kRowCount};

class TwoFiles : public EffectBase {
public:
    TwoFiles() : EffectBase(kTwoFiles, 4, 4) {}
    void Set(int index, const char* text) {
        f0r_param_string s = const_cast<char*>(text);
        SetParam(&s, index);
    }
    std::string Get(int index) const {
        f0r_param_string s = nullptr;
        GetParam(&s, index);
        return s;
    }
    const std::string& Use(int index) const { return values_[index].text; }
    unsigned long Changes() const { return changes_; }
};

// A host that works in RGBA is told the effect's model for it; an effect of one order tells
// every host the same.
TEST(Frei0rPlugin, EachHostIsToldTheColourModelItWorksIn) {
    const PluginSpec either = {"either", "test", F0R_PLUGIN_TYPE_FILTER, F0R_COLOR_MODEL_BGRA8888,
                               F0R_COLOR_MODEL_RGBA8888, kRows, kRowCount};
    struct Case {
        const PluginSpec* spec;
        bool rgbaHost;
        int model;
    };
    const Case cases[] = {
        {&either, false, F0R_COLOR_MODEL_BGRA8888},
        {&either, true, F0R_COLOR_MODEL_RGBA8888},
        {&kTwoFiles, false, F0R_COLOR_MODEL_BGRA8888},
        {&kTwoFiles, true, F0R_COLOR_MODEL_BGRA8888},
    };
    for (const Case& c : cases) {
        f0r_plugin_info_t info{};
        FillPluginInfo(*c.spec, &info, c.rgbaHost);
        EXPECT_EQ(info.color_model, c.model) << c.spec->name << " " << c.rgbaHost;
        EXPECT_EQ(ColourModelFor(*c.spec, c.rgbaHost), c.model);
        EXPECT_EQ(info.num_params, kRowCount);
    }
}

TEST(Frei0rPlugin, AFileUsesItsSecondNameWhenThatIsGiven) {
    struct Case {
        const char* own;
        const char* second;
        const char* use;
    };
    const Case cases[] = {
        {"logo.png", "", "logo.png"},
        {"logo.png", "0", "logo.png"},
        {"logo.png", "<producer>", "logo.png"},
        {"logo.png", "/project/logo.png", "/project/logo.png"},
        {"", "/project/logo.png", "/project/logo.png"},
        {"0", "/project/logo.png", "/project/logo.png"},
        {"0", "0", "0"},  // not given either way: the effect's own rule says so
    };
    for (const Case& c : cases) {
        // In either order, as hosts set them.
        for (bool secondFirst : {false, true}) {
            TwoFiles e;
            if (secondFirst) e.Set(kPictureAgain, c.second);
            e.Set(kPicture, c.own);
            if (!secondFirst) e.Set(kPictureAgain, c.second);
            EXPECT_EQ(e.Use(kPicture), c.use) << c.own << " / " << c.second;
            // Each name hands back what was set under it; the record is left alone.
            EXPECT_EQ(e.Get(kPicture), c.own);
            EXPECT_EQ(e.Get(kPictureAgain), c.second);
            EXPECT_EQ(e.Use(kRecord), "");
        }
    }
}

TEST(Frei0rPlugin, ASecondNameCountsAsAChangeOnlyWhenTheFileToUseChanges) {
    TwoFiles e;
    e.Set(kRecord, "a.rec");
    const unsigned long first = e.Changes();
    EXPECT_EQ(e.Use(kRecord), "a.rec");
    // Set again before every frame, or a second name that is not given: nothing to work out.
    e.Set(kRecord, "a.rec");
    e.Set(kRecordAgain, "0");
    e.Set(kRecordAgain, "");
    EXPECT_EQ(e.Changes(), first);
    e.Set(kRecordAgain, "/project/a.rec");
    EXPECT_EQ(e.Use(kRecord), "/project/a.rec");
    EXPECT_EQ(e.Changes(), first + 1);
    // The own name changing under a given second name changes nothing to use.
    e.Set(kRecord, "b.rec");
    EXPECT_EQ(e.Use(kRecord), "/project/a.rec");
    EXPECT_EQ(e.Changes(), first + 1);
    // The second name taken away: the own name's file again.
    e.Set(kRecordAgain, "<producer>");
    EXPECT_EQ(e.Use(kRecord), "b.rec");
    EXPECT_EQ(e.Changes(), first + 2);
    EXPECT_EQ(e.Use(kPicture), "");
}

}  // namespace
