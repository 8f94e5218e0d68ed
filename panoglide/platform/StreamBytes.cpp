/*
 * Serves reads at any offset from one buffer, copying what it covers and refilling it from the
 * first missing byte.
 */
#include "StreamBytes.h"

#include <algorithm>
#include <cstring>

bool StreamBytes::Fill(uint64_t offset) {
    // Reading straight on needs no seek, as the stream already stands just past the buffered
    // bytes. A failed seek clears the flag, so the next fill seeks again.
    if (!(streamAtBufferEnd_ && offset == bufferStart_ + bufferLength_)) {
        if (!stream_.Seek(static_cast<long>(offset), kSeekStart)) {
            streamAtBufferEnd_ = false;
            bufferLength_ = 0;
            return false;
        }
    }
    const long got = stream_.Read(buffer_, sizeof buffer_);
    bufferStart_ = offset;
    bufferLength_ = got > 0 ? static_cast<size_t>(got) : 0;
    streamAtBufferEnd_ = true;
    return bufferLength_ > 0;
}

size_t StreamBytes::ReadAt(uint64_t offset, void* into, size_t count) {
    if (offset > static_cast<uint64_t>(INT32_MAX)) return 0;
    uint8_t* to = static_cast<uint8_t*>(into);
    size_t done = 0;
    while (done < count) {
        const uint64_t at = offset + done;
        if (at < bufferStart_ || at >= bufferStart_ + bufferLength_) {
            // A failed refill ends the loop, and the caller gets the count copied so far.
            if (at > static_cast<uint64_t>(INT32_MAX) || !Fill(at)) break;
        }
        const size_t from = static_cast<size_t>(at - bufferStart_);
        const size_t n = std::min(count - done, bufferLength_ - from);
        std::memcpy(to + done, buffer_ + from, n);
        done += n;
    }
    return done;
}
