// The registry and effect descriptor a module registers its effect with. Both record every
// call, in order and with its arguments, so a test can check exactly what a module said.
#pragma once

#include "HostObject.h"

#include <memory>
#include <string>
#include <vector>

namespace fexhost {

// Call log shared by a descriptor and its extension: one line per call, e.g.
// `SetName("Plateon")`, `SetPair(1, 4)`, `Ex.SetTriple(1, 0, 0)`.
using CallLog = std::vector<std::string>;

std::string GuidText(const GUID& id);  // 36 characters, upper case, no braces

class HostDescriptorEx : public HostObject<RTFx::IEffectDescriptorEx> {
public:
    explicit HostDescriptorEx(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
    RTFx::Code RTFX_CALL SetTriple(int32_t a, int32_t b, int32_t c) override;
    int32_t triple[3] = {0, 0, 0};
    bool tripleSet = false;

protected:
    bool Answers(const GUID& iid) const override { return RTFx::SameGuid(iid, RTFx::IID_IEffectDescriptorEx); }

private:
    std::shared_ptr<CallLog> log_;  // shared: a leaked extension may outlive its descriptor
};

class HostDescriptor : public HostObject<RTFx::IEffectDescriptor> {
public:
    HostDescriptor();

    RTFx::Code RTFX_CALL QueryInterface(const GUID& iid, void** out) override;
    RTFx::Code RTFX_CALL SetName(const wchar_t* text) override;
    RTFx::Code RTFX_CALL SetCategory(const wchar_t* text) override;
    RTFx::Code RTFX_CALL SetVersion(const wchar_t* text) override;
    RTFx::Code RTFX_CALL SetNumber(double value) override;
    RTFx::Code RTFX_CALL SetEffectId(const GUID& id) override;
    RTFx::Code RTFX_CALL SetPair(int32_t a, int32_t b) override;

private:
    std::shared_ptr<CallLog> log_;

public:
    CallLog& calls;
    std::wstring name, category, version;
    GUID effectId{};
    bool effectIdSet = false;
    double number = 0;
    bool numberSet = false;
    int32_t pair[2] = {0, 0};
    bool pairSet = false;
    bool offerExtension = true;  // tests: a host without the extension interface
    HostDescriptorEx& Extension() { return *extension_.get(); }

private:
    Ref<HostDescriptorEx> extension_;
};

class HostRegistry : public HostObject<RTFx::IEffectRegistry> {
public:
    RTFx::Code RTFX_CALL RegisterEffect(RTFx::IEffectDescriptor* descriptor) override;
    std::vector<RTFx::IEffectDescriptor*> registered;
    RTFx::Code result = RTFx::kOk;  // what RegisterEffect answers
};

}  // namespace fexhost
