// Output that is whole or absent: bytes go to a temporary file beside the final name, which
// takes the final name only when everything was written. A failed or interrupted write
// leaves nothing behind.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace fexhost {

// Where a writer puts its bytes; false with a one-line reason naming the output.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual bool Put(const void* bytes, size_t size, std::string& error) = 0;
};

class OutputFile final : public ByteSink {
public:
    OutputFile() = default;
    ~OutputFile() override { Discard(); }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates the temporary file for `path` (a Windows or Unix path).
    bool Create(const std::wstring& path, std::string& error);
    bool Put(const void* bytes, size_t size, std::string& error) override;
    // Flushes, closes and renames the file to its final name, replacing one there.
    bool Commit(std::string& error);
    // Closes and deletes the temporary file, if one is open.
    void Discard();

private:
    HANDLE file_ = INVALID_HANDLE_VALUE;
    std::wstring final_, temporary_;
    std::string shown_;  // the path as the user gave it, for messages
};

// The process's standard output, for a stream another program reads.
class StandardOutput final : public ByteSink {
public:
    bool Put(const void* bytes, size_t size, std::string& error) override;
};

// Ctrl-C and Ctrl-Break (SIGINT under Wine) set a flag that long loops look at, so that
// they can remove their partial output and end with exit code 130.
void WatchForInterrupt();
bool Interrupted();
constexpr int kInterruptedExitCode = 130;

}  // namespace fexhost
