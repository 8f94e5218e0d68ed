// The editor's option forms and its colour chooser, drawn on an owner window's client area
// and run by their own message loops.
#pragma once

#include <cstdint>

#include "CrossPlatform.h"

#include "CDib.h"
#include "FileRef.h"
#include "OptionFormLayout.h"

// Runs a form of `count` items (negative: -count items and an Apply button) at (x, y) of
// the owner's client area. Returns 0 cancelled, 1 OK, 2 Apply; values change in place.
// The caller repaints the owner afterwards.
int RunForm(WindowHandle owner, int x, int y, int count, const FormLine* labels, FormLine* values, const char* title);
// Draws the whole form on the current surface (the first font selected).
void PaintForm(int x, int y, int count, const FormLine* labels, const FormLine* values, const char* title, bool apply);

// Runs the colour chooser at (x, y) of the owner. Returns 1 on OK with the chosen colour
// in *colour, else 0 with the opening colour. texture is always null here.
int ChooseColour(WindowHandle owner, int x, int y, uint32_t* colour, const FileRef* texture, const char* title);
// Draws the panel's content around cx and top on the current surface.
void PaintPanel(uint32_t colour, int cx, int top, int model);
// The chooser's remembered model (starts as HLS).
int RememberedChooserModel();
void SetRememberedChooserModel(int model);

// Draws the whole picture scaled into `destination` of the current surface.
inline void DrawPicture(const CDib& picture, const DibRect& destination) {
    if (picture.IsEmpty()) return;
    DrawDibRect(Rect{destination.left, destination.top, destination.right, destination.bottom},
                Rect{0, 0, picture.Width(), picture.Height()}, picture.Header(), picture.RowPtr(0));
}

// Where the forms are drawn: the stage window, or the main window while there is no stage.
WindowHandle OptionFormOwner();
