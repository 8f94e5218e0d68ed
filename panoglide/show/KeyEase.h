// A key's ease code: a float whose thousands give the ease type, whose units below 1000
// the ease speed (even) and whose bit 0 the no-curves flag. The timeline shows it, the key
// options form edits it.
#pragma once

#include "KeyFrame.h"

// The form's choice of the show's default ease, before the choices 1 + EaseKind.
constexpr int kDefaultEaseChoice = 0;

// A key's ease code split for the key options form.
struct EaseChoice {
    int type = kDefaultEaseChoice;  // else 1 + EaseKind: 1 in and out, 2 in, 3 out, 4 none
    int speed = 0;                  // even, 0..254
    bool noCurves = false;
};
EaseChoice DecodeEase(float ease);
// The ease code the form stores: `type` 1..4 from the first selected radio button (0 for
// none), the typed speed with bit 0 cleared and only its low 8 bits kept.
float EncodeEase(int type, int typedSpeed, bool noCurves);
