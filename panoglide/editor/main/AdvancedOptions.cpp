// Advanced Options: field order, the renderer's offset, the alternative picture folder,
// picture-error messages, the viewer on a second screen and the way to a special aspect.
#include <cstdio>

#include "CrossPlatform.h"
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

AdvancedOptionValues OptionsOf(const CDoc& show) {
    AdvancedOptionValues o;
    o.fieldSwap = show.FieldSwap;
    o.flopTopField = show.FlopTopField;
    o.multiProcOffset = show.MultiProcOffset;
    o.showPicError = show.ShowPicError;
    // The viewer reads the setting when it opens; without a viewer the setting is all there is.
    o.dualScreen = gViewerSlot ? gViewerSlot->DualScreen() : GetSettingInt("DualScreenViewer", 0) != 0;
    std::snprintf(o.altImageFolder, sizeof o.altImageFolder, "%.255s", show.AltImageFolder.path);
    return o;
}

void Store(const AdvancedOptionValues& o, CDoc& show) {
    show.FieldSwap = o.fieldSwap;
    SetSettingInt("FieldSwap", o.fieldSwap ? 1 : 0);
    show.FlopTopField = o.flopTopField;
    SetSettingInt("FlopTopField", o.flopTopField ? 1 : 0);
    show.MultiProcOffset = o.multiProcOffset;
    SetSettingInt("MultiProcOffset", o.multiProcOffset ? 1 : 0);
    show.ShowPicError = o.showPicError;
    SetSettingInt("ShowPicError", o.showPicError ? 1 : 0);
    if (gViewerSlot) gViewerSlot->SetDualScreen(o.dualScreen);
    SetSettingInt("DualScreenViewer", o.dualScreen ? 1 : 0);
    std::snprintf(show.AltImageFolder.path, sizeof show.AltImageFolder.path, "%s", o.altImageFolder);
    SetSettingText("AltImageFolder", o.altImageFolder);
}

}  // namespace

void AdvancedOptions(CDoc& show, MainUi& ui) {
    AdvancedOptionValues options = OptionsOf(show);
    FormLine labels[kAdvancedOptionsLines] = {};
    FormLine values[kAdvancedOptionsLines] = {};
    FillAdvancedOptions(options, labels, values);
    // The folder item's file dialog starts in the alternative folder and leaves the chosen
    // file in the shared location.
    char preset[kFolderPathSize] = {};
    std::snprintf(preset, sizeof preset, "%s", options.altImageFolder);
    gEditorFileLocation = MakeFileRef(preset);
    if (gViewerSlot) gViewerSlot->Show(false);
    const int result =
        RunForm(OptionFormOwner(), kFormX, kFormY, kAdvancedOptionsLines, labels, values, "Advanced Options");
    bool specialAspect = false;
    if (result == 1) {
        specialAspect = ReadAdvancedOptions(values, options);
        TakeAlternativeFolder(preset, gEditorFileLocation.path, options.altImageFolder);
        Store(options, show);
    }
    if (gViewerSlot) gViewerSlot->Show(true);
    ui.RepaintMain();
    show.GoToTime(0, true);
    // The aspect form opens after this one through the main window's own command path.
    WindowObject* main = DialogOwner();
    if (specialAspect && main) PostToWindow(main->Handle(), WM_COMMAND, kCmdViewerAspect, 0);
}
