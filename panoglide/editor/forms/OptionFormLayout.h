// Geometry and value rules of the option forms and the colour chooser, free of any window
// system: item kinds, rows under the pointer, boxes, text shortening, slider values and the
// chooser's grey and hue rows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "EditorGeometry.h"

// Option-form lines are 63 characters and a NUL.
constexpr int kFormLineSize = 64;
using FormLine = char[kFormLineSize];

enum class FormItemKind { Text, Check, Radio, Slider, Colour, Folder, Empty };

struct FormItem {
    FormItemKind kind = FormItemKind::Text;
    std::string text;        // visible label (for a radio: the text beside the button)
    std::string groupTitle;  // first radio of the group: the group's title, else empty
};

// "@C", "@R", "@S", "@L", "@F" select the kind; any other "@x" an empty row; else text.
FormItem ParseFormLabel(const char* label);

// An item as a form's caller describes it. The label line the form reads is the kind's
// prefix and the text ("@R" and "In & Out"); the first radio button of a group gives
// "title|text".
struct FormItemSpec {
    FormItemKind kind;
    const char* text;
};
// The label line of an item (at most 63 characters).
void PutFormLabel(FormLine line, const FormItemSpec& item);
void PutFormLabels(const FormItemSpec* items, int count, FormLine* labels);

// Layout of a form at (x, y) with n items and the widest label m (pixels).
struct FormLayout {
    int x = 0, y = 0, count = 0, widest = 0;
    int LabelRight() const { return x + widest; }  // L
    Rect Form() const;                             // (x, y)-(x + 2m + 16, y + 20n + 78)
    Rect TitleBar() const;
    Rect ValueBox(int k) const;  // B(k)
    Rect OkButton() const;
    Rect CancelButton() const;
    Rect ApplyButton() const;
    // Row under a pointer y: (py - y - 36) / 20 truncated toward zero.
    int RowAt(int pointerY) const;
    // Slider value 0..100 for a pointer x.
    int SliderValueAt(int pointerX) const;
};

// Button answers of a press in a form at row r >= count: 2 Apply, 1 OK, 0 Cancel.
int FormButtonResult(const FormLayout& layout, int row, int pointerX, bool apply);

// Shortens a text to `width` pixels with "..." appended (see OptionForm.cpp for the rule).
using TextMeasure = std::function<int(const std::string&)>;
std::string ShortenText(const std::string& text, int width, const TextMeasure& measure);

// Everything of a path up to and including the last "\" or ":"; empty when it has neither.
std::string FolderPart(const char* path);

// Colour chooser. Models: 0 RGB, 1 HLS, 2 Texture.
enum ChooserModel { kChooserRgb = 0, kChooserHls = 1, kChooserTexture = 2 };
int ChooserLimit(int model);  // 255 RGB, 240 otherwise
// Row under a pointer y for a panel at y: (py - y - 22) / 18, at least 0.
int ChooserRow(int panelY, int pointerY);
// Slider value for a pointer x: t((px - cx) * 100 / 35) within 0..limit.
int ChooserSliderValue(int cx, int pointerX, int limit);
// Colour after moving slider `slider` (0..2) to v in the model.
uint32_t ChooserApplySlider(uint32_t colour, int model, int slider, int v);
// The three slider values of a colour in the model (channels, or H, L, S).
void ChooserSliderValues(uint32_t colour, int model, int values[3]);
// Grey of a click on the grey row, and hue of a click on the hue row.
int ChooserGreyAt(int cx, int pointerX);
int ChooserHueAt(int cx, int pointerX);
// Colours of the cells of the grey and hue rows (i = 0..31).
uint32_t ChooserGreyCell(int i);
uint32_t ChooserHueCell(int i);
// Left edge of cell i of both rows.
int ChooserCellLeft(int cx, int i);

// Colour values: red in the low byte, green in the next, blue in the third.
inline uint32_t ColourValue(int r, int g, int b) {
    return uint32_t(r & 255) | uint32_t(g & 255) << 8 | uint32_t(b & 255) << 16;
}
