/*
 * Carries the host's calls to an overlay effect and keeps exceptions from crossing back into the
 * host. Initialize starts GDI+ and resets the state, and DefineParameters declares the effect's
 * record as one block of bytes. Render copies the input frame to the output and then lets the
 * derived class draw over it, while ShowCustomUI hands over to the settings window. The record
 * itself belongs to the derived object; this code only moves its bytes to and from the host's
 * parameter.
 */
#include "EffectObject.h"

#include "RTFxHelpers.h"

#include <algorithm>
#include <cstring>

namespace overlay {

namespace {

// Null until OnModuleAttach runs; the settings window loads its template and hand cursors through
// it.
HINSTANCE g_instance = nullptr;

}  // namespace

HINSTANCE ModuleInstance() { return g_instance; }
void OnModuleAttach(HINSTANCE instance) { g_instance = instance; }

Language UserLanguage() { return LanguageOf(GetUserDefaultLangID()); }

// Regional variants share a result: Austrian German is 0x0C07, its primary part is 0x07,
// LANG_GERMAN. Other languages fall back to English.
Language LanguageOf(LANGID id) {
    switch (PRIMARYLANGID(id)) {
        case LANG_GERMAN: return Language::German;
        case LANG_SPANISH: return Language::Spanish;
        case LANG_FRENCH: return Language::French;
        default: return Language::English;
    }
}

// A null image gives the default view, which callers tell apart with Valid(). The pixels stay the
// host's, so the view must not outlive the image.
ImageView ViewOf(RTFx::IImage* image) {
    ImageView v;
    if (!image) return v;
    v.pixels = image->GetPixels();
    v.width = image->GetWidth();
    v.height = image->GetHeight();
    v.stride = image->GetStride();
    v.bytesPerPixel = image->GetBitsPerPixel() / 8;
    v.bottomUp = image->IsBottomUp() != FALSE;
    return v;
}

// Only a pointer and a reference are kept, so the record and the identity must last as long as the
// object uses them.
EffectObject::EffectObject(const EffectIdentity& identity, void* record, size_t size)
    : record_(record), recordSize_(size), identity_(identity) {}

EffectObject::~EffectObject() {
    // The session shuts GDI+ down after the bitmaps went.
    settings_.sample.Reset();
}

// May run again on the same object: GDI+ is then left running, and assigning a fresh SettingsState
// drops the old bitmaps and sample. The host gets kOk even when a step throws.
RTFx::Code EffectObject::Initialize() {
    try {
        gdiplus_.Start();
        ResetToDefaults();
        settings_ = SettingsState{};
        previewScale_ = 1.0f;
        language_ = UserLanguage();
    } catch (...) {
    }
    return RTFx::kOk;
}

RTFx::Code EffectObject::DefineParameters(RTFx::IParameterList* list, RTFx::IParameterFactory* factory) {
    try {
        DeclareRecord(list, factory);  // the host is told success either way
    } catch (...) {
    }
    return RTFx::kOk;
}

RTFx::Code EffectObject::DeclareRecord(RTFx::IParameterList* list, RTFx::IParameterFactory* factory) {
    return RTFx::DeclareBytesParameter(list, factory, L"Effect data", static_cast<int32_t>(recordSize_), record_);
}

void EffectObject::ReadStoredRecord(RTFx::IParameterSet* parameters, void* into) const {
    RTFx::HostRef<RTFx::IBuffer> value;
    if (RTFx::ParameterValue(parameters, 0, value) != RTFx::kOk) return;
    const int32_t size = value->GetSize();
    const void* data = value->GetData();
    // Both lengths are passed because the stored value's size comes from the host and need not
    // equal recordSize_.
    if (size > 0 && data) OverlayStoredBytes(into, recordSize_, data, static_cast<size_t>(size));
}

RTFx::Code EffectObject::WriteStoredRecord(RTFx::IParameterSet* parameters) const {
    RTFx::HostRef<RTFx::IBuffer> value;
    // A code other than zero goes straight back to the host's caller and nothing is written.
    if (RTFx::Code c = RTFx::ParameterValue(parameters, 0, value)) return c;
    return value->SetData(static_cast<int32_t>(recordSize_), record_);
}

RTFx::Code EffectObject::ForwardInputFormat(void* context, RTFx::FrameList* inputs, int32_t, int32_t,
                                            RTFx::IFormatSink* sink) {
    try {
        return RTFx::ForwardFirstInputFormat(context, inputs, sink);
    } catch (...) {
        return RTFx::kNoInputImage;
    }
}

// The copy comes first because the overlay is drawn on top of it. Without an input frame the
// output keeps its present pixels and is still drawn on; without a usable output nothing happens
// and the host is told kOk.
RTFx::Code EffectObject::Render(RTFx::IFrame* target, RTFx::FrameList* inputs, RTFx::IParameterSet* parameters,
                                RTFx::IPosition* position, int32_t) {
    try {
        RTFx::IImage* out = target ? target->GetImage() : nullptr;
        if (!out) return RTFx::kOk;
        RTFx::IFrame* first = inputs ? inputs->front() : nullptr;
        if (RTFx::IImage* in = first ? first->GetImage() : nullptr) in->CopyTo(out, 2);
        const ImageView view = ViewOf(out);
        if (!view.Valid()) return RTFx::kOk;
        RenderOverlay(view, parameters, position);
    } catch (...) {
    }
    return RTFx::kOk;
}

BOOL EffectObject::ShowCustomUI(RTFx::IParameterSet* parameters, RTFx::IPosition*, RTFx::IServices* services,
                                RTFx::ICustomUICallback* callback) {
    try {
        return RunSettingsWindow(parameters, services, callback);
    } catch (...) {
        return FALSE;
    }
}

RTFx::Code RegisterOverlayEffect(RTFx::IEffectRegistry* registry, RTFx::IEffectDescriptor* descriptor,
                                 const EffectIdentity& identity) {
    if (!registry || !descriptor) return RTFx::kNoInterface;
    try {
        descriptor->SetCategory(L"Nodera Effects");
        descriptor->SetName(identity.name);
        descriptor->SetEffectId(identity.id);
        descriptor->SetVersion(L"1.0");
        // The extended descriptor is optional: a host that does not offer it still gets the effect
        // registered.
        RTFx::HostRef<RTFx::IEffectDescriptorEx> extension;
        if (descriptor->QueryInterface(RTFx::IID_IEffectDescriptorEx, extension.Out()) == RTFx::kOk && extension)
            extension->SetTriple(1, 0, 0);
        descriptor->SetPair(1, 4);
        return registry->RegisterEffect(descriptor);
    } catch (...) {
        return RTFx::kNoInterface;
    }
}

}  // namespace overlay
