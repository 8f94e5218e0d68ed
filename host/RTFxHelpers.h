// Small helpers every effect module uses on the host's objects: a holder for one counted
// reference, the value buffer of a parameter, and the answer to ForwardInputFormat.
#pragma once

#include "RTFx.h"

namespace RTFx {

// Releases the one reference it holds when it goes.
template <class T>
class HostRef {
public:
    HostRef() = default;
    ~HostRef() { Reset(); }
    HostRef(const HostRef&) = delete;
    HostRef& operator=(const HostRef&) = delete;
    HostRef(HostRef&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    HostRef& operator=(HostRef&& o) noexcept {
        if (this != &o) {
            Reset();
            p_ = o.p_;
            o.p_ = nullptr;
        }
        return *this;
    }
    // For out parameters: releases what is held and gives the slot.
    void** Out() {
        Reset();
        return reinterpret_cast<void**>(&p_);
    }
    void Reset() {
        if (p_) p_->Release();
        p_ = nullptr;
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

// The value buffer of the parameter at `index`; a code and an empty holder when there is none.
inline Code ParameterValue(IParameterSet* parameters, int32_t index, HostRef<IBuffer>& value) {
    value.Reset();
    if (!parameters) return kNoInterface;
    HostRef<IParameter> parameter;
    if (Code c = parameters->GetParameter(index, IID_IParameter, parameter.Out())) return c;
    if (!parameter) return kNoInterface;
    if (Code c = parameter->GetValue(IID_IBuffer, value.Out())) return c;
    return value ? kOk : kNoInterface;
}

// Declares one raw-byte parameter holding `bytes` as its value and default value.
inline Code DeclareBytesParameter(IParameterList* list, IParameterFactory* factory, const wchar_t* name, int32_t size,
                                  const void* bytes) {
    if (!list || !factory) return kCannotDeclare;
    HostRef<IParameter> parameter;
    if (factory->Create(3, IID_IParameter, parameter.Out()) != kOk || !parameter) return kCannotDeclare;
    parameter->SetName(name);
    parameter->SetFlags(0);
    {
        HostRef<IBuffer> value;
        if (Code c = parameter->GetValue(IID_IBuffer, value.Out())) return c;
        if (!value) return kCannotDeclare;
        if (Code c = value->SetData(size, bytes)) return c;
    }
    {
        HostRef<IBuffer> fallback;
        if (Code c = parameter->GetDefaultValue(IID_IBuffer, fallback.Out())) return c;
        if (!fallback) return kCannotDeclare;
        if (Code c = fallback->SetData(size, bytes)) return c;
    }
    return list->Add(parameter.get());
}

// The first input image's format handed to the sink: 0x4002 without an input image.
inline Code ForwardFirstInputFormat(void* context, FrameList* inputs, IFormatSink* sink) {
    IFrame* frame = inputs ? inputs->front() : nullptr;
    IImage* image = frame ? frame->GetImage() : nullptr;
    if (!image) return kNoInputImage;
    HostRef<IFormat> format;
    if (Code c = image->GetFormat(IID_IFormat, format.Out())) return c;
    if (!sink) return kNoInterface;
    return sink->Accept(IID_AcceptFormat, context, format.get(), 512, 64);
}

}  // namespace RTFx
