// One bounded reader for every file the stand-in reads: past the end it gives zeros and
// remembers that it ran out, so no reader indexes raw memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fexhost {

class ByteCursor {
public:
    ByteCursor(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    explicit ByteCursor(const std::vector<uint8_t>& bytes) : ByteCursor(bytes.data(), bytes.size()) {}

    uint8_t Get8() {
        if (pos_ >= size_) {
            overrun_ = true;
            return 0;
        }
        return data_[pos_++];
    }
    uint16_t Get16le() {
        const uint16_t lo = Get8();
        return uint16_t(lo | (Get8() << 8));
    }
    uint32_t Get32le() {
        const uint32_t lo = Get16le();
        return lo | (uint32_t(Get16le()) << 16);
    }
    void Skip(size_t n) { Seek(pos_ + n); }
    void Seek(size_t pos) {
        if (pos > size_) {
            overrun_ = true;
            pos_ = size_;
        } else
            pos_ = pos;
    }
    size_t Position() const { return pos_; }
    size_t Remaining() const { return size_ - pos_; }
    bool Overrun() const { return overrun_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    bool overrun_ = false;
};

}  // namespace fexhost
