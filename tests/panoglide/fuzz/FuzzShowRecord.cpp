// libFuzzer target: the show record reader over arbitrary bytes, as a host parameter or a
// show file may hand them over.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "CrossPlatformMessages.h"
#include "Doc.h"
#include "Settings.h"

namespace {

void Quiet(const std::string&) {}

CDoc& Show() {
    static CDoc* show = [] {
        SetSettingsFolder(".");
        ReadSettingsFile();
        SetMessageBoxFunction(Quiet);
        return new CDoc;
    }();
    return *show;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Records hold a picture path: keep the fuzzer from naming files that exist.
    std::vector<uint8_t> bytes(data, data + size);
    if (bytes.size() > 14) bytes[14] = '\x01';
    CDoc& show = Show();
    show.ReadShowRecord(bytes.data(), static_cast<int>(bytes.size()), false);
    uint8_t out[kShowRecordMaxBytes];
    show.WriteShowRecord(out);
    return 0;
}
