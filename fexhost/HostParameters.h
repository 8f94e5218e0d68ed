// Parameters as the host keeps them: a factory that makes parameter items, the list an
// effect adds them to, and the set a render call reads them from. Every buffer keeps the
// bytes the effect wrote, so a record survives between calls as it does in the host.
#pragma once

#include "HostObject.h"

#include <string>
#include <vector>

namespace fexhost {

class HostBuffer : public HostObject<RTFx::IBuffer> {
public:
    int32_t RTFX_CALL GetSize() override { return int32_t(bytes.size()); }
    // Null while empty, as the effects expect for "no stored value".
    void* RTFX_CALL GetData() override { return bytes.empty() ? nullptr : bytes.data(); }
    RTFx::Code RTFX_CALL SetData(int32_t size, const void* data) override;

    std::vector<uint8_t> bytes;
    int setDataCalls = 0;

protected:
    bool Answers(const GUID& iid) const override { return RTFx::SameGuid(iid, RTFx::IID_IBuffer); }
};

class HostParameter : public HostObject<RTFx::IParameter> {
public:
    explicit HostParameter(int32_t kind);

    RTFx::Code RTFX_CALL SetName(const wchar_t* name) override;
    RTFx::Code RTFX_CALL SetFlags(int32_t flags) override;
    RTFx::Code RTFX_CALL GetValue(const GUID& iid, void** out) override;
    RTFx::Code RTFX_CALL GetDefaultValue(const GUID& iid, void** out) override;

    const int32_t kind;
    std::wstring name;
    int32_t flags = -1;  // -1 until SetFlags
    HostBuffer& Value() { return *value_.get(); }
    HostBuffer& DefaultValue() { return *default_.get(); }

protected:
    bool Answers(const GUID& iid) const override { return RTFx::SameGuid(iid, RTFx::IID_IParameter); }

private:
    Ref<HostBuffer> value_;
    Ref<HostBuffer> default_;
};

class HostParameterFactory : public HostObject<RTFx::IParameterFactory> {
public:
    RTFx::Code RTFX_CALL Create(int32_t kind, const GUID& iid, void** out) override;

    std::vector<int32_t> createdKinds;
    bool failCreate = false;  // tests: the host cannot make a parameter
};

class HostParameterList : public HostObject<RTFx::IParameterList> {
public:
    RTFx::Code RTFX_CALL Add(RTFx::IParameter* parameter) override;

    // Parameters added by the effect; only host-made ones are kept (anything else is
    // refused with 0x10, since the host could not store its value).
    std::vector<Ref<HostParameter>> parameters;
    int addCalls = 0;
};

class HostParameterSet : public HostObject<RTFx::IParameterSet> {
public:
    RTFx::Code RTFX_CALL GetParameter(int32_t index, const GUID& iid, void** out) override;
    RTFx::TimeValue* RTFX_CALL GetDuration(RTFx::TimeValue* result) override;

    std::vector<Ref<HostParameter>> parameters;
    RTFx::TimeValue duration{0, 30000, 1001};
};

// The duration of `frames` frames at numerator/denominator frames per second, as the host
// gives it: value ÷ denominator is the number of frames.
RTFx::TimeValue FramesDuration(int64_t frames, int64_t numerator, int64_t denominator);

}  // namespace fexhost
