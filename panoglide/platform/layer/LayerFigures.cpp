// The figures drawn only from the layer's primitives (lines, ellipses, rectangles, text,
// bitmaps): bevels, radio circles, check boxes, sliders and image buttons.
#include <cstdio>

#include "CrossPlatform.h"

void Bevel(RgbColour light, RgbColour dark, const Rect& r, int width) {
    Line(light, r.left, r.bottom, r.left, r.top, width, 0);
    Line(light, r.left, r.top, r.right, r.top, width, 0);
    Line(dark, r.right, r.top, r.right, r.bottom, width, 0);
    // A line leaves out its end point, so ending at left - 1 still paints the corner at left.
    // Drawn last, it turns that corner dark.
    Line(dark, r.right, r.bottom, r.left - 1, r.bottom, width, 0);
}

void RadioCircle(RgbColour colour, const Rect& rect, bool selected) {
    FrameEllipse(colour, rect, 1, 0);
    if (selected) FillEllipse(colour, {rect.left + 2, rect.top + 2, rect.right - 1, rect.bottom - 1});
}

void CheckBox(RgbColour colour, const Rect& rect, bool checked) {
    FillRect(colour, rect);
    FrameRect(MakeColour(0, 0, 0), rect, 1, 0);
    if (!checked) return;
    const Rect s = {rect.left + 2, rect.top + 2, rect.right - 2, rect.bottom - 2};
    Line(MakeColour(0, 0, 0), s.left, s.top, s.right, s.bottom, 1, 0);
    // Starting at right - 1 and ending at left - 1 mirrors the first diagonal, given that end
    // points aren't drawn.
    Line(MakeColour(0, 0, 0), s.right - 1, s.top, s.left - 1, s.bottom, 1, 0);
}

void Slider(RgbColour trackColour, RgbColour barColour, const Rect& r, int value, int maximum, bool centredText) {
    Rect track = r;
    // Widens the background to cover the number beside the slider, so an old number is wiped
    // before the new one is drawn. The width depends on the font selected at the time.
    track.right += TextWidth("100") + 6;
    FillRect(trackColour, track);
    FillRect(barColour, {r.left + 4, r.bottom - 3, r.right - 4, r.bottom});
    Triangle(barColour, SliderMarkX(r, value), r.top + 3, 3, 180);
    char number[24];
    std::snprintf(number, sizeof number, "%ld", SliderNumber(value, maximum));
    if (centredText)
        DrawText(MakeColour(0, 0, 0), number, r.right + 12, r.top - 2, kAlignCentre);
    else
        DrawText(MakeColour(0, 0, 0), number, r.right + 2, r.top - 2, kAlignLeft);
}

void ImageButton::SetBitmaps(int normal, int pressed, int active, int disabled) {
    bitmaps_[kNormal] = normal;
    bitmaps_[kPressed] = pressed;
    bitmaps_[kActive] = active;
    bitmaps_[kDisabled] = disabled;
}

// Draws at once, so the bitmaps, state and drawing surface must be set beforehand.
void ImageButton::SetRect(const Rect& rect) {
    rect_ = rect;
    Draw();
}

void ImageButton::Draw() const {
    // SetState and Press store any number, so the range check has to precede the array access.
    if (state_ < 0 || state_ > 3 || !bitmaps_[state_]) return;
    DrawBitmapResource(rect_, bitmaps_[state_], kCopyPixels);
}

bool ImageButton::Press(int x, int y, int newState) {
    if (state_ == kDisabled) return false;
    // Unlike fills, the right and bottom edges count as inside here: a button from 0 to 20 accepts
    // x = 20.
    if (x < rect_.left || x > rect_.right || y < rect_.top || y > rect_.bottom) return false;
    state_ = newState;
    Draw();
    return true;
}
