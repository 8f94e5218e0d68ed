// The effect object both overlay effects are made of: the three host faces on one
// reference count, GDI+ for the object's lifetime, the record and its transport through the
// host's parameter, the input-format answer and the certificate.
#pragma once

#include "ComObject.h"
#include "RTFx.h"
#include "RTFxHelpers.h"

#include "GdiPlusObjects.h"
#include "PlacementEditor.h"

namespace overlay {

struct EffectIdentity {
    const wchar_t* name;
    GUID id;
    const char* certificate;  // static, NUL-terminated
};

// Interface language of the settings windows.
enum class Language { English = 0, German = 1, Spanish = 2, French = 3 };
Language UserLanguage();
// The language of a Windows language identifier: its primary language decides.
Language LanguageOf(LANGID id);

// The settings window's state, part of the effect object while the window is open and
// between windows (the lock and TV-safe settings stay).
struct SettingsState {
    int editMode = 0;
    RTFx::ICustomUICallback* callback = nullptr;  // the host's, while the window is open
    RTFx::HostRef<RTFx::IImage> sample;           // held while the window is open
    bool dirty = false;
    bool showTvSafe = false;
    PlacementEditor editor;    // its lockAspect is the "Lock Aspect Ratio" setting
    BitmapPtr sampleBitmap;    // the sample frame as GDI+ bitmap, made once per window
    BitmapPtr overlay;         // the processed overlay at placement size, remade when dirty
    HCURSOR cursor = nullptr;  // what the preview shows under the mouse
};

// Each overlay effect derives from it; its settings window is the shared SettingsDialog
// around the effect's own SettingsPage.
class EffectObject : public RTFx::ComObject<EffectObject, RTFx::IEffect, RTFx::ICustomUI, RTFx::ICertified> {
public:
    // Public so that the last Release, which deletes through this class, reaches it.
    virtual ~EffectObject();

    RTFx::Code RTFX_CALL Initialize() override;
    RTFx::Code RTFX_CALL DefineParameters(RTFx::IParameterList* list, RTFx::IParameterFactory* factory) override;
    RTFx::Code RTFX_CALL ForwardInputFormat(void* context, RTFx::FrameList* inputs, int32_t, int32_t,
                                            RTFx::IFormatSink* sink) override;
    RTFx::Code RTFX_CALL Render(RTFx::IFrame* target, RTFx::FrameList* inputs, RTFx::IParameterSet* parameters,
                                RTFx::IPosition* position, int32_t) override;
    RTFx::Code RTFX_CALL Notify(int32_t, int32_t, int32_t, int32_t, int32_t) override { return RTFx::kOk; }
    BOOL RTFX_CALL ShowCustomUI(RTFx::IParameterSet* parameters, RTFx::IPosition* position, RTFx::IServices* services,
                                RTFx::ICustomUICallback* callback) override;
    const char* RTFX_CALL GetCertificate() override { return identity_.certificate; }

    const EffectIdentity& identity() const { return identity_; }
    Language language() const { return language_; }
    float previewScale() const { return previewScale_; }
    // The settings dialog measures the preview as the window opens.
    void SetPreviewScale(float scale) { previewScale_ = scale; }
    // Tests and tools choose the interface language instead of the user's.
    void SetLanguage(Language language) { language_ = language; }
    SettingsState& settings() { return settings_; }

    // The host's stored value over `into` (a record of this effect's size); unchanged when
    // the host has no value or an empty one.
    void ReadStoredRecord(RTFx::IParameterSet* parameters, void* into) const;
    // The object's record into the host's parameter.
    RTFx::Code WriteStoredRecord(RTFx::IParameterSet* parameters) const;

protected:
    // `record` is the derived object's record of `size` bytes, at its defaults already.
    EffectObject(const EffectIdentity& identity, void* record, size_t size);

    // Puts the record and the effect's own state back to their defaults.
    virtual void ResetToDefaults() = 0;
    // The effect's render; the input is already copied into `out`.
    virtual void RenderOverlay(const ImageView& out, RTFx::IParameterSet* parameters, RTFx::IPosition* position) = 0;
    // ShowCustomUI: the modal settings dialog with the effect's page; true when the user
    // left it with OK.
    virtual BOOL RunSettingsWindow(RTFx::IParameterSet* parameters, RTFx::IServices* services,
                                   RTFx::ICustomUICallback* callback) = 0;

    void* record_;
    size_t recordSize_;
    float previewScale_ = 1.0f;

private:
    RTFx::Code DeclareRecord(RTFx::IParameterList* list, RTFx::IParameterFactory* factory);

    const EffectIdentity& identity_;
    GdiPlusSession gdiplus_;
    Language language_ = Language::English;

protected:
    // After the GDI+ session, so its bitmaps go before GDI+ shuts down.
    SettingsState settings_;
};

// The view of a host image's pixels, or an invalid view.
ImageView ViewOf(RTFx::IImage* image);

// registerEffects for an overlay effect.
RTFx::Code RegisterOverlayEffect(RTFx::IEffectRegistry* registry, RTFx::IEffectDescriptor* descriptor,
                                 const EffectIdentity& identity);

// The module instance, kept from load for templates and cursors.
HINSTANCE ModuleInstance();
void OnModuleAttach(HINSTANCE instance);

}  // namespace overlay
