/*
 * Plays the host's side of effect registration. Each setter appends a line to the call log, then
 * stores the value and, for all but the three texts, sets a flag that tells a given value from a
 * default. The descriptor and its extension write to one shared log, so calls on the two appear in
 * the order they were made. A module reaches the extension through QueryInterface on the
 * descriptor.
 */
#include "HostRegistry.h"

#include "HostPath.h"

#include <cstdio>

namespace fexhost {

std::string GuidText(const GUID& id) {
    char text[40];
    std::snprintf(text, sizeof text, "%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X",
                  static_cast<unsigned long>(id.Data1), id.Data2, id.Data3, id.Data4[0], id.Data4[1], id.Data4[2],
                  id.Data4[3], id.Data4[4], id.Data4[5], id.Data4[6], id.Data4[7]);
    return text;
}

namespace {
// Null is logged without quotes, so the log tells it from an empty text; the stored fields are
// empty in both cases.
std::string Quoted(const wchar_t* text) { return text ? "\"" + Utf8(std::wstring(text)) + "\"" : "null"; }
std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}
}  // namespace

RTFx::Code HostDescriptorEx::SetTriple(int32_t a, int32_t b, int32_t c) {
    log_->push_back("Ex.SetTriple(" + std::to_string(a) + ", " + std::to_string(b) + ", " + std::to_string(c) + ")");
    triple[0] = a;
    triple[1] = b;
    triple[2] = c;
    tripleSet = true;
    return RTFx::kOk;
}

// log_ is declared before calls and extension_, so it exists when both are built from it.
HostDescriptor::HostDescriptor()
    : log_(std::make_shared<CallLog>()), calls(*log_), extension_(MakeHost<HostDescriptorEx>(log_)) {}

RTFx::Code HostDescriptor::QueryInterface(const GUID& iid, void** out) {
    calls.push_back("QueryInterface({" + GuidText(iid) + "})");
    if (out != nullptr && RTFx::SameGuid(iid, RTFx::IID_IEffectDescriptorEx)) {
        *out = nullptr;
        // The refused query is already in the log, and the caller's pointer is null.
        if (!offerExtension) return RTFx::kNoInterface;
        return extension_->QueryInterface(iid, out);
    }
    return HostObject::QueryInterface(iid, out);
}

RTFx::Code HostDescriptor::SetName(const wchar_t* text) {
    calls.push_back("SetName(" + Quoted(text) + ")");
    name = text ? text : L"";
    return RTFx::kOk;
}

RTFx::Code HostDescriptor::SetCategory(const wchar_t* text) {
    calls.push_back("SetCategory(" + Quoted(text) + ")");
    category = text ? text : L"";
    return RTFx::kOk;
}

RTFx::Code HostDescriptor::SetVersion(const wchar_t* text) {
    calls.push_back("SetVersion(" + Quoted(text) + ")");
    version = text ? text : L"";
    return RTFx::kOk;
}

RTFx::Code HostDescriptor::SetNumber(double value) {
    calls.push_back("SetNumber(" + Number(value) + ")");
    number = value;
    numberSet = true;
    return RTFx::kOk;
}

RTFx::Code HostDescriptor::SetEffectId(const GUID& id) {
    calls.push_back("SetEffectId({" + GuidText(id) + "})");
    effectId = id;
    effectIdSet = true;
    return RTFx::kOk;
}

RTFx::Code HostDescriptor::SetPair(int32_t a, int32_t b) {
    calls.push_back("SetPair(" + std::to_string(a) + ", " + std::to_string(b) + ")");
    pair[0] = a;
    pair[1] = b;
    pairSet = true;
    return RTFx::kOk;
}

RTFx::Code HostRegistry::RegisterEffect(RTFx::IEffectDescriptor* descriptor) {
    // Takes no reference, so the list does not keep a descriptor alive.
    registered.push_back(descriptor);
    // A descriptor of another class is listed without a log line.
    if (auto* ours = dynamic_cast<HostDescriptor*>(descriptor)) ours->calls.push_back("RegisterEffect");
    return result;
}

}  // namespace fexhost
