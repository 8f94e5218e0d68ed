// File streams of the platform layer: binary files opened from a FileRef.
#pragma once

#include <cstdio>

#include "FileRef.h"
#include "Stream.h"

enum FileMode { kFileRead = 1, kFileWrite = 2, kFileAppend = 8 };

class FileStream : public Stream {
public:
    FileStream();
    ~FileStream() override;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    // Mode 1 reading, 2 writing (created or truncated), 8 appending; always binary.
    bool OpenFile(const FileRef& file, int mode);
    bool Seek(long offset, int origin) override;
    long Read(void* buffer, long count) override;
    long Write(const void* buffer, long count) override;
    // Closing twice is harmless.
    void Close();
    bool IsOpen() const { return file_ != nullptr; }
    const char* Path() const override { return ref_.path; }
    const FileRef& Ref() const { return ref_; }

private:
    std::FILE* file_ = nullptr;
    FileRef ref_;
};
