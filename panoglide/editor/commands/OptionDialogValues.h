// The lines of the main window's three option forms (Prep Pictures, Advanced Options and
// the viewer aspect) for the values they edit, and the values read back from them. The
// forms themselves (drawing, clicks, their loop) are the option form's; the dialogs that
// run them live in OptionDialogs.h.
#pragma once

#include <cstddef>

#include "OptionFormLayout.h"

// --- Prep Pictures -------------------------------------------------------------------------

constexpr int kPrepPicturesLines = 9;

// How the show's picture is prepared: the six show values the form edits.
struct PrepPictureOptions {
    bool videoColors = true;
    int preBlur = 0;
    int borderSize = 0;  // percent, -1 selects tint mode
    int matteColor = 0;
    int contrastBrightness = 0x3232;  // low byte contrast, next byte brightness
    bool ignoreAlpha = true;
};

void FillPrepPictures(const PrepPictureOptions& options, FormLine labels[kPrepPicturesLines],
                      FormLine values[kPrepPicturesLines]);
// The values after a form that answered `result` (0 cancel, 1 OK, 2 Apply). A cancelled
// form gives back `saved`, the values from before the form first opened.
PrepPictureOptions ReadPrepPictures(const FormLine values[kPrepPicturesLines], int result,
                                    const PrepPictureOptions& saved);

// Border size from the border line: the "Normal / Border" mode takes the text, where any
// text with a "-" counts as 0; tint mode always gives -1.
int BorderFromForm(bool normalMode, const char* borderText);
// The show's contrast/brightness pair and its two bytes.
int ContrastBrightnessPair(int contrast, int brightness);
inline int ContrastOf(int pair) { return pair & 255; }
inline int BrightnessOf(int pair) { return pair >> 8 & 255; }

// --- Advanced Options ----------------------------------------------------------------------

constexpr int kAdvancedOptionsLines = 7;
constexpr int kFolderPathSize = 256;

struct AdvancedOptionValues {
    bool fieldSwap = false;
    bool flopTopField = false;
    bool multiProcOffset = false;
    bool showPicError = true;
    bool dualScreen = false;
    char altImageFolder[kFolderPathSize] = {};
};

// The folder line shows the first 63 characters of the folder; "Special Aspect Ratio"
// always starts unchecked.
void FillAdvancedOptions(const AdvancedOptionValues& options, FormLine labels[kAdvancedOptionsLines],
                         FormLine values[kAdvancedOptionsLines]);
// Reads the check boxes of an accepted form into `options` and returns whether "Special
// Aspect Ratio" was checked. The folder is not read from its line (which holds 63
// characters only): see TakeAlternativeFolder.
bool ReadAdvancedOptions(const FormLine values[kAdvancedOptionsLines], AdvancedOptionValues& options);
// The folder after the form: when the shared file location no longer holds `preset` (what
// it was given before the form; a file dialog that was opened and cancelled leaves it
// without its trailing backslash), a file was chosen and its folder part (up to and
// including the last "\" or ":") becomes `folder`; otherwise `folder` stays.
void TakeAlternativeFolder(const char* preset, const char* sharedPath, char folder[kFolderPathSize]);

// --- Viewer aspect -------------------------------------------------------------------------

constexpr int kViewerAspectLines = 6;

// The radio line matching `aspect` exactly (Square, 4:3, 16:9, the picture's own) is
// selected, else "Specify"; the text line holds the aspect with four decimals.
void FillViewerAspect(float aspect, double pictureAspect, FormLine labels[kViewerAspectLines],
                      FormLine values[kViewerAspectLines]);
// The aspect an accepted form asks for; false when it changes nothing: a typed text that is
// not a positive number (0, not a number, or too large for the aspect mode).
bool ReadViewerAspect(const FormLine values[kViewerAspectLines], double pictureAspect, double* aspect);
// The aspect in units of 0.0001, rounded.
int AspectModeFor(double aspect);
// Height ÷ width of a picture; 0 without a width.
double PictureAspect(int width, int height);
