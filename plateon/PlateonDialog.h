// Plateon's page of the settings window: choosing the picture, its opacity, and the
// placement editor, which is on whenever a picture is loaded. It edits its effect's record;
// it lives while the window is open.
#pragma once

#include "PlateonEffect.h"
#include "SettingsPage.h"

namespace plateon {

class PlateonDialog final : public overlay::SettingsPage {
public:
    explicit PlateonDialog(PlateonEffect& effect);

    const overlay::DialogLayout& Layout() const override;
    overlay::Placement& EditedPlacement() override { return record_.placement; }
    void LoadRecord(RTFx::IParameterSet* parameters) override;
    bool Open() override;
    void InitControls(HWND dialog) override;
    bool OnCommand(HWND dialog, int id) override;
    void OnTimer(HWND dialog, UINT_PTR id) override;
    bool SliderValue(int id, int& value) const override;
    void StoreSliderValue(HWND dialog, int id, int value) override;
    const int* SliderIds(int& count) const override;
    void PreparePreview(HWND dialog) override;
    overlay::BitmapPtr ProcessedOverlay(int w, int h) override;
    bool FrameShown() const override { return true; }
    overlay::PreviewMode MouseMode() const override;
    void Close() override;

private:
    void Choose(HWND dialog);
    void EnablePictureControls(HWND dialog, bool enable);
    void Repaint(HWND dialog);

    PlateonEffect& effect_;
    overlay::PlateonRecord& record_;
    overlay::SettingsState& settings_;
    // The chosen picture as decoded, for the preview; its opacity preview is made from it.
    overlay::BitmapPtr previewPicture_;
};

}  // namespace plateon
