// Records saved by the Windows modules (fexhost record, or the parameter bytes of a project)
// read from a file, and the paths they store as text.
#pragma once

#include <string>

#include "OverlayRecord.h"

namespace frei0r_filters {

// The file's bytes over a default record; false, with the reason, unless the file holds
// exactly `size` bytes.
bool ReadRecordBytes(const std::string& file, void* record, size_t size, std::string& why);

template <class Record>
bool ReadRecordFile(const std::string& file, Record& record, std::string& why) {
    record = Record{};
    return ReadRecordBytes(file, &record, sizeof record, why);
}

// A stored path as text in UTF-8.
std::string Utf8Path(const std::u16string& stored);

}  // namespace frei0r_filters
