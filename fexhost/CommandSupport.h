// Pieces the fexhost commands share: one-line failures, loading an effect, record files.
#pragma once

#include "Effect.h"
#include "Module.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fexhost {

// Prints "fexhost: message" on stderr and returns the exit code.
int Fail(int code, const std::string& message);
void Warn(const std::string& message);

// A loaded module with one effect object, initialised and with its parameters declared.
struct Loaded {
    std::shared_ptr<Module> module;
    Registration registration;
    std::unique_ptr<Effect> effect;
};
int LoadEffect(const std::wstring& path, Loaded& out);

// Reads a record file that must be exactly as long as the module's record. A show file
// (it starts with the show magic in either byte order) is shorter than the show effect's
// record and is padded with zeros, as the effect's own record is.
int ReadRecordFile(const std::wstring& path, size_t size, std::vector<uint8_t>& out);

int Render(const std::vector<std::wstring>& args);

}  // namespace fexhost
