/*
 * Implements the host-facing side shared by the overlay effects: reference counting, interface
 * lookup, parameter storage, input format, rendering and registration. The derived object's record
 * travels as one block of bytes: DefineParameters declares it as a host parameter, and
 * ReadStoredRecord and WriteStoredRecord fetch and store it at index 0. Render copies the first
 * input to the target before the derived RenderOverlay draws on it. The try blocks keep C++
 * exceptions from leaving through the host's calls.
 */
#include "EffectObject.h"

#include <algorithm>
#include <cstring>

namespace overlay {

namespace {

HINSTANCE g_instance = nullptr;

// Releases a counted host reference at the end of a scope.
template <class T>
struct HostRef {
    // Stays null until a call fills it through out(). Use one HostRef per reference: a second fill
    // would overwrite the first without releasing it.
    T* p = nullptr;
    ~HostRef() {
        if (p) p->Release();
    }
    void** out() { return reinterpret_cast<void**>(&p); }
    T* operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};

}  // namespace

HINSTANCE ModuleInstance() { return g_instance; }
void OnModuleAttach(HINSTANCE instance) { g_instance = instance; }

Language UserLanguage() {
    // PRIMARYLANGID drops the regional part, so Austrian and Swiss German both give German.
    switch (PRIMARYLANGID(GetUserDefaultLangID())) {
        case LANG_GERMAN: return Language::German;
        case LANG_SPANISH: return Language::Spanish;
        case LANG_FRENCH: return Language::French;
        default: return Language::English;
    }
}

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

// Identity and record are neither copied nor owned, so both must stay valid while the object is in
// use.
EffectObject::EffectObject(const EffectIdentity& identity, void* record, size_t size)
    : record_(record), recordSize_(size), identity_(identity) {}

EffectObject::~EffectObject() = default;  // the session shuts GDI+ down after the bitmaps went

// Each face is a separate base class, so the cast must name the interface asked for. IObject is
// answered with the IEffect face, giving one pointer for both. A failed lookup adds no reference.
RTFx::Code EffectObject::QueryInterface(const GUID& iid, void** out) {
    if (!out) return RTFx::kNoInterface;
    if (RTFx::SameGuid(iid, RTFx::IID_IEffect) || RTFx::SameGuid(iid, RTFx::IID_IObject))
        *out = static_cast<RTFx::IEffect*>(this);
    else if (RTFx::SameGuid(iid, RTFx::IID_ICustomUI))
        *out = static_cast<RTFx::ICustomUI*>(this);
    else if (RTFx::SameGuid(iid, RTFx::IID_ICertified))
        *out = static_cast<RTFx::ICertified*>(this);
    else {
        *out = nullptr;
        return RTFx::kNoInterface;
    }
    AddRef();
    return RTFx::kOk;
}

int32_t EffectObject::AddRef() { return InterlockedIncrement(&refs_); }

// The count starts at 0, so a reference must be taken before the first Release. The result comes
// from left because refs_ is gone after the delete.
int32_t EffectObject::Release() {
    const LONG left = InterlockedDecrement(&refs_);
    if (left == 0) delete this;
    return left;
}

int32_t EffectObject::GetRefCount() { return refs_; }

// ResetToDefaults is virtual and could not reach the derived class from the constructor, so it
// runs here, once GDI+ has been started. A throw skips the remaining steps but still reports
// success.
RTFx::Code EffectObject::Initialize() {
    try {
        gdiplus_.Start();
        ResetToDefaults();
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

// Fills both the current and the default value with the record's bytes before adding the
// parameter, so the list receives it complete. A nonzero host code ends the declaration.
RTFx::Code EffectObject::DeclareRecord(RTFx::IParameterList* list, RTFx::IParameterFactory* factory) {
    if (!list || !factory) return RTFx::kCannotDeclare;
    HostRef<RTFx::IParameter> parameter;
    if (factory->Create(3, RTFx::IID_IParameter, parameter.out()) != RTFx::kOk || !parameter)
        return RTFx::kCannotDeclare;
    parameter->SetName(L"Effect data");
    parameter->SetFlags(0);
    const int32_t size = static_cast<int32_t>(recordSize_);
    {
        HostRef<RTFx::IBuffer> value;
        if (RTFx::Code c = parameter->GetValue(RTFx::IID_IBuffer, value.out())) return c;
        if (!value) return RTFx::kCannotDeclare;
        if (RTFx::Code c = value->SetData(size, record_)) return c;
    }
    {
        HostRef<RTFx::IBuffer> fallback;
        if (RTFx::Code c = parameter->GetDefaultValue(RTFx::IID_IBuffer, fallback.out())) return c;
        if (!fallback) return RTFx::kCannotDeclare;
        if (RTFx::Code c = fallback->SetData(size, record_)) return c;
    }
    return list->Add(parameter.p);
}

// Each early return leaves the target record as it was. The stored size may differ from
// recordSize_, so both sizes go to OverlayStoredBytes.
void EffectObject::ReadStoredRecord(RTFx::IParameterSet* parameters, void* into) const {
    if (!parameters) return;
    HostRef<RTFx::IParameter> parameter;
    if (parameters->GetParameter(0, RTFx::IID_IParameter, parameter.out()) != RTFx::kOk || !parameter) return;
    HostRef<RTFx::IBuffer> value;
    if (parameter->GetValue(RTFx::IID_IBuffer, value.out()) != RTFx::kOk || !value) return;
    const int32_t size = value->GetSize();
    const void* data = value->GetData();
    // The bytes come from the host's buffer, so value keeps its reference until they have been
    // used.
    if (size > 0 && data) OverlayStoredBytes(into, recordSize_, data, static_cast<size_t>(size));
}

RTFx::Code EffectObject::WriteStoredRecord(RTFx::IParameterSet* parameters) const {
    if (!parameters) return RTFx::kNoInterface;
    HostRef<RTFx::IParameter> parameter;
    if (RTFx::Code c = parameters->GetParameter(0, RTFx::IID_IParameter, parameter.out())) return c;
    if (!parameter) return RTFx::kNoInterface;
    HostRef<RTFx::IBuffer> value;
    if (RTFx::Code c = parameter->GetValue(RTFx::IID_IBuffer, value.out())) return c;
    if (!value) return RTFx::kNoInterface;
    return value->SetData(static_cast<int32_t>(recordSize_), record_);
}

// Passes the first input's format to the sink. A missing input is reported before a missing sink,
// and the format reference is held until Accept returns.
RTFx::Code EffectObject::ForwardInputFormat(void* context, RTFx::FrameList* inputs, int32_t, int32_t,
                                            RTFx::IFormatSink* sink) {
    try {
        RTFx::IFrame* frame = inputs ? inputs->front() : nullptr;
        RTFx::IImage* image = frame ? frame->GetImage() : nullptr;
        if (!image) return RTFx::kNoInputImage;
        HostRef<RTFx::IFormat> format;
        if (RTFx::Code c = image->GetFormat(RTFx::IID_IFormat, format.out())) return c;
        if (!sink) return RTFx::kNoInterface;
        return sink->Accept(RTFx::IID_AcceptFormat, context, format.p, 512, 64);
    } catch (...) {
        return RTFx::kNoInputImage;
    }
}

// Reports success in every case. The copy comes first, so an invalid view still leaves the plain
// input in the target; with no input, the overlay goes onto what the target already holds.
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

// An exception counts as FALSE, the same answer as the default RunSettingsWindow.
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
        // The extended interface is optional: a descriptor without it is still registered, just
        // without the triple.
        HostRef<RTFx::IEffectDescriptorEx> extension;
        if (descriptor->QueryInterface(RTFx::IID_IEffectDescriptorEx, extension.out()) == RTFx::kOk && extension)
            extension->SetTriple(1, 0, 0);
        descriptor->SetPair(1, 4);
        return registry->RegisterEffect(descriptor);
    } catch (...) {
        return RTFx::kNoInterface;
    }
}

}  // namespace overlay
