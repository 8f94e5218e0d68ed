/*
 * Turns a keyframe into the text lines of its options form and turns the accepted lines back into
 * the keyframe. Filling writes whole numbers and flags, where an empty line means unset, and
 * reading takes the same line positions, so both directions rest on one fixed line order. Ease
 * type, speed and the no-curves flag travel together through the key's single ease code.
 */
#include "KeyOptionsValues.h"

#include <cstdio>
#include <cstdlib>

#include "KeyEase.h"

namespace {

using K = FormItemKind;
// The order is the line index used by both directions; the four position lines come first because
// the short variant shows only the first four.
const FormItemSpec kItems[kKeyOptionLines] = {{K::Text, "Horizontal Position"},
                                              {K::Text, "Vertical Position"},
                                              {K::Text, "Width"},
                                              {K::Text, "Rotation"},
                                              {K::Radio, "Eases|Use Default"},
                                              {K::Radio, "In & Out"},
                                              {K::Radio, "In"},
                                              {K::Radio, "Out"},
                                              {K::Radio, "None"},
                                              {K::Slider, "Ease Speed"},
                                              {K::Check, "No Curves"}};

constexpr int kFirstRadio = 4, kSpeedLine = 9, kNoCurvesLine = 10;

// Integer part of a float without the undefined conversion of values out of range.
int WholePart(float v) {
    if (v != v) return 0;
    if (v <= -2147483648.0f) return -0x7fffffff - 1;
    // As a float the bound is 2147483648, so this catches exactly the large values the cast could
    // not hold.
    if (v >= 2147483647.0f) return 0x7fffffff;
    return static_cast<int>(v);
}

void Put(FormLine line, const char* text) { std::snprintf(line, kFormLineSize, "%s", text); }
void PutNumber(FormLine line, int n) { std::snprintf(line, kFormLineSize, "%d", n); }
void PutFlag(FormLine line, bool set) { Put(line, set ? "1" : ""); }
bool IsSet(const FormLine line) { return line[0] != '\0'; }

}  // namespace

void FillKeyOptions(const KeyFrame& key, FormLine labels[kKeyOptionLines], FormLine values[kKeyOptionLines]) {
    PutFormLabels(kItems, kKeyOptionLines, labels);
    PutNumber(values[0], WholePart(key.x));
    PutNumber(values[1], WholePart(key.y));
    PutNumber(values[2], WholePart(key.width));
    PutNumber(values[3], WholePart(key.rotZ));
    const EaseChoice ease = DecodeEase(key.ease);
    for (int type = 0; type <= 4; ++type) PutFlag(values[kFirstRadio + type], ease.type == type);
    PutNumber(values[kSpeedLine], ease.speed);
    PutFlag(values[kNoCurvesLine], ease.noCurves);
}

void ReadKeyOptions(const FormLine values[kKeyOptionLines], KeyFrame& key) {
    // The form keeps 63 characters and a NUL; a line without one must not be read past its end.
    char line[kFormLineSize];
    // Each call overwrites the one shared buffer, so a result must be used up before the next
    // call.
    auto text = [&line, values](int k) {
        std::snprintf(line, sizeof line, "%.*s", kFormLineSize - 1, values[k]);
        return line;
    };
    key.x = static_cast<float>(TypedKeyValue(text(0)));
    key.y = static_cast<float>(TypedKeyValue(text(1)));
    key.width = static_cast<float>(TypedKeyValue(text(2)));
    key.rotZ = static_cast<float>(TypedKeyValue(text(3)));
    // The first radio button selected after "Use Default" gives the ease type.
    int type = kDefaultEaseChoice;
    for (int t = 1; t <= 4 && type == kDefaultEaseChoice; ++t)
        if (IsSet(values[kFirstRadio + t])) type = t;
    key.ease = EncodeEase(type, TypedKeyValue(text(kSpeedLine)), IsSet(values[kNoCurvesLine]));
}

int TypedKeyValue(const char* text) {
    // strtol rather than atoi: a number too long for an int saturates instead of being undefined.
    if (!text) return 0;
    // Conversion stops at the first character that does not fit: "12.7" gives 12, and text that
    // does not start with a number gives 0.
    const long long v = std::strtoll(text, nullptr, 10);
    if (v > 0x7fffffffLL) return 0x7fffffff;
    if (v < -0x7fffffffLL - 1) return -0x7fffffff - 1;
    return static_cast<int>(v);
}

int KeyOptionsLeft(int x) { return x - 250 > 8 ? x - 250 : 8; }
