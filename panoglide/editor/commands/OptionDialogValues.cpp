#include "OptionDialogValues.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Longer text is cut to the size of a line, terminator included.
void Put(FormLine line, const char* text) { std::snprintf(line, kFormLineSize, "%s", text); }
void PutNumber(FormLine line, long n) { std::snprintf(line, kFormLineSize, "%ld", n); }
// A clear box is an empty line, not "0"; IsOne takes anything but "1" as clear.
void PutFlag(FormLine line, bool set) { Put(line, set ? "1" : ""); }

// A line of the form as a terminated text, even if something filled all 64 bytes.
std::string Text(const FormLine line) { return std::string(line, strnlen(line, kFormLineSize)); }

// The forms write "1" for a checked box or a selected radio button.
bool IsOne(const FormLine line) { return Text(line) == "1"; }

// The standard decimal conversion, kept within an int.
int Decimal(const std::string& text) {
    // Text without a leading number gives 0, and whatever follows the digits is ignored: "12 %"
    // gives 12.
    const long v = std::strtol(text.c_str(), nullptr, 10);
    // Matters where long is wider than int; where they are equal, strtol has already stopped at
    // the same limits.
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// --- Prep Pictures ---
using K = FormItemKind;
const FormItemSpec kPrepLabels[kPrepPicturesLines] = {
    {K::Check, "Video Safe Color"},           {K::Check, "Pre-Blur"},   {K::Slider, "Border Size %"},
    {K::Colour, "Border/Tint Color"},         {K::Slider, "Contrast"},  {K::Slider, "Brightness"},
    {K::Radio, "Color Mode|Normal / Border"}, {K::Radio, "Image Tint"}, {K::Check, "Ignore Alpha Channel"}};
// Positions in kPrepLabels and in the values array. A line added or moved in one must be added or
// moved in the other.
enum PrepLine {
    kVideoColorsLine,
    kPreBlurLine,
    kBorderLine,
    kMatteLine,
    kContrastLine,
    kBrightnessLine,
    kNormalModeLine,
    kTintModeLine,
    kIgnoreAlphaLine
};

// --- Advanced Options ---
const FormItemSpec kAdvancedLabels[kAdvancedOptionsLines] = {
    {K::Check, "Flop Field Order"},          {K::Check, "Flop Top Field"},
    {K::Check, "Multi-Proc Offset"},         {K::Check, "Special Aspect Ratio"},
    {K::Folder, "Alternative Image Folder"}, {K::Check, "Show Pic Errors"},
    {K::Check, "Viewer on 2nd Screen"}};
// Positions in kAdvancedLabels, in the same order.
enum AdvancedLine {
    kFieldSwapLine,
    kFlopTopFieldLine,
    kMultiProcOffsetLine,
    kSpecialAspectLine,
    kFolderLine,
    kShowPicErrorLine,
    kDualScreenLine
};

// --- Viewer aspect ---
const FormItemSpec kAspectLabels[kViewerAspectLines] = {{K::Radio, "Viewer Shape|Square"},
                                                        {K::Radio, "Video 4:3"},
                                                        {K::Radio, "Video 16:9"},
                                                        {K::Radio, "Image"},
                                                        {K::Radio, "Specify"},
                                                        {K::Text, "Specify aspect ratio here"}};
constexpr int kImageLine = 3, kSpecifyLine = 4, kAspectTextLine = 5;
// Height divided by width: 0.75 is 4:3 and 0.5625 is 16:9.
const double kFixedAspects[] = {1.0, 0.75, 0.5625};

// The largest aspect whose mode (× 10000, rounded) still fits an int.
constexpr double kLargestAspect = (INT_MAX - 1.0) / 10000.0;

}  // namespace

// --- Prep Pictures -------------------------------------------------------------------------

