// Editing records by field name, and the command line's value parsers.
#include <CommandLine.h>
#include <HostPath.h>
#include <RecordFields.h>

#include <OverlayRecord.h>

#include <gtest/gtest.h>

#include <cstring>

using namespace fexhost;

namespace {

template <class Record>
std::vector<uint8_t> Bytes(const Record& r) {
    std::vector<uint8_t> v(sizeof r);
    std::memcpy(v.data(), &r, sizeof r);
    return v;
}

template <class Record>
Record FromBytes(const std::vector<uint8_t>& v) {
    Record r;
    std::memcpy(&r, v.data(), sizeof r);
    return r;
}

TEST(RecordFields, PlateonFieldsLandAtTheirOffsets) {
    std::vector<uint8_t> bytes = Bytes(overlay::PlateonRecord{});
    std::string error;
    ASSERT_TRUE(SetRecordField(bytes, "path", L"C:\\pictures\\\u00fcber.png", error)) << error;
    ASSERT_TRUE(SetRecordField(bytes, "placement", L"-10,20,110,70", error)) << error;
    ASSERT_TRUE(SetRecordField(bytes, "opacity", L"50", error)) << error;
    const auto r = FromBytes<overlay::PlateonRecord>(bytes);
    EXPECT_EQ(overlay::PathText(r.path), u"C:\\pictures\\\u00fcber.png");
    EXPECT_EQ(r.placement, (overlay::Placement{-10, 20, 110, 70}));
    EXPECT_EQ(r.opacity, 50);
    EXPECT_NE(PrintRecord(bytes).find("placement: -10,20,110,70\nopacity: 50\n"), std::string::npos);
}

TEST(RecordFields, KeyloomKeyMarksTheColourSetAndToleranceWritesBothFields) {
    std::vector<uint8_t> bytes = Bytes(overlay::KeyloomRecord{});
    std::string error;
    ASSERT_TRUE(SetRecordField(bytes, "key", L"0,255,16", error)) << error;
    ASSERT_TRUE(SetRecordField(bytes, "tolerance", L"35", error)) << error;
    ASSERT_TRUE(SetRecordField(bytes, "loop", L"1", error)) << error;
    ASSERT_TRUE(SetRecordField(bytes, "kind", L"2", error)) << error;
    const auto r = FromBytes<overlay::KeyloomRecord>(bytes);
    EXPECT_EQ(r.keySet, 1);
    EXPECT_EQ(r.keyRed, 0);
    EXPECT_EQ(r.keyGreen, 255);
    EXPECT_EQ(r.keyBlue, 16);
    EXPECT_EQ(r.toleranceAbove, 35);
    EXPECT_EQ(r.toleranceBelow, 35);
    EXPECT_EQ(r.loop, 1);
    EXPECT_EQ(r.hold, 0);
    EXPECT_EQ(r.kind, overlay::kMediaGraphReader);
    EXPECT_EQ(r.transparency, 100);
}

TEST(RecordFields, BadNamesAndValuesChangeNothing) {
    const std::vector<uint8_t> plateon = Bytes(overlay::PlateonRecord{});
    const std::vector<uint8_t> keyloom = Bytes(overlay::KeyloomRecord{});
    const std::wstring longPath(300, L'a');
    struct Case {
        const std::vector<uint8_t>* record;
        const char* name;
        const wchar_t* value;
    } cases[] = {
        {&plateon, "key", L"1,2,3"},
        {&plateon, "opacity", L"5O"},
        {&plateon, "placement", L"1,2,3"},
        {&plateon, "placement", L"1,2,3,4,5"},
        {&plateon, "opacity", L""},
        {&keyloom, "opacity", L"50"},
        {&keyloom, "key", L"1,2,256"},
        {&keyloom, "loop", L"2"},
        {&keyloom, "tolerance", L"99999999999"},
        {&plateon, "path", longPath.c_str()},
        // Values the settings windows cannot set.
        {&plateon, "opacity", L"101"},
        {&plateon, "opacity", L"-1"},
        {&keyloom, "transparency", L"101"},
        {&keyloom, "tolerance", L"-1"},
        {&keyloom, "smoothing", L"101"},
        {&keyloom, "kind", L"0"},
        {&keyloom, "kind", L"3"},
        {&plateon, "placement", L"10,10,10,20"},
        {&keyloom, "placement", L"0,30,20,20"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = *c.record;
        std::string error;
        EXPECT_FALSE(SetRecordField(bytes, c.name, c.value, error)) << c.name;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(bytes, *c.record) << c.name;
    }
    std::vector<uint8_t> odd(100);
    std::string error;
    EXPECT_FALSE(SetRecordField(odd, "path", L"x", error));
}

TEST(CommandLine, ValueParsersAcceptExactlyTheirForms) {
    int32_t a = 0, b = 0;
    EXPECT_TRUE(ParseSize(L"720x480", a, b));
    EXPECT_EQ(a, 720);
    EXPECT_EQ(b, 480);
    EXPECT_TRUE(ParseSize(L"8192x8192", a, b));
    for (const wchar_t* bad : {L"0x5", L"5x0", L"720X480", L"720x", L"x480", L"-1x5", L"8193x2", L"2x8193", L"7 x 4"})
        EXPECT_FALSE(ParseSize(bad, a, b)) << bad;
    EXPECT_TRUE(ParseFrames(L"7", a, b));
    EXPECT_EQ(a, 7);
    EXPECT_EQ(b, 7);
    EXPECT_TRUE(ParseFrames(L"3-9", a, b));
    EXPECT_EQ(b, 9);
    for (const wchar_t* bad : {L"9-3", L"-1", L"a", L"3-", L"1-2-3", L""}) EXPECT_FALSE(ParseFrames(bad, a, b)) << bad;
    int64_t n = 0, d = 0;
    EXPECT_TRUE(ParseRate(L"25/1", n, d));
    for (const wchar_t* bad : {L"25", L"25/0", L"0/1", L"/1"}) EXPECT_FALSE(ParseRate(bad, n, d)) << bad;
    uint8_t r, g, bl;
    EXPECT_TRUE(ParseColour(L"colour:FF8001", r, g, bl));
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 128);
    EXPECT_EQ(bl, 1);
    EXPECT_FALSE(ParseColour(L"colour:FF80", r, g, bl));
    EXPECT_FALSE(ParseColour(L"colour:GG0000", r, g, bl));
}

TEST(CommandLine, OptionsGoThroughTheirTableInOrder) {
    std::vector<std::wstring> seen;
    const std::vector<Option> options = {
        {L"--out", true,
         [&](const std::wstring& v) {
             seen.push_back(L"out=" + v);
             return std::string();
         }},
        {L"--flag", false,
         [&](const std::wstring& v) {
             seen.push_back(L"flag" + v);
             return std::string();
         }},
        {L"--bad", true, [&](const std::wstring& v) { return "bad value '" + Utf8(v) + "'"; }},
    };
    EXPECT_EQ(ApplyOptions({L"verb", L"M", L"--flag", L"--out", L"a.bmp", L"--out", L"--flag"}, 2, options, "verb"),
              "");
    EXPECT_EQ(seen, (std::vector<std::wstring>{L"flag", L"out=a.bmp", L"out=--flag"}));
    const struct {
        std::vector<std::wstring> args;
        std::string error;
    } refused[] = {
        {{L"verb", L"M", L"--outs", L"x"}, "verb: unknown option --outs"},
        {{L"verb", L"M", L"x"}, "verb: unknown option x"},
        {{L"verb", L"M", L"--flag", L"--out"}, "verb: --out needs a value"},
        {{L"verb", L"M", L"--bad", L"7"}, "bad value '7'"},
    };
    for (const auto& c : refused) EXPECT_EQ(ApplyOptions(c.args, 2, options, "verb"), c.error);
}

TEST(CommandLine, FramePathNumbersTheFirstPlaceholder) {
    std::wstring out;
    bool numbered = false;
    ASSERT_TRUE(FramePath(L"out/f%04d.bmp", 12, out, numbered));
    EXPECT_EQ(out, L"out/f0012.bmp");
    EXPECT_TRUE(numbered);
    ASSERT_TRUE(FramePath(L"one.tga", 12, out, numbered));
    EXPECT_EQ(out, L"one.tga");
    EXPECT_FALSE(numbered);
    EXPECT_FALSE(FramePath(L"f%s.bmp", 1, out, numbered));
    EXPECT_FALSE(FramePath(L"f%d%d.bmp", 1, out, numbered));
}

}  // namespace
