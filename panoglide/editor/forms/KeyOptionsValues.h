// The key options form's eleven lines for a keyframe, and the keyframe the accepted form
// gives back. The form itself (drawing, typing, its loop) is the option form's.
#pragma once

#include "KeyFrame.h"
#include "OptionFormLayout.h"

constexpr int kKeyOptionLines = 11;
// The stage's short variant shows only the four position lines.
constexpr int kShortKeyOptionLines = 4;

// Labels and values of every line for `key`.
void FillKeyOptions(const KeyFrame& key, FormLine labels[kKeyOptionLines], FormLine values[kKeyOptionLines]);
// Writes the accepted values into `key`: whole-number position, width and rotation, and the
// ease code from the radio buttons, the speed and the no-curves box. Other fields stay.
void ReadKeyOptions(const FormLine values[kKeyOptionLines], KeyFrame& key);

// A typed position, width or rotation: the standard decimal conversion, fraction dropped.
int TypedKeyValue(const char* text);

// Left edge of the key options form for the x its caller asks for.
int KeyOptionsLeft(int x);