int BorderFromForm(bool normalMode, const char* borderText) {
    // A negative border size is how tint mode is stored; FillPrepPictures picks the radio button
    // by that sign.
    if (!normalMode) return -1;
    // A tint mode's "-1" left in the line means no border.
    if (!borderText || std::strchr(borderText, '-')) return 0;
    // No minus sign can reach this point, so normal mode never yields a negative size that would
    // read as tint mode.
    return Decimal(borderText);
}

// Contrast 50 and brightness 60 give 50 + 15360 = 15410. The mask keeps a large contrast from
// spilling into the brightness: 300 is stored as 44.
int ContrastBrightnessPair(int contrast, int brightness) { return (contrast & 255) + brightness * 256; }

void FillPrepPictures(const PrepPictureOptions& options, FormLine labels[kPrepPicturesLines],
                      FormLine values[kPrepPicturesLines]) {
    PutFormLabels(kPrepLabels, kPrepPicturesLines, labels);
    PutFlag(values[kVideoColorsLine], options.videoColors);
    PutFlag(values[kPreBlurLine], options.preBlur != 0);
    PutNumber(values[kBorderLine], options.borderSize);
    PutNumber(values[kMatteLine], options.matteColor);
    PutNumber(values[kContrastLine], ContrastOf(options.contrastBrightness));
    PutNumber(values[kBrightnessLine], BrightnessOf(options.contrastBrightness));
    PutFlag(values[kNormalModeLine], options.borderSize >= 0);
    PutFlag(values[kTintModeLine], options.borderSize < 0);
    PutFlag(values[kIgnoreAlphaLine], options.ignoreAlpha);
}

PrepPictureOptions ReadPrepPictures(const FormLine values[kPrepPicturesLines], int result,
                                    const PrepPictureOptions& saved) {
    // With any other result the edited lines are ignored and the saved options come back whole.
    if (result != 1 && result != 2) return saved;
    PrepPictureOptions options;
    options.videoColors = IsOne(values[kVideoColorsLine]);
    // The form knows only on and off, so a stored strength other than 0 or 1 comes back as 1.
    options.preBlur = IsOne(values[kPreBlurLine]) ? 1 : 0;
    // Only the Normal button is consulted; if it is not set, the result is tint mode, whatever the
    // border line says.
    options.borderSize = BorderFromForm(IsOne(values[kNormalModeLine]), Text(values[kBorderLine]).c_str());
    options.matteColor = Decimal(Text(values[kMatteLine]));
    options.contrastBrightness =
        ContrastBrightnessPair(Decimal(Text(values[kContrastLine])), Decimal(Text(values[kBrightnessLine])));
    options.ignoreAlpha = IsOne(values[kIgnoreAlphaLine]);
    return options;
}

// --- Advanced Options ----------------------------------------------------------------------

void FillAdvancedOptions(const AdvancedOptionValues& options, FormLine labels[kAdvancedOptionsLines],
                         FormLine values[kAdvancedOptionsLines]) {
    PutFormLabels(kAdvancedLabels, kAdvancedOptionsLines, labels);
    PutFlag(values[kFieldSwapLine], options.fieldSwap);
    PutFlag(values[kFlopTopFieldLine], options.flopTopField);
    PutFlag(values[kMultiProcOffsetLine], options.multiProcOffset);
    PutFlag(values[kSpecialAspectLine], false);
    std::snprintf(values[kFolderLine], kFormLineSize, "%.*s", kFormLineSize - 1, options.altImageFolder);
    PutFlag(values[kShowPicErrorLine], options.showPicError);
    PutFlag(values[kDualScreenLine], options.dualScreen);
}

// Updates the five flags in place and returns whether Special Aspect Ratio was checked. The folder
// line is not read, since its text may be shortened; TakeAlternativeFolder handles the folder.
bool ReadAdvancedOptions(const FormLine values[kAdvancedOptionsLines], AdvancedOptionValues& options) {
    options.fieldSwap = IsOne(values[kFieldSwapLine]);
    options.flopTopField = IsOne(values[kFlopTopFieldLine]);
    options.multiProcOffset = IsOne(values[kMultiProcOffsetLine]);
    options.showPicError = IsOne(values[kShowPicErrorLine]);
    options.dualScreen = IsOne(values[kDualScreenLine]);
    return IsOne(values[kSpecialAspectLine]);
}

