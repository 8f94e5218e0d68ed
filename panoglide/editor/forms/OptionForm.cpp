// Option forms: labelled items drawn on the owner's client area and run by their own loop.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "CrossPlatform.h"
#include "Utilities.h"

namespace {

const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kFormGrey = RGB(192, 192, 192);
const COLORREF kShadow = RGB(64, 64, 64);
constexpr int kEditBoxId = 123456;

// Widths depend on the font selected at the moment, so the form's font has to be chosen before
// this is called. The raw label string is measured, and no labels give 0.
int WidestLabel(int count, const FormLine* labels) {
    int widest = 0;
    for (int k = 0; k < count; ++k) widest = std::max(widest, TextWidth(labels[k]));
    return widest;
}

bool IsSet(const char* value) { return value[0] != '\0'; }

void SetValue(FormLine& value, const char* text) { std::snprintf(value, kFormLineSize, "%s", text); }

void PaintButton(const Rect& r, const char* caption) {
    FrameRoundRect(kBlack, r, 10, 1, 0);
    DrawText(kBlack, caption, r.left + 30, r.bottom - 14, TA_CENTER);
}

void PaintItem(const FormLayout& layout, int k, const FormItem& item, const char* value, int radioCount) {
    const Rect b = layout.ValueBox(k);
    const int labelX = layout.LabelRight() + 12;
    const int textTop = b.bottom - 14;
    auto label = [&](bool colon) {
        std::string text = item.text;
        if (colon) text += ":";
        DrawText(kBlack, text.c_str(), labelX, textTop, TA_RIGHT);
    };
    switch (item.kind) {
        case FormItemKind::Text:
            label(true);
            FillRect(kWhite, b);
            FrameRect(kBlack, b, 1, 0);
            DrawText(kBlack, value, b.left + 4, textTop, TA_LEFT);
            break;
        case FormItemKind::Check:
            label(false);
            CheckBox(kWhite, {b.left, b.bottom - 14, b.left + 12, b.bottom - 2}, IsSet(value));
            break;
        case FormItemKind::Radio: {
            RadioCircle(kBlack, {b.left, b.bottom - 12, b.left + 9, b.bottom - 3}, IsSet(value));
            DrawText(kBlack, item.text.c_str(), layout.LabelRight() + 30, textTop, TA_LEFT);
            if (!item.groupTitle.empty()) {
                // The bracket spans the whole group, with the title in the gap of its
                // vertical line.
                const int tw = TextWidth(item.groupTitle.c_str());
                // g is the number of 20-pixel steps from the first radio button to the last, which
                // must follow on consecutive rows. With five buttons g is 4: the line runs from vb
                // - 8 to vb + 24, leaves the title's gap and goes on from vb + 40 to vb + 72.
                const int g = radioCount - 1;
                const int lx = b.left - tw, vb = b.bottom;
                Line(kBlack, lx, vb - 8, lx, vb + 10 * g - 16, 1, 0);
                Line(kBlack, lx, vb + 10 * g, lx, vb + 20 * g - 8, 1, 0);
                Line(kBlack, lx, vb - 8, b.left - 8, vb - 8, 1, 0);
                Line(kBlack, lx, vb + 20 * g - 8, b.left - 8, vb + 20 * g - 8, 1, 0);
                DrawText(kBlack, item.groupTitle.c_str(), lx, vb + 10 * g - 14, TA_CENTER);
            }
            break;
        }
        case FormItemKind::Slider:
            label(true);
            Slider(kFormGrey, RGB(96, 96, 96), {b.left, b.top + 5, b.right - 19, b.bottom}, std::atoi(value), 100,
                   true);
            break;
        case FormItemKind::Colour:
            label(true);
            FillRect(static_cast<COLORREF>(std::strtol(value, nullptr, 10)), b);
            FrameRect(kBlack, b, 1, 0);
            break;
        case FormItemKind::Folder: {
            label(true);
            FillRect(RGB(224, 224, 224), b);
            FrameRect(kBlack, b, 1, 0);
            const std::string shown =
                ShortenText(value, (b.right - b.left) - 9, [](const std::string& s) { return TextWidth(s.c_str()); });
            DrawText(kBlack, shown.c_str(), b.left + 4, textTop, TA_LEFT);
            break;
        }
        case FormItemKind::Empty: break;
    }
}

int CountRadios(int count, const FormLine* labels) {
    int radios = 0;
    for (int k = 0; k < count; ++k)
        if (ParseFormLabel(labels[k]).kind == FormItemKind::Radio) ++radios;
    return radios;
}

// The form's running state between messages.
struct FormRun {
    HWND owner = nullptr;
    FormLayout layout;
    int count = 0;
    const FormLine* labels = nullptr;
    // The caller's own lines, changed as the user works. Nothing is put back on cancel, so a
    // caller must look at the result before using them.
    FormLine* values = nullptr;
    const char* title = nullptr;
    bool apply = false;
    EditBox edit;
    // Index of the line the open edit box writes to, -1 while none is open.
    int editItem = -1;
    bool dragging = false;

