// The effect object both overlay effects are made of: the three host faces on one
// reference count, GDI+ for the object's lifetime, the record and its transport through the
// host's parameter, the input-format answer and the certificate.
#pragma once

#include "RTFx.h"

#include "GdiPlusObjects.h"

namespace overlay {

struct EffectIdentity {
    const wchar_t* name;
    GUID id;
    const char* certificate;  // static, NUL-terminated
};

// Interface language of the settings windows.
enum class Language { English = 0, German = 1, Spanish = 2, French = 3 };
Language UserLanguage();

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
    BOOL RTFX_CALL ShowCustomUI(RTFx::IParameterSet* parameters, RTFx::IPosition* position,
                                RTFx::IServices* services, RTFx::ICustomUICallback* callback) override;
    const char* RTFX_CALL GetCertificate() override { return identity_.certificate; }

    const EffectIdentity& identity() const { return identity_; }
    Language language() const { return language_; }
    float previewScale() const { return previewScale_; }

protected:
    // `record` is the derived object's record of `size` bytes, at its defaults already.
    EffectObject(const EffectIdentity& identity, void* record, size_t size);
    virtual ~EffectObject();

    // Puts the record and the effect's own state back to their defaults.
    virtual void ResetToDefaults() = 0;
    // The effect's render; the input is already copied into `out`.
    virtual void RenderOverlay(const ImageView& out, RTFx::IParameterSet* parameters, RTFx::IPosition* position) = 0;
    virtual BOOL RunSettingsWindow(RTFx::IParameterSet* parameters, RTFx::IServices* services,
                                   RTFx::ICustomUICallback* callback) { return FALSE; }

    // The host's stored value over `into` (a record of this effect's size); unchanged when
    // the host has no value or an empty one.
    void ReadStoredRecord(RTFx::IParameterSet* parameters, void* into) const;
    // The object's record into the host's parameter.
    RTFx::Code WriteStoredRecord(RTFx::IParameterSet* parameters) const;

    void* record_;
    size_t recordSize_;
    float previewScale_ = 1.0f;

private:
    RTFx::Code DeclareRecord(RTFx::IParameterList* list, RTFx::IParameterFactory* factory);

    const EffectIdentity& identity_;
    volatile LONG refs_ = 0;
    GdiPlusSession gdiplus_;
    Language language_ = Language::English;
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
