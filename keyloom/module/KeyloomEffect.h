// Keyloom: a movie clip laid over the video and keyed by colour.
#pragma once

#include <memory>
#include <string>

#include "EffectObject.h"
#include "KeyRule.h"
#include "MovieSource.h"
#include "OverlayRecord.h"

namespace keyloom {

extern const overlay::EffectIdentity kIdentity;

// The key values of a record.
KeySettings KeySettingsOf(const overlay::KeyloomRecord& record);

// The settings preview's overlay: `clip` scaled to width x height (the placement in preview
// pixels), every pixel replaced by the key rule's alpha and colour. Unkeyed pixels keep
// their own alpha and colour; the preview draws the result over the sample frame.
overlay::BitmapPtr KeyedPreview(const overlay::Bitmap& clip, int width, int height, const KeySettings& key);

class KeyloomEffect final : public overlay::EffectObject {
public:
    KeyloomEffect();
    ~KeyloomEffect() override;
    const overlay::KeyloomRecord& record() const { return record_; }

private:
    void ResetToDefaults() override;
    void RenderOverlay(const overlay::ImageView& out, RTFx::IParameterSet* parameters,
                       RTFx::IPosition* position) override;
    // The open source for the record's path, made and opened when missing; null while the
    // movie cannot be opened.
    MovieSource* Source();

    // The settings dialog (KeyloomDialog.cpp).
    const overlay::DialogLayout& Layout() const override;
    overlay::Placement& EditedPlacement() override { return record_.placement; }
    void LoadSettingsRecord(RTFx::IParameterSet* parameters) override;
    bool OpenSettings() override;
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
    void ClosePreview() override { clipFrame_.reset(); }
    void Choose(HWND dialog);
    void Reset(HWND dialog);
    void EnableGroups(HWND dialog);
    void SetTimeRange(HWND dialog);
    void DropSource();

    overlay::KeyloomRecord record_;
    std::unique_ptr<MovieSource> source_;
    // The movie whose opening the system did not answer in time; never opened again.
    std::u16string timedOutPath_;
    int timedOutKind_ = 0;
    // The settings window's clip frame at its time position.
    overlay::BitmapPtr clipFrame_;
    int timePosition_ = 0;
};

}  // namespace keyloom