    void Paint() { PaintForm(layout.x, layout.y, count, labels, values, title, apply); }

    // Does nothing without an open box, so any path may call it first. The text is fetched before
    // the box is destroyed, and painting is left to the caller.
    void CommitEdit() {
        if (!edit.IsOpen()) return;
        char text[kFormLineSize] = {};
        edit.GetText(text, sizeof text);
        if (editItem >= 0 && editItem < count) SetValue(values[editItem], text);
        edit.DestroyEditBox();
        editItem = -1;
    }

    // The row is looked up from the pointer each time, so a drag that strays onto a row without a
    // slider changes nothing.
    void SetSliderFrom(int px, int py) {
        const int r = layout.RowAt(py);
        if (r < 0 || r >= count || ParseFormLabel(labels[r]).kind != FormItemKind::Slider) return;
        char text[16];
        std::snprintf(text, sizeof text, "%d", layout.SliderValueAt(px));
        SetValue(values[r], text);
        Paint();
    }

    // Also needed after the colour chooser, which ends by dropping the font and releasing the
    // surface.
    void RetakeSurface() {
        TakeWindowSurface(owner);
        SelectFont(kFont8, -1, 1);
    }

    void OpenEdit(int r) {
        if (edit.CreateEditBox(owner, layout.LabelRight() + 15, layout.y + 36 + 20 * r, layout.widest - 8, 20,
                               kEditBoxId, kFont8)) {
            editItem = r;
            edit.SetText(values[r], true);
            edit.Focus();
        }
    }

    // Tab: the edit box moves to the next text field (Shift+Tab: the one before), round the
    // form; the text typed so far is kept first.
    void MoveEdit(bool backwards) {
        // Taken first because CommitEdit resets editItem.
        const int from = editItem;
        CommitEdit();
        // Without an open box the start is chosen so that the first step lands on item 0 forwards
        // and on the last item backwards.
        const int start = from >= 0 ? from : (backwards ? 0 : count - 1);
        for (int step = 1; step <= count; ++step) {
            // C++ remainders keep the sign: with 11 items, one step back from 0 gives -1, and
            // adding 11 before the second remainder makes it 10.
            const int r = ((backwards ? start - step : start + step) % count + count) % count;
            if (ParseFormLabel(labels[r]).kind != FormItemKind::Text) continue;
            Paint();
            OpenEdit(r);
            return;
        }
        Paint();
    }

    // Enter accepts and Escape cancels wherever the keyboard focus is, the edit box included
    // (it holds the focus while it is open, so it receives the keys typed on a display);
    // Tab walks the text fields. Returns -1 for the other keys, which the edit box gets.
    int Key(WPARAM key) {
        switch (key) {
            case VK_ESCAPE: return 0;
            case VK_RETURN: return 1;
            // A negative key state means Shift is down. -2 tells Run that the key is used up and
            // must not reach the edit box.
            case VK_TAB: MoveEdit(::GetKeyState(VK_SHIFT) < 0); return -2;
            default: return -1;
        }
    }

    // Returns -1 to go on, else the form's result.
    int LeftButtonDown(int px, int py) {
        // Comes before any test, so typed text is kept whatever the click hits.
        CommitEdit();
        const int offset = py - layout.y - 36;
        // Rows are 20 pixels high from layout.y + 36. The division below rounds toward zero, so
        // offsets -19 to -1 also fall into row 0, while -20 and less is ignored here, before the
        // outside test can cancel.
        if (offset <= -20) return -1;
        const int r = offset / 20;
        const Rect form = layout.Form();
        if (px < form.left || px > form.right || py < form.top || py > form.bottom) return 0;
        if (r >= count) return FormButtonResult(layout, r, px, apply);
        if (px <= layout.LabelRight() + 12) return -1;
        const FormItem item = ParseFormLabel(labels[r]);
        switch (item.kind) {
            case FormItemKind::Radio:
                // Clearing every radio line first keeps at most one set; clicking the selected one
                // leaves it selected.
                for (int k = 0; k < count; ++k)
                    if (ParseFormLabel(labels[k]).kind == FormItemKind::Radio) values[k][0] = '\0';
                SetValue(values[r], "1");
                break;
            case FormItemKind::Check: SetValue(values[r], IsSet(values[r]) ? "" : "1"); break;
            case FormItemKind::Slider:
                dragging = true;
                SetSliderFrom(px, py);
                break;
            case FormItemKind::Colour: {
                // The chooser takes the same surface itself, so the form lets go of it first. The
                // chooser's result is not needed: after a cancel the colour comes back unchanged.
                ReleaseWindowSurface(owner);
                uint32_t colour = static_cast<uint32_t>(std::strtol(values[r], nullptr, 10));
                ChooseColour(owner, layout.x, layout.y, &colour, nullptr, "Choose Color");
                char text[24];
                std::snprintf(text, sizeof text, "%ld", static_cast<long>(colour));
                SetValue(values[r], text);
                RetakeSurface();
                break;
            }
            case FormItemKind::Folder: {
                ReleaseWindowSurface(owner);
                char filter[] = "All Files (*.*)|*.*|";
                // Only an accepted dialog changes the line, which may cut a long folder; the full
                // path stays in gEditorFileLocation.
                if (AskOpenFile(owner, &gEditorFileLocation, filter, ".bmp", nullptr))
                    SetValue(values[r], FolderPart(gEditorFileLocation.path).c_str());
                RetakeSurface();
                break;
            }
            case FormItemKind::Text:
                // Painted before the box opens, and the return skips the Paint at the end, which
                // would come after the box is open.
                Paint();
                OpenEdit(r);
                return -1;
            case FormItemKind::Empty: break;
        }
        Paint();
        return -1;
    }

