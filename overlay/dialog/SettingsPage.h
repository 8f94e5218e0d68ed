// The effect's own part of its settings window, as the shared SettingsDialog drives it: the
// effect's controls, sliders and buttons, its overlay in the preview and what the mouse does
// there. Each effect's dialog implements it and lives only while its window is open.
#pragma once

#include "GdiPlusObjects.h"
#include "OverlayRecord.h"
#include "PlacementEditor.h"
#include "RTFx.h"

namespace overlay {

// What an effect's settings dialog looks like to the shared dialog code.
struct DialogLayout {
    int templates[4];  // by Language
    int help, about, lockAspect, showTvSafe;
    int openHandCursor;       // the closed hand is 1004 in every module
    const wchar_t* helpName;  // "<name> Help[ de|es|fr].chm" under the host's plug-in folder
};

class SettingsPage {
public:
    virtual const DialogLayout& Layout() const = 0;
    // The placement the preview edits: the record's.
    virtual Placement& EditedPlacement() = 0;
    // Reads the stored record as the window opens; an effect that keeps something made for
    // the previous record compares the two here.
    virtual void LoadRecord(RTFx::IParameterSet* parameters) = 0;
    // After the stored record was read; false ends ShowCustomUI without a window.
    virtual bool Open() { return true; }
    virtual void InitControls(HWND dialog) = 0;
    // An effect button; false when the id is not the effect's.
    virtual bool OnCommand(HWND dialog, int id) { return false; }
    virtual void OnTimer(HWND dialog, UINT_PTR id) {}
    // The stored value of slider `id`; false when the effect has no such slider.
    virtual bool SliderValue(int id, int& value) const = 0;
    virtual void StoreSliderValue(HWND dialog, int id, int value) = 0;
    virtual const int* SliderIds(int& count) const = 0;
    // Before the overlay step of each paint: make sure the overlay source is there.
    virtual void PreparePreview(HWND dialog) {}
    // The overlay source scaled to w x h and processed for the preview; null without a source.
    virtual BitmapPtr ProcessedOverlay(int w, int h) = 0;
    // Whether the preview draws the placement's frame.
    virtual bool FrameShown() const = 0;
    virtual PreviewMode MouseMode() const = 0;
    virtual void OnPreviewButtonUp(HWND dialog, int x, int y) {}
    // After the dialog, whichever way it ended.
    virtual void Close() {}

protected:
    // Pages are made and destroyed by their effect, never through this interface.
    ~SettingsPage() = default;
};

}  // namespace overlay
