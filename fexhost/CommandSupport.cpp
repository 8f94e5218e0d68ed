/*
 * Prints one-line messages on stderr and does the loading that commands share; LoadEffect and
 * ReadRecordFile return 0 or the exit code of a failure they have already printed, so a caller
 * just passes a nonzero result on.
 */
#include "CommandSupport.h"

#include "HostPath.h"
#include "HostRegistry.h"
#include "ImageFile.h"

#include <ShowRecord.h>

#include <cstdio>

namespace fexhost {

int Fail(int code, const std::string& message) {
    std::fprintf(stderr, "fexhost: %s\n", message.c_str());
    return code;
}

void Warn(const std::string& message) { std::fprintf(stderr, "fexhost: warning: %s\n", message.c_str()); }

int LoadEffect(const std::wstring& path, Loaded& out) {
    std::string error;
    // out is filled step by step, so after a failure it holds what the earlier steps produced.
    out.module = Module::Load(path, error);
    if (!out.module) return Fail(1, error);
    out.registration = RegisterModule(*out.module);
    if (out.registration.code != RTFx::kOk)
        return Fail(1, "registerEffects failed with code " + std::to_string(out.registration.code));
    out.effect = Effect::Create(out.module, error);
    if (!out.effect) return Fail(1, error);
    const RTFx::Code init = out.effect->Initialize();
    if (init != RTFx::kOk) return Fail(1, "Initialize failed with code " + std::to_string(init));
    const RTFx::Code define = out.effect->DefineParameters();
    if (define != RTFx::kOk) return Fail(1, "DefineParameters failed with code " + std::to_string(define));
    return 0;
}

int ReadRecordFile(const std::wstring& path, size_t size, std::vector<uint8_t>& out) {
    std::string error;
    if (!ReadFileBytes(path, out, error)) return Fail(1, error);
    // A show file is shorter than the parameter that holds it: the rest stays zero.
    if (showrecord::HasMagic(out.data(), out.size()) && out.size() < size) out.resize(size, 0);
    // Only a short show file is padded: 1000 bytes become 4096 for a 4096-byte record, while a
    // show file of 4097 bytes, or another record of the wrong length, is refused here.
    if (out.size() != size)
        return Fail(1, "record file " + Utf8(path) + " is " + std::to_string(out.size()) +
                           " bytes; the module's record is " + std::to_string(size) + " bytes");
    return 0;
}

}  // namespace fexhost