    int Run() {
        MSG msg;
        for (;;) {
            if (!GetMessage(&msg)) {
                // The quit message belongs to the editor's loop: hand it back and cancel.
                PostQuitMessage(static_cast<int>(msg.wParam));
                return 0;
            }
            // Escape, Return and Tab have the same number as key code and as character, so one
            // test serves both messages. It precedes the edit box's dispatch, or the box would
            // take these keys.
            if (msg.message == WM_KEYDOWN || msg.message == WM_CHAR) {
                const int result = Key(msg.wParam);
                if (result >= 0) return result;
                if (result == -2) continue;
            }
            if (edit.IsOpen() && msg.hwnd == edit.Handle()) {
                DispatchMessage(msg);  // the edit box works as usual
                continue;
            }
            const int px = static_cast<short>(LOWORD(msg.lParam)), py = static_cast<short>(HIWORD(msg.lParam));
            switch (msg.message) {
                case WM_LBUTTONDOWN:
                case WM_LBUTTONDBLCLK: {  // the second click of a quick pair
                    if (msg.hwnd != owner) return 0;
                    const int result = LeftButtonDown(px, py);
                    if (result >= 0) return result;
                    break;
                }
                case WM_LBUTTONUP: dragging = false; break;
                case WM_MOUSEMOVE:
                    if (dragging && msg.hwnd == owner) SetSliderFrom(px, py);
                    break;
                default: break;
            }
        }
    }
};

}  // namespace

// Rebuilds the layout from its arguments alone, so it must get the same position, count and labels
// as the running form for clicks to match what is drawn.
void PaintForm(int x, int y, int count, const FormLine* labels, const FormLine* values, const char* title, bool apply) {
    FormLayout layout;
    layout.x = x;
    layout.y = y;
    layout.count = count;
    layout.widest = WidestLabel(count, labels);
    const Rect form = layout.Form();
    FillRect(kFormGrey, form);
    Bevel(kWhite, kShadow, {form.left, form.top, form.right - 1, form.bottom - 1}, 1);
    FillRoundRect(kBlack, layout.TitleBar(), 4);
    DrawText(kWhite, title ? title : "", x + layout.widest + 8, y + 9, TA_CENTER);
    const int radios = CountRadios(count, labels);
    for (int k = 0; k < count; ++k) PaintItem(layout, k, ParseFormLabel(labels[k]), values[k], radios);
    PaintButton(layout.OkButton(), "OK");
    PaintButton(layout.CancelButton(), "Cancel");
    if (apply) PaintButton(layout.ApplyButton(), "Apply");
}

int RunForm(HWND owner, int x, int y, int count, const FormLine* labels, FormLine* values, const char* title) {
    if (!owner || !labels || !values) return 0;
    FormRun run;
    run.owner = owner;
    // A negative count asks for the Apply button: -6 means six items with Apply.
    run.count = std::abs(count);
    run.labels = labels;
    run.values = values;
    run.title = title;
    run.apply = count < 0;
    // Labels are drawn with a transparent background on the form's grey.
    run.RetakeSurface();
    run.layout.x = x;
    run.layout.y = y;
    run.layout.count = run.count;
    // Measured after RetakeSurface has selected the font; PaintForm measures under the same font,
    // so both arrive at the same width.
    run.layout.widest = WidestLabel(run.count, labels);
    run.Paint();
    const int result = run.Run();
    // Enter ends the loop with the edit box still open; this stores its text and removes the box
    // before the caller reads the lines.
    run.CommitEdit();
    SelectFont(kNoFont);
    ReleaseWindowSurface(owner);
    return result;
}
