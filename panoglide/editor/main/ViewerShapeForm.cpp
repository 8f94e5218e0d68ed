// The viewer-aspect dialog: the frame aspect as a number.
#include "Doc.h"
#include "EditorSlots.h"
#include "MainCommands.h"
#include "MainUi.h"
#include "OptionDialogValues.h"
#include "OptionDialogs.h"
#include "Settings.h"
#include "Utilities.h"

namespace {

constexpr int kFormX = 50, kFormY = 50;

}  // namespace

void ViewerAspect(CDoc& show, MainUi& ui) {
    const double pictureAspect = PictureAspect(show.workingPicture.Width(), show.workingPicture.Height());
    FormLine labels[kViewerAspectLines] = {};
    FormLine values[kViewerAspectLines] = {};
    FillViewerAspect(show.aspect, pictureAspect, labels, values);
    if (gViewerSlot) gViewerSlot->Show(false);
    const int result =
        RunForm(OptionFormOwner(), kFormX, kFormY, kViewerAspectLines, labels, values, "Set Viewer Aspect ratio");
    double aspect = 0;
    if (result == 1 && ReadViewerAspect(values, pictureAspect, &aspect)) {
        // The aspect is kept as chosen; only the mode is rounded to units of 0.0001.
        show.aspect = static_cast<float>(aspect);
        show.AspectMode = AspectModeFor(aspect);
        SetSettingInt("AspectMode", show.AspectMode);
        // An aspect set here is none of the Render menu's fixed ones, whatever its number.
        for (int c = kCmdAspect43; c <= kCmdLetterBox169; ++c) ui.CheckItem(c, false);
    }
    if (gViewerSlot) {
        gViewerSlot->Show(true);
        gViewerSlot->Relayout();
    }
    if (gStageSlot) gStageSlot->Repaint();
}
