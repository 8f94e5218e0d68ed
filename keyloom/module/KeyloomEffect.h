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
    overlay::KeyloomRecord& record() { return record_; }

    // The host's stored record over the object's; an open movie of another path is closed.
    void TakeStoredRecord(RTFx::IParameterSet* parameters);
    // The open source for the record's path, made and opened when missing; null while the
    // movie cannot be opened.
    MovieSource* Source();
    // The source as it is, without opening one.
    MovieSource* OpenSource() const { return source_.get(); }
    // Closes and drops the source.
    void DropSource();
    // A new source of `kind` for `path`, opened; false (and no source) when it does not open.
    bool OpenMovie(int kind, const wchar_t* path);

private:
    void ResetToDefaults() override;
    void RenderOverlay(const overlay::ImageView& out, RTFx::IParameterSet* parameters,
                       RTFx::IPosition* position) override;
    BOOL RunSettingsWindow(RTFx::IParameterSet* parameters, RTFx::IServices* services,
                           RTFx::ICustomUICallback* callback) override;

    overlay::KeyloomRecord record_;
    std::unique_ptr<MovieSource> source_;
    // The movie whose opening the system did not answer in time; never opened again.
    std::u16string timedOutPath_;
    int timedOutKind_ = 0;
};

}  // namespace keyloom
