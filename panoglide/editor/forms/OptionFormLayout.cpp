/*
 * Turns the label lines of an option form into typed items and back, and places everything in the
 * forms and the colour chooser by arithmetic alone. Pointer positions go through the same offsets
 * as the boxes: RowAt divides by the 20-pixel row pitch that ValueBox and the buttons use, and
 * FormButtonResult reads the rows after the last item as buttons. The chooser functions keep no
 * state: the packed colour is the whole truth, and slider values are derived from it for each
 * change. A changed offset must therefore be changed in both the drawing and the hit-test
 * function.
 */
#include "OptionFormLayout.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "HlsColour.h"

// A null label gives an empty text item. "@" alone gives an Empty item, and the text pointer then
// stays on the NUL instead of stepping past it.
FormItem ParseFormLabel(const char* label) {
    FormItem item;
    if (!label || label[0] != '@') {
        item.text = label ? label : "";
        return item;
    }
    const char kind = label[1];
    const char* text = kind ? label + 2 : label + 1;
    switch (kind) {
        case 'C': item.kind = FormItemKind::Check; break;
        case 'R': item.kind = FormItemKind::Radio; break;
        case 'S': item.kind = FormItemKind::Slider; break;
        case 'L': item.kind = FormItemKind::Colour; break;
        case 'F': item.kind = FormItemKind::Folder; break;
        default: item.kind = FormItemKind::Empty; break;
    }
    item.text = text;
    if (item.kind == FormItemKind::Radio) {
        // Only the first bar splits: "@RSize|Small" gives the title "Size" and the text "Small".
        // Without a bar the title stays empty.
        const std::string::size_type bar = item.text.find('|');
        if (bar != std::string::npos) {
            item.groupTitle = item.text.substr(0, bar);
            item.text = item.text.substr(bar + 1);
        }
    }
    return item;
}

// The prefix counts towards the 63 characters, so a prefixed item keeps at most 61 of its text.
// Plain text gets no prefix and must not begin with '@', or ParseFormLabel reads it as another
// kind.
void PutFormLabel(FormLine line, const FormItemSpec& item) {
    const char* prefix = "";
    switch (item.kind) {
        case FormItemKind::Text: break;
        case FormItemKind::Check: prefix = "@C"; break;
        case FormItemKind::Radio: prefix = "@R"; break;
        case FormItemKind::Slider: prefix = "@S"; break;
        case FormItemKind::Colour: prefix = "@L"; break;
        case FormItemKind::Folder: prefix = "@F"; break;
        case FormItemKind::Empty: prefix = "@E"; break;
    }
    std::snprintf(line, kFormLineSize, "%s%s", prefix, item.text ? item.text : "");
}

void PutFormLabels(const FormItemSpec* items, int count, FormLine* labels) {
    for (int k = 0; k < count; ++k) PutFormLabel(labels[k], items[k]);
}

// The 78 pixels beyond the rows hold the title bar above and two button rows below. With 3 items
// the form is 138 high, OK spans 96 to 112 and Cancel 116 to 132.
Rect FormLayout::Form() const { return {x, y, x + 2 * widest + 16, y + 20 * count + 78}; }

Rect FormLayout::TitleBar() const { return {x + 8, y + 8, Form().right - 8, y + 24}; }

Rect FormLayout::ValueBox(int k) const {
    return {LabelRight() + 16, y + 36 + 20 * k, Form().right - 8, y + 52 + 20 * k};
}

Rect FormLayout::OkButton() const {
    const int right = Form().right;
    return {right - 68, y + 36 + 20 * count, right - 8, y + 52 + 20 * count};
}

Rect FormLayout::CancelButton() const {
    Rect r = OkButton();
    r.top += 20;
    r.bottom += 20;
    return r;
}

Rect FormLayout::ApplyButton() const {
    const Rect cancel = CancelButton();
    return {x + 8, cancel.top, x + 68, cancel.bottom};
}

// Rows past the items are not cut off: count is the OK row and count + 1 the row of Cancel and
// Apply.
int FormLayout::RowAt(int pointerY) const {
    const int offset = pointerY - y - 36;
    // Truncation toward zero folds the 19 pixels above the first row into row 0; higher
    // up there is no row.
    if (offset <= -20) return -1;
    return offset / 20;
}

