// The colour chooser: RGB or HLS sliders, grey and hue rows, drawn on the owner's client
// area and run by its own loop.

#include "CrossPlatform.h"
#include "HlsColour.h"
#include "Utilities.h"

namespace {

const RgbColour kBlack = MakeColour(0, 0, 0);
const RgbColour kPanelGrey = MakeColour(192, 192, 192);
const RgbColour kDisabledGrey = MakeColour(128, 128, 128);

int gRememberedModel = kChooserHls;

}  // namespace

int RememberedChooserModel() { return gRememberedModel; }
void SetRememberedChooserModel(int model) { gRememberedModel = model; }

// Draws the controls in place from colour and model, so ChooseColour simply calls it again after a
// change. Slider labels are written over whatever is there; when the model changes, the caller
// clears them first. The window surface must already be taken.
void PaintPanel(uint32_t colour, int cx, int top, int model) {
    static const char* const kRgbLabels[] = {"Red", "Green", "Blue"};
    static const char* const kHlsLabels[] = {"Hue", "Luminance", "Saturation"};
    const char* const* labels = model == kChooserRgb ? kRgbLabels : kHlsLabels;
    const int limit = ChooserLimit(model);
    int values[3];
    ChooserSliderValues(colour, model, values);
    SelectFont(kFont12);
    for (int i = 0; i < 3; ++i) DrawText(kBlack, labels[i], cx - 8, top + 18 * i, kAlignRight);
    SelectFont(kFont10);
    // The bar position is a percentage of the model's limit, cut to a whole number: 60 of a limit
    // of 240 gives 25.
    for (int i = 0; i < 3; ++i)
        Slider(kPanelGrey, MakeColour(96, 96, 96), {cx + 8, top + 3 + 18 * i, cx + 78, top + 14 + 18 * i},
               values[i] * 100 / limit, limit, true);
    const Rect swatch = {cx - 40, top + 58, cx - 8, top + 86};
    FillRect(colour, swatch);
    FrameRect(kBlack, swatch, 1, 0);
    static const char* const kModels[] = {"RGB", "HLS", "Texture"};
    for (int i = 0; i < 3; ++i) {
        const RgbColour ink = i == kChooserTexture ? kDisabledGrey : kBlack;
        const Rect button = {cx + 8, top + 57 + 18 * i, cx + 19, top + 68 + 18 * i};
        // A button drawn unselected adds no fill, so the one selected before is cleared first.
        FillRect(kPanelGrey, button);
        RadioCircle(ink, button, model == i);
        DrawText(ink, kModels[i], cx + 24, top + 55 + 18 * i, kAlignLeft);
    }
    const Rect texture = {cx - 100, top + 90, cx - 8, top + 106};
    FillRect(kPanelGrey, texture);
    FrameRoundRect(kDisabledGrey, texture, 8, 1, 0);
    DrawText(kDisabledGrey, "None", cx - 54, top + 91, kAlignCentre);
    for (int i = 0; i < 32; ++i) {
        const int left = ChooserCellLeft(cx, i);
        FillRect(ChooserGreyCell(i), {left, top + 111, left + 8, top + 130});
        // The hue row starts one pixel above the grey row's bottom and is drawn later, so it owns
        // the shared line.
        FillRect(ChooserHueCell(i), {left, top + 129, left + 8, top + 148});
    }
    FrameRoundRect(kBlack, {cx + 50, top + 166, cx + 100, top + 181}, 8, 1, 0);
    DrawText(kBlack, "OK", cx + 75, top + 166, kAlignCentre);
    FrameRoundRect(kBlack, {cx - 30, top + 166, cx + 40, top + 181}, 8, 1, 0);
    DrawText(kBlack, "Cancel", cx + 5, top + 166, kAlignCentre);
}

