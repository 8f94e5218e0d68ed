// Prep Pictures: how the show's picture is prepared before rendering.
#include "Doc.h"
#include "EditorSlots.h"
#include "MainUi.h"
#include "OptionDialogValues.h"
#include "OptionDialogs.h"
#include "Settings.h"
#include "Utilities.h"

namespace {

constexpr int kFormX = 50, kFormY = 50;

PrepPictureOptions OptionsOf(const CDoc& show) {
    PrepPictureOptions o;
    o.videoColors = show.VideoColors;
    o.preBlur = show.PreBlur;
    o.borderSize = show.borderSize;
    o.matteColor = show.MatteColor;
    o.contrastBrightness = show.contrastBrightness;
    o.ignoreAlpha = show.IgnoreAlpha;
    return o;
}

void Apply(const PrepPictureOptions& o, CDoc& show) {
    show.VideoColors = o.videoColors;
    show.PreBlur = o.preBlur;
    show.borderSize = o.borderSize;
    show.MatteColor = o.matteColor;
    show.contrastBrightness = o.contrastBrightness;
    show.IgnoreAlpha = o.ignoreAlpha;
}

// Prepares the picture again with the show's values.
void ReloadPicture(CDoc& show) {
    const FileRef file = show.pictureFile;  // LoadPicture stores it into the show again
    show.LoadPicture(file, 0, show.PictureStart(0));
    if (gStageSlot) gStageSlot->Repaint();
}

}  // namespace

void PrepPictures(CDoc& show, MainUi& ui) {
    // Cancel goes back to what the show had before the form first opened, even after Apply.
    const PrepPictureOptions saved = OptionsOf(show);
    if (gViewerSlot) gViewerSlot->Show(false);
    int result = 0;
    do {
        FormLine labels[kPrepPicturesLines] = {};
        FormLine values[kPrepPicturesLines] = {};
        FillPrepPictures(OptionsOf(show), labels, values);
        result = RunForm(OptionFormOwner(), kFormX, kFormY, -kPrepPicturesLines, labels, values, "Prep Pictures");
        Apply(ReadPrepPictures(values, result, saved), show);
        ReloadPicture(show);
    } while (result == 2);
    if (gViewerSlot) gViewerSlot->Show(true);
    ui.RepaintMain();
    show.GoToTime(0, true);
    // Border size and contrast/brightness travel with the show, not in the settings.
    SetSettingInt("VideoColors", show.VideoColors ? 1 : 0);
    SetSettingInt("PreBlur", show.PreBlur);
    SetSettingInt("MatteColor", show.MatteColor);
    SetSettingInt("IgnoreAlpha", show.IgnoreAlpha ? 1 : 0);
}