int FormLayout::SliderValueAt(int pointerX) const {
    // A form whose labels are narrower than the slider's margins would divide by zero or
    // less; one pixel of travel is the least it gets.
    const int travel = std::max(widest - 34, 1);
    // Travel starts at the left edge of the value box. With widest 134 it is 100 pixels long, so a
    // pointer 66 right of LabelRight gives 50.
    double f = double(pointerX - LabelRight() - 16) / travel;
    f = std::clamp(f, 0.0, 1.0);
    return static_cast<int>(100 * f);
}

int FormButtonResult(const FormLayout& layout, int row, int pointerX, bool apply) {
    // Apply shares its row with Cancel, so it must be tested first, by x alone.
    if (apply && pointerX < layout.x + 80) return 2;
    return row > layout.count ? 0 : 1;
}

// At 10 pixels a character and a width of 70, "Panorama" is cut until 40 pixels remain, giving
// "Pano...". If even the dots are too wide, as many dots as fit are returned.
std::string ShortenText(const std::string& text, int width, const TextMeasure& measure) {
    if (measure(text) <= width) return text;
    static const std::string suffix = "...";
    const int suffixWidth = measure(suffix);
    if (suffixWidth > width) {
        std::string s = suffix;
        while (!s.empty() && measure(s) > width) s.pop_back();
        return s;
    }
    std::string s = text;
    while (!s.empty() && measure(s) + suffixWidth > width) s.pop_back();
    return s + suffix;
}

std::string FolderPart(const char* path) {
    if (!path) return std::string();
    const char* end = nullptr;
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == ':') end = p + 1;
    return end ? std::string(path, end) : std::string();
}

int ChooserLimit(int model) { return model == kChooserRgb ? 255 : 240; }

int ChooserRow(int panelY, int pointerY) { return std::max((pointerY - panelY - 22) / 18, 0); }

// Here 35 pixels make 100 units: the HLS limit of 240 is reached 84 pixels right of cx, the RGB
// limit of 255 at 90.
int ChooserSliderValue(int cx, int pointerX, int limit) { return std::clamp((pointerX - cx) * 100 / 35, 0, limit); }

namespace {
int Red(uint32_t c) { return c & 255; }
int Green(uint32_t c) { return (c >> 8) & 255; }
int Blue(uint32_t c) { return (c >> 16) & 255; }
}  // namespace

void ChooserSliderValues(uint32_t colour, int model, int values[3]) {
    if (model == kChooserRgb) {
        values[0] = Red(colour);
        values[1] = Green(colour);
        values[2] = Blue(colour);
        return;
    }
    const Hls hls = RgbToHls(Red(colour), Green(colour), Blue(colour));
    values[0] = hls.hue;
    values[1] = hls.lightness;
    values[2] = hls.saturation;
}

// The two other sliders are recomputed from the colour, so in any model but RGB they make a round
// trip through RGB with each move. The slider index is clamped because ChooserRow has no upper
// bound.
uint32_t ChooserApplySlider(uint32_t colour, int model, int slider, int v) {
    int values[3];
    ChooserSliderValues(colour, model, values);
    values[std::clamp(slider, 0, 2)] = v;
    if (model == kChooserRgb) return ColourValue(values[0], values[1], values[2]);
    const Rgb rgb = HlsToRgb(values[0], values[1], values[2]);
    return ColourValue(rgb.red, rgb.green, rgb.blue);
}

// The row runs from cx - 100 to cx + 100 at 1.28 grey levels a pixel. The centre gives 128, and
// the right end computes 256, hence the clamp.
int ChooserGreyAt(int cx, int pointerX) { return std::clamp((128 * (pointerX - cx) + 12800) / 100, 0, 255); }

int ChooserHueAt(int cx, int pointerX) { return std::min((12 * (pointerX - cx) + 1200) / 10, 255); }

uint32_t ChooserGreyCell(int i) { return ColourValue(8 * i, 8 * i, 8 * i); }

// Hue steps of 7.5 match ChooserHueAt, where a cell's 6.25 pixels at 1.2 a pixel are also 7.5.
uint32_t ChooserHueCell(int i) {
    const Rgb rgb = HlsToRgb(static_cast<int>(7.5 * i), 120, 240);
    return ColourValue(rgb.red, rgb.green, rgb.blue);
}

// Truncation makes cells 6 or 7 pixels wide: the left edges lie at 0, 6, 12, 18 and 25 from the
// row's start.
int ChooserCellLeft(int cx, int i) { return cx - 100 + static_cast<int>(6.25 * i); }