void TakeAlternativeFolder(const char* preset, const char* sharedPath, char folder[kFolderPathSize]) {
    // Without a path there is no choice to take, and the folder keeps its value.
    if (!sharedPath) return;
    if (preset) {
        // The file dialog starts from the preset without its trailing backslash and leaves it so
        // when it is cancelled: either way nothing was chosen.
        const std::string given(preset, strnlen(preset, kFolderPathSize - 1));
        const std::string now(sharedPath, strnlen(sharedPath, kFolderPathSize - 1));
        if (now == given) return;
        // With the preset "C:\pics\" a returned "C:\pics" counts as unchanged. Without this test
        // FolderPart would be given a folder path as if it were a chosen file.
        if (!given.empty() && given.back() == '\\' && now == given.substr(0, given.size() - 1)) return;
    }
    const std::string chosen(sharedPath, strnlen(sharedPath, kFolderPathSize - 1));
    // Reached only with a path that differs from the preset, or when there was no preset to
    // compare. Only the folder part is kept, cut to the buffer if need be.
    std::snprintf(folder, kFolderPathSize, "%s", FolderPart(chosen.c_str()).c_str());
}

// --- Viewer aspect -------------------------------------------------------------------------

double PictureAspect(int width, int height) { return width > 0 ? static_cast<double>(height) / width : 0.0; }

// Gives the aspect in ten-thousandths, rounded: 0.75 becomes 7500 and 0.5625 becomes 5625, the
// numbers the Render menu compares with.
int AspectModeFor(double aspect) {
    const double units = std::trunc(aspect * 10000 + 0.5);
    // The tests are negated so that a NaN, which fails every comparison, also ends in 0. They come
    // before the cast because converting an out-of-range double to int is undefined.
    if (!(units > INT_MIN) || !(units < INT_MAX)) return 0;  // out of range or not a number
    return static_cast<int>(units);
}

void FillViewerAspect(float aspect, double pictureAspect, FormLine labels[kViewerAspectLines],
                      FormLine values[kViewerAspectLines]) {
    PutFormLabels(kAspectLabels, kViewerAspectLines, labels);
    int selected = kSpecifyLine;
    for (int line = 0; line < 3 && selected == kSpecifyLine; ++line)
        if (aspect == static_cast<float>(kFixedAspects[line])) selected = line;
    if (selected == kSpecifyLine && aspect == static_cast<float>(pictureAspect)) selected = kImageLine;
    for (int line = 0; line <= kSpecifyLine; ++line) PutFlag(values[line], line == selected);
    std::snprintf(values[kAspectTextLine], kFormLineSize, "%0.4f", static_cast<double>(aspect));
}

// Returns false and leaves *aspect untouched when the choice gives no usable value, such as Image
// with a picture aspect of 0.
bool ReadViewerAspect(const FormLine values[kViewerAspectLines], double pictureAspect, double* aspect) {
    double value = 0;
    int selected = kSpecifyLine;
    // The first marked line wins. Specify itself is not tested: it is what remains when none of
    // the four before it is set.
    for (int line = 0; line < kSpecifyLine; ++line)
        if (IsOne(values[line])) {
            selected = line;
            break;
        }
    if (selected < 3)
        value = kFixedAspects[selected];
    else if (selected == kImageLine)
        value = pictureAspect;
    else
        value = std::strtod(Text(values[kAspectTextLine]).c_str(), nullptr);
    // A frame has a positive height; "nan", "inf" and huge numbers have no aspect mode.
    if (!(value > 0) || !(value <= kLargestAspect)) return false;
    // A null pointer is allowed, for a caller that only wants to know whether the form is valid.
    if (aspect) *aspect = value;
    return true;
}
