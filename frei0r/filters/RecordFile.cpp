#include "RecordFile.h"

#include <cstdint>
#include <vector>

#include "PlainFile.h"

namespace frei0r_filters {

bool ReadRecordBytes(const std::string& file, void* record, size_t size, std::string& why) {
    // One byte more than a record tells a longer file from a record. A pipe, a device or a
    // file of the system's named as the record is refused unread: it could hold the host's
    // thread for ever.
    std::vector<uint8_t> bytes;
    std::string reason;
    if (!ReadPlainFile(file, size + 1, bytes, reason)) {
        why = "cannot open the record '" + file + "': " + reason;
        return false;
    }
    if (bytes.size() != size) {
        why = "the record '" + file + "' is not a record of " + std::to_string(size) + " bytes";
        return false;
    }
    overlay::OverlayStoredBytes(record, size, bytes.data(), bytes.size());
    return true;
}

std::string Utf8Path(const std::u16string& stored) {
    std::string out;
    for (size_t i = 0; i < stored.size(); ++i) {
        uint32_t c = stored[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < stored.size() && stored[i + 1] >= 0xDC00 && stored[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (stored[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;  // a lone surrogate names no file; keep the text readable
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace frei0r_filters
