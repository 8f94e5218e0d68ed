// Keyloom's page of the settings window: choosing the movie, scrubbing it, picking the key
// colour from the preview, the key sliders, loop and hold, and sizing the clip on the
// preview. It edits its effect's record and movie source; it lives while the window is open.
#pragma once

#include "KeyloomEffect.h"
#include "SettingsPage.h"

namespace keyloom {

class KeyloomDialog final : public overlay::SettingsPage {
public:
    explicit KeyloomDialog(KeyloomEffect& effect);

    const overlay::DialogLayout& Layout() const override;
    overlay::Placement& EditedPlacement() override { return record_.placement; }
    void LoadRecord(RTFx::IParameterSet* parameters) override;
    bool Open() override;
    void InitControls(HWND dialog) override;
    bool OnCommand(HWND dialog, int id) override;
    bool SliderValue(int id, int& value) const override;
    void StoreSliderValue(HWND dialog, int id, int value) override;
    const int* SliderIds(int& count) const override;
    void PreparePreview(HWND dialog) override;
    overlay::BitmapPtr ProcessedOverlay(int w, int h) override;
    bool FrameShown() const override { return settings_.editMode == 2; }
    overlay::PreviewMode MouseMode() const override;
    void OnPreviewButtonUp(HWND dialog, int x, int y) override;
    void Close() override { clipFrame_.reset(); }

private:
    void Choose(HWND dialog);
    void Reset(HWND dialog);
    void EnableGroups(HWND dialog);
    void SetTimeRange(HWND dialog);
    void DropSource();
    void Repaint(HWND dialog);

    KeyloomEffect& effect_;
    overlay::KeyloomRecord& record_;
    overlay::SettingsState& settings_;
    // The clip frame at the time slider's position.
    overlay::BitmapPtr clipFrame_;
    int timePosition_ = 0;
};

}  // namespace keyloom
