// Editing a Keyloom or Plateon parameter record by field name, for the command line. Which
// record a byte block is follows from its size alone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <ShowRecord.h>

namespace fexhost {

enum class RecordKind { Plateon, Keyloom };

// False (with a reason) for sizes other than the two records'.
bool RecordKindOfSize(size_t size, RecordKind& kind, std::string& error);

// Sets one field: path (text; a Unix path becomes a Windows path), placement (L,T,R,B),
// opacity, kind, transparency, smoothing (decimal), tolerance (both tolerance fields), key
// (R,G,B, also marks the key colour as set), loop, hold (0 or 1).
bool SetRecordField(std::vector<uint8_t>& record, const std::string& name, const std::wstring& value,
                    std::string& error);

// The show effect's record, which the record command does not edit.
constexpr size_t kShowRecordSize = showrecord::kParameterBytes;

// The length in frames a show record (a .pgx show file) was saved with; false for other records.
bool ShowLength(const std::vector<uint8_t>& record, int64_t& frames);

// Why an effect with this record may have left frames as they were: "; the record's file X
// cannot be found", or "" when the record says nothing.
std::string LikelyCauseOfNoChange(const std::vector<uint8_t>& record);

// One "name: value" line per field, in record order.
std::string PrintRecord(const std::vector<uint8_t>& record);

}  // namespace fexhost
