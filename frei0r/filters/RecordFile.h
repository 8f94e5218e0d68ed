// Records saved by the Windows modules (fexhost record, or the parameter bytes of a project)
// read from a file, and the paths they name found on this machine.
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

// Where the file a path names lies here. A Windows path made under Wine (Z:\...) is the Unix
// path behind it, backslashes become slashes, and a relative path is taken from `baseFolder`.
// When that file is not there, the file of the same name (the part after the last "\", "/"
// or ":") beside `baseFolder` is taken, so a record copied with its file finds it. Empty
// when neither exists; `tried` then names what was looked for.
std::string FindNamedFile(const std::string& path, const std::string& baseFolder, std::string& tried);

// The folder a file lies in ("." for a bare name).
std::string FolderOf(const std::string& file);

}  // namespace frei0r_filters
