/*
 * Stores the parameters an effect declares and gives the same objects back later. The factory
 * creates a parameter, the list keeps a reference to it, and the set looks it up by index. Objects
 * are handed out through QueryInterface, which adds a reference that the caller must release.
 */
#include "HostParameters.h"

#include <cstring>

namespace fexhost {

namespace {
constexpr int32_t kMaxBufferBytes = 64 << 20;

RTFx::Code GiveBuffer(HostBuffer* buffer, const GUID& iid, void** out) {
    if (out == nullptr) return RTFx::kNoInterface;
    return buffer->QueryInterface(iid, out);
}
}  // namespace

RTFx::Code HostBuffer::SetData(int32_t size, const void* data) {
    ++setDataCalls;
    // Size 0 with null data is allowed and empties the buffer; a refused call leaves the old bytes
    // in place.
    if (size < 0 || size > kMaxBufferBytes || (size > 0 && data == nullptr)) return RTFx::kNoInterface;
    const auto* p = static_cast<const uint8_t*>(data);
    bytes.assign(p, p + size);
    return RTFx::kOk;
}

HostParameter::HostParameter(int32_t kind)
    : kind(kind), value_(MakeHost<HostBuffer>()), default_(MakeHost<HostBuffer>()) {}

RTFx::Code HostParameter::SetName(const wchar_t* text) {
    name = text ? text : L"";
    return RTFx::kOk;
}

RTFx::Code HostParameter::SetFlags(int32_t value) {
    flags = value;
    return RTFx::kOk;
}

// Hands out the live buffer, not a copy, so what the effect writes is what the host reads back.
RTFx::Code HostParameter::GetValue(const GUID& iid, void** out) { return GiveBuffer(value_.get(), iid, out); }

RTFx::Code HostParameter::GetDefaultValue(const GUID& iid, void** out) { return GiveBuffer(default_.get(), iid, out); }

RTFx::Code HostParameterFactory::Create(int32_t kind, const GUID& iid, void** out) {
    createdKinds.push_back(kind);
    if (out == nullptr) return RTFx::kNoInterface;
    *out = nullptr;
    if (failCreate) return RTFx::kNoInterface;
    auto parameter = MakeHost<HostParameter>(kind);
    // The count goes from 1 to 2 here and back to 1 when the local Ref ends, leaving the caller's
    // reference. If the interface is refused it drops to 0 and the object waits for SweepReleased.
    return parameter->QueryInterface(iid, out);
}

RTFx::Code HostParameterList::Add(RTFx::IParameter* parameter) {
    ++addCalls;
    if (parameter == nullptr) return RTFx::kNoInterface;
    // Only the factory's parameters reach a list, so this cast is the host's own knowledge.
    auto* ours = dynamic_cast<HostParameter*>(parameter);
    if (ours == nullptr) return RTFx::kNoInterface;
    // Share adds the list's own reference, so the parameter stays after the effect releases its
    // own.
    parameters.push_back(Ref<HostParameter>::Share(ours));
    return RTFx::kOk;
}

RTFx::Code HostParameterSet::GetParameter(int32_t index, const GUID& iid, void** out) {
    if (out == nullptr) return RTFx::kNoInterface;
    *out = nullptr;
    if (index < 0 || size_t(index) >= parameters.size()) return RTFx::kNoInterface;
    return parameters[size_t(index)]->QueryInterface(iid, out);
}

RTFx::TimeValue* HostParameterSet::GetDuration(RTFx::TimeValue* result) {
    if (result) *result = duration;
    return result;
}

RTFx::TimeValue FramesDuration(int64_t frames, int64_t numerator, int64_t denominator) {
    // For 90 frames at 30000/1001 the value is 90090, and 90090 / 1001 gives 90 again.
    return RTFx::TimeValue{frames * denominator, numerator, denominator};
}

}  // namespace fexhost
