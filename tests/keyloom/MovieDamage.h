// Damaged copies of the committed clips, made by patching their bytes: each damage one that
// made the system's AVI library or media graph crash or hang. Shared by the file check's
// own test and the module's test through the host stand-in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace keyloom::test {

using Bytes = std::vector<uint8_t>;

// A committed clip's bytes (tests/keyloom/fixtures); empty when it cannot be read.
Bytes ReadFixture(const char* name);

// Where a four-character tag first occurs at or after `from`, or std::string::npos.
size_t FindTag(const Bytes& b, const char* tag, size_t from = 0);
uint32_t Le32At(const Bytes& b, size_t at);
void PutLe32(Bytes& b, size_t at, uint32_t v);

struct Damage {
    const char* what;
    const char* fixture;
    std::function<void(Bytes&)> patch;
    const char* reason;  // a part of the text the file check refuses it with
    Bytes Make() const;
};

const std::vector<Damage>& AviDamages();
const std::vector<Damage>& MpegDamages();

}  // namespace keyloom::test
