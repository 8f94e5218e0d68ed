// The plug-ins' shared skeleton: which texts count as given, and the range checks that
// follow from a parameter's row.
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

}  // namespace
