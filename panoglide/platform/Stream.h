// The byte stream every picture reader and writer works on. File streams and memory
// streams (tests, fuzzing) both provide it.
#pragma once

#include <cstdint>

enum SeekOrigin { kSeekStart = 0, kSeekEnd = 1, kSeekCurrent = 2 };

class Stream {
public:
    virtual ~Stream() = default;
    // Returns false when the position cannot be set.
    virtual bool Seek(long offset, int origin) = 0;
    // Number of bytes transferred, -1 when nothing is open.
    virtual long Read(void* buffer, long count) = 0;
    virtual long Write(const void* buffer, long count) = 0;
    // Path the stream was opened from; empty for memory streams without a name.
    virtual const char* Path() const = 0;
};
