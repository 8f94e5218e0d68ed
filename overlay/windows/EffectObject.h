// The effect object both overlay effects are made of: the three host faces on one
// reference count, GDI+ for the object's lifetime, the record and its transport through the
// host's parameter, the input-format answer and the certificate.
#pragma once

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

// What an effect's settings dialog looks like to the shared dialog code.
struct DialogLayout {
    int templates[4];  // by Language
    int help, about, lockAspect, showTvSafe;
    int openHandCursor;       // the closed hand is 1004 in every module
    const wchar_t* helpName;  // "<name> Help[ de|es|fr].chm" under the host's plug-in folder
};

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

class EffectObject : public RTFx::IEffect, public RTFx::ICustomUI, public RTFx::ICertified {
public:
    // The three faces share these.
    RTFx::Code RTFX_CALL QueryInterface(const GUID& iid, void** out) override;
    int32_t RTFX_CALL AddRef() override;
    int32_t RTFX_CALL Release() override;
    int32_t RTFX_CALL GetRefCount() override;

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
    // Tests and tools choose the interface language instead of the user's.
    void SetLanguage(Language language) { language_ = language; }

protected:
    // `record` is the derived object's record of `size` bytes, at its defaults already.
    EffectObject(const EffectIdentity& identity, void* record, size_t size);
    virtual ~EffectObject();

    // Puts the record and the effect's own state back to their defaults.
    virtual void ResetToDefaults() = 0;
    // The effect's render; the input is already copied into `out`.
    virtual void RenderOverlay(const ImageView& out, RTFx::IParameterSet* parameters, RTFx::IPosition* position) = 0;
    // ShowCustomUI: the modal settings dialog; true when the user left it with OK.
    virtual BOOL RunSettingsWindow(RTFx::IParameterSet* parameters, RTFx::IServices* services,
                                   RTFx::ICustomUICallback* callback);

    // The settings dialog's effect-specific part (SettingsDialog.cpp drives these).
    virtual const DialogLayout& Layout() const = 0;
    virtual Placement& EditedPlacement() = 0;
    // Reads the stored record as the window opens; an effect that keeps something made for
    // the previous record compares the two here.
    virtual void LoadSettingsRecord(RTFx::IParameterSet* parameters) { ReadStoredRecord(parameters, record_); }
    // After the stored record was read; false ends ShowCustomUI without a window.
    virtual bool OpenSettings() { return true; }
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
    virtual bool FrameShown() const = 0;
    virtual PreviewMode MouseMode() const = 0;
    virtual void OnPreviewButtonUp(HWND dialog, int x, int y) {}
    // After the dialog: the effect's own preview bitmaps go.
    virtual void ClosePreview() {}

    // Marks the preview dirty and repaints it now.
    void Repaint(HWND dialog);

    // The host's stored value over `into` (a record of this effect's size); unchanged when
    // the host has no value or an empty one.
    void ReadStoredRecord(RTFx::IParameterSet* parameters, void* into) const;
    // The object's record into the host's parameter.
    RTFx::Code WriteStoredRecord(RTFx::IParameterSet* parameters) const;

    void* record_;
    size_t recordSize_;
    float previewScale_ = 1.0f;

private:
    friend class SettingsDialog;
    RTFx::Code DeclareRecord(RTFx::IParameterList* list, RTFx::IParameterFactory* factory);

    const EffectIdentity& identity_;
    volatile LONG refs_ = 0;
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