// Returns 1 for OK and 0 for any other end. Changes collect in current and reach *colour only
// after OK; otherwise the opening value is written back, so a caller may use *colour without
// testing the result.
int ChooseColour(WindowHandle owner, int x, int y, uint32_t* colour, const FileRef* texture, const char* title) {
    if (!owner || !colour) return 0;
    // No texture is ever handed over, so a remembered Texture model shows as HLS.
    int model = gRememberedModel;
    if (model == kChooserTexture && !texture) model = kChooserHls;
    int limit = ChooserLimit(model);
    const uint32_t opening = *colour;
    uint32_t current = opening;
    const int cx = x + 115, top = y + 40;

    TakeWindowSurface(owner);
    SelectFont(kFont10, -1, 1);
    FillRect(kPanelGrey, {x, y, x + 230, y + 230});
    FillRoundRect(kBlack, {x + 4, y + 4, x + 226, y + 24}, 4);
    DrawText(MakeColour(255, 255, 255), title ? title : "", x + 115, y + 6, kAlignCentre);
    Bevel(MakeColour(255, 255, 255), MakeColour(64, 64, 64), {x, y, x + 229, y + 229}, 1);
    PaintPanel(current, cx, top, model);

    int result = -1;
    int slider = -1;  // the slider being dragged
    LayerMessage msg;
    while (result < 0) {
        if (!GetMessage(&msg)) {
            PostQuitWhenIdle(static_cast<int>(msg.wparam));  // the editor's loop ends on it
            result = 0;
            break;
        }
        // Pointer coordinates are signed 16-bit values: left of or above the client area, 0xFFFF
        // has to read as -1, not 65535.
        const int px = static_cast<short>(LowWord(msg.lparam)), py = static_cast<short>(HighWord(msg.lparam));
        const int r = ChooserRow(y, py);
        switch (msg.message) {
            case kMsgKeyDown:
            case kMsgChar:
                if (msg.wparam == kKeyEscape) result = 0;
                break;
            case kMsgLeftButtonDown:
            case kMsgLeftButtonDoubleClick:
                // Rows up to 1 take slider 0, row 2 slider 1 and row 3 slider 2. The press only
                // selects; the value first changes on a mouse move.
                if (msg.window == owner && r <= 3) slider = r <= 1 ? 0 : r - 1;
                break;
            case kMsgMouseMove:
                if (slider >= 0 && msg.window == owner) {
                    current = ChooserApplySlider(current, model, slider, ChooserSliderValue(cx, px, limit));
                    PaintPanel(current, cx, top, model);
                }
                break;
            case kMsgLeftButtonUp:
                slider = -1;
                // The drag has ended before the position is tested, and a release outside the
                // panel cancels even when it ends a slider drag.
                if (msg.window != owner || px < x || px > x + 230 || py < y || py > y + 230) {
                    result = 0;
                } else if (y + 200 < py && py < y + 220 && cx + 50 < px && px < cx + 100) {
                    result = 1;
                } else if (y + 200 < py && py < y + 220 && cx - 30 < px && px < cx + 40) {
                    result = 0;
                } else {
                    if (r >= 4 && r <= 6 && cx < px && px < cx + 20) {
                        // The two models' labels differ in width, so the old ones are wiped before
                        // PaintPanel writes the new text.
                        FillRect(kPanelGrey, {x + 12, y + 38, cx - 7, y + 96});
                        // Rows 5 and 6 both give HLS, so a click on Texture never selects it.
                        model = r == 4 ? kChooserRgb : kChooserHls;
                        limit = ChooserLimit(model);
                        // Stored at the click, so the choice outlasts a later Cancel.
                        gRememberedModel = model;
                    } else if (r == 7) {
                        const int g = ChooserGreyAt(cx, px);
                        current = ColourValue(g, g, g);
                    } else if (r == 8) {
                        // Only the hue comes from the cell; luminance and saturation are fixed, so
                        // those of the former colour are lost.
                        const Rgb rgb = HlsToRgb(ChooserHueAt(cx, px), 120, 240);
                        current = ColourValue(rgb.red, rgb.green, rgb.blue);
                    }
                    PaintPanel(current, cx, top, model);
                }
                break;
            default: break;
        }
    }
    // Wipes one pixel beyond the panel on each side; what lay underneath is the owner's to redraw,
    // as the option form does with its Paint after the call.
    FillRect(kPanelGrey, {x - 1, y - 1, x + 231, y + 231});
    SelectFont(kNoFont);
    ReleaseWindowSurface(owner);
    *colour = result == 1 ? current : opening;
    return result;
}
