/*
 * Edits, prints and diagnoses a parameter record held as plain bytes. RecordKindOfSize comes first
 * on each path, because the byte count alone picks the struct, and Load and Store copy that
 * struct's size without checking the vector. An edit goes from the bytes into a local struct,
 * through SetCommon for the fields both records share, then through the setter for that record,
 * and back into the bytes only on success. No state is kept between calls.
 */
#include "RecordFields.h"

#include "HostPath.h"

#include <OverlayRecord.h>
#include <ShowRecord.h>

#include <windows.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace fexhost {

namespace {

// Needs at least `sizeof(Record)` bytes; callers make sure of that through RecordKindOfSize. The
// copy avoids reading the struct in place from a byte buffer, and it means that changes to the
// result don't reach `bytes` until Store.
template <class Record>
Record Load(const std::vector<uint8_t>& bytes) {
    Record r;
    std::memcpy(&r, bytes.data(), sizeof r);
    return r;
}

// Does not resize `bytes`, so the vector must already have the record's size.
template <class Record>
void Store(const Record& r, std::vector<uint8_t>& bytes) {
    std::memcpy(bytes.data(), &r, sizeof r);
}

// The whole text must be one decimal number within lo..hi; `out` is untouched on failure. Leading
// blanks and a sign pass, as wcstol takes them, but anything after the digits fails. Empty text
// needs its own test, since wcstol would stop at the terminator and return 0.
bool ParseInt(const std::wstring& text, long lo, long hi, int32_t& out) {
    if (text.empty()) return false;
    errno = 0;
    wchar_t* end = nullptr;
    const long v = std::wcstol(text.c_str(), &end, 10);
    // On overflow wcstol returns the nearest limit of `long`, which kIntMin..kIntMax would accept,
    // so `errno` is what catches it. wcstol doesn't clear `errno` itself, hence the reset above.
    if (errno != 0 || end == nullptr || *end != L'\0' || v < lo || v > hi) return false;
    out = int32_t(v);
    return true;
}

// Comma-separated integers, exactly `count` of them.
bool ParseList(const std::wstring& text, size_t count, long lo, long hi, int32_t* out) {
    // On failure the items parsed so far are already in `out`, so callers pass a local array and
    // use it only after success.
    size_t start = 0;
    for (size_t i = 0; i < count; ++i) {
        const size_t comma = text.find(L',', start);
        const bool last = i + 1 == count;
        // A comma must follow every item but the last. With a count of 4, "1,2,3" fails at the
        // third item, where the comma is missing, and "1,2,3,4,5" fails at the fourth, where there
        // is one too many.
        if (last != (comma == std::wstring::npos)) return false;
        if (!ParseInt(text.substr(start, last ? std::wstring::npos : comma - start), lo, hi, out[i])) return false;
        start = comma + 1;
    }
    return true;
}

// The minimum is written as a subtraction because 2147483648 does not fit a 32-bit `long`, and the
// minus sign would apply only after the literal had its type.
constexpr long kIntMin = -2147483647L - 1, kIntMax = 2147483647L;

// Has two results: false means a bad value with `error` set, while true with `handled` false means
// the name is not a shared field and the caller must try its own.
bool SetCommon(overlay::Placement& placement, char16_t (&path)[overlay::kPathUnits], const std::string& name,
               const std::wstring& value, bool& handled, std::string& error) {
    handled = true;
    if (name == "path") {
        const std::wstring windows = WindowsPath(value);
        // The converted path is measured, since that is what gets stored; a value that conversion
        // lengthens can fail although the typed one was shorter.
        if (windows.size() > overlay::kPathUnits - 1) {
            error = "path is longer than 255 characters";
            return false;
        }
        // `wchar_t` is 16 bits wide on Windows, so this copies unit for unit and keeps surrogate
        // pairs intact.
        overlay::SetPathText(path, std::u16string(windows.begin(), windows.end()));
        return true;
    }
    if (name == "placement") {
        int32_t v[4];
        if (!ParseList(value, 4, kIntMin, kIntMax, v)) {
            error = "placement must be L,T,R,B (four integers)";
            return false;
        }
        // Negative edges are allowed, but width and height must be at least 1: "-10,0,10,480"
        // passes and "10,0,10,480" is refused.
        if (v[0] >= v[2] || v[1] >= v[3]) {
            error = "placement " + Utf8(value) + " is empty: it needs left < right and top < bottom";
            return false;
        }
        placement = {v[0], v[1], v[2], v[3]};
        return true;
    }
    handled = false;
    return true;
}

// A percentage field of the dialogs' sliders.
bool SetPercent(const std::string& name, const std::wstring& value, int32_t& field, std::string& error) {
    // Parsing the full integer range first lets "abc" and "150" get different messages. The field
    // is overwritten before the range check, which works because SetRecordField drops its copy of
    // the record when a setter fails.
    if (!ParseInt(value, kIntMin, kIntMax, field)) {
        error = name + " must be a decimal integer";
        return false;
    }
    if (field < 0 || field > 100) {
        error = name + " " + std::to_string(field) + " is out of range (0 to 100)";
        return false;
    }
    return true;
}

// Goes through an `int32_t` because ParseInt writes that type; the field itself changes only once
// the value is known to be 0 or 1.
bool SetFlag(const std::string& name, const std::wstring& value, uint8_t& field, std::string& error) {
    int32_t v = 0;
    if (!ParseInt(value, 0, 1, v)) {
        error = name + " must be 0 or 1";
        return false;
    }
    field = uint8_t(v);
    return true;
}

bool SetPlateon(overlay::PlateonRecord& r, const std::string& name, const std::wstring& value, std::string& error) {
    bool handled = false;
    if (!SetCommon(r.placement, r.path, name, value, handled, error)) return false;
    if (handled) return true;
    if (name == "opacity") return SetPercent(name, value, r.opacity, error);
    error = "Plateon records have no field '" + name + "' (fields: path, placement, opacity)";
    return false;
}

bool SetKeyloom(overlay::KeyloomRecord& r, const std::string& name, const std::wstring& value, std::string& error) {
    bool handled = false;
    if (!SetCommon(r.placement, r.path, name, value, handled, error)) return false;
    if (handled) return true;
    if (name == "kind") {
        int32_t kind = 0;
        if (!ParseInt(value, overlay::kAviFileReader, overlay::kMediaGraphReader, kind)) {
            error = "kind must be 1 (AVI file reader) or 2 (media graph reader), not '" + Utf8(value) + "'";
            return false;
        }
        r.kind = kind;
        return true;
    }
    // Plateon's name for the setting is answered separately because Keyloom's field runs the other
    // way, so the same number would mean something else.
    if (name == "opacity") {
        error = "Keyloom records have no opacity field; transparency (0 to 100) sets how much shows through";
        return false;
    }
    if (name == "transparency") return SetPercent(name, value, r.transparency, error);
    if (name == "smoothing") return SetPercent(name, value, r.smoothing, error);
    if (name == "tolerance") {
        if (!SetPercent(name, value, r.toleranceAbove, error)) return false;
        r.toleranceBelow = r.toleranceAbove;  // the effect always keeps the two equal
        return true;
    }
    if (name == "key") {
        int32_t v[3];
        if (!ParseList(value, 3, 0, 255, v)) {
            error = "key must be R,G,B (three integers 0..255)";
            return false;
        }
        r.keyRed = uint8_t(v[0]);
        r.keyGreen = uint8_t(v[1]);
        r.keyBlue = uint8_t(v[2]);
        // No field name clears this mark again, so key 0,0,0 is black as a chosen key and not the
        // lack of one.
        r.keySet = 1;
        return true;
    }
    if (name == "loop") return SetFlag(name, value, r.loop, error);
    if (name == "hold") return SetFlag(name, value, r.hold, error);
    error = "Keyloom records have no field '" + name +
            "' (fields: path, placement, kind, key, transparency, tolerance, smoothing, loop, hold)";
    return false;
}

std::string PathLine(const char16_t (&path)[overlay::kPathUnits]) {
    const std::u16string text = overlay::PathText(path);
    return "path: " + Utf8(std::wstring(text.begin(), text.end())) + "\n";
}

// Uses the order and commas that the placement field accepts, so a printed value such as
// 0,0,720,480 can be given back as it is.
std::string PlacementLine(const overlay::Placement& p) {
    return "placement: " + std::to_string(p.left) + "," + std::to_string(p.top) + "," + std::to_string(p.right) + "," +
           std::to_string(p.bottom) + "\n";
}

}  // namespace

// Works only while the record sizes differ from one another. `kind` is left unset on failure, so
// callers must test the result before using it. The sizes in the last message are plain text and
// have to follow any change of the structs.
bool RecordKindOfSize(size_t size, RecordKind& kind, std::string& error) {
    if (size == sizeof(overlay::PlateonRecord)) {
        kind = RecordKind::Plateon;
        return true;
    }
    if (size == sizeof(overlay::KeyloomRecord)) {
        kind = RecordKind::Keyloom;
        return true;
    }
    // A show's size is known but still returns false: the branch exists to point the user to the
    // show editor, and it keeps shows out of the field setters.
    if (size == kShowRecordSize) {
        error =
            "Panoglide's record is a show, made in its show editor (fexhost ui Panoglide.fex --record "
            "show.pgx) and saved as a .pgx show file; render it with --record show.pgx";
        return false;
    }
    error = "no known record of " + std::to_string(size) + " bytes (Plateon 532, Keyloom 560)";
    return false;
}

bool ShowLength(const std::vector<uint8_t>& record, int64_t& frames) {
    return showrecord::SavedShowLength(record.data(), record.size(), &frames);
}

// Tests run in order and the first match wins. The result starts with "; " because Render appends
// it to its warning. Opacity and kind are tested only when a path is set, so that a record without
// a file is reported as that first.
std::string LikelyCauseOfNoChange(const std::vector<uint8_t>& record) {
    RecordKind kind;
    std::string error;
    if (!RecordKindOfSize(record.size(), kind, error)) return "";
    overlay::Placement placement;
    std::u16string path;
    if (kind == RecordKind::Plateon) {
        const auto r = Load<overlay::PlateonRecord>(record);
        placement = r.placement;
        path = overlay::PathText(r.path);
        if (!path.empty() && r.opacity <= 0) return "; the record's opacity is 0";
    } else {
        const auto r = Load<overlay::KeyloomRecord>(record);
        placement = r.placement;
        path = overlay::PathText(r.path);
        if (!path.empty() && !overlay::IsMovieReader(r.kind))
            return "; the record's kind is " + std::to_string(r.kind) + " (1 AVI file reader, 2 media graph)";
    }
    if (path.empty()) return "; the record names no file (--set path=FILE)";
    const std::wstring file(path.begin(), path.end());
    // This tells only whether the name exists; a folder has attributes too and passes.
    if (GetFileAttributesW(file.c_str()) == INVALID_FILE_ATTRIBUTES)
        return "; the record's file " + Utf8(file) + " cannot be found";
    // SetRecordField refuses such a placement, so one found here came with the record's bytes.
    if (placement.left >= placement.right || placement.top >= placement.bottom)
        return "; the record's placement is empty";
    return "; the record's file " + Utf8(file) + " may not be readable by the effect";
}

// Edits a copy and stores it as the last step, so a refused name or value leaves `record` as it
// was.
bool SetRecordField(std::vector<uint8_t>& record, const std::string& name, const std::wstring& value,
                    std::string& error) {
    RecordKind kind;
    if (!RecordKindOfSize(record.size(), kind, error)) return false;
    if (kind == RecordKind::Plateon) {
        auto r = Load<overlay::PlateonRecord>(record);
        if (!SetPlateon(r, name, value, error)) return false;
        Store(r, record);
    } else {
        auto r = Load<overlay::KeyloomRecord>(record);
        if (!SetKeyloom(r, name, value, error)) return false;
        Store(r, record);
    }
    return true;
}

// Returns "" for a size that is neither record. Not every printed name can be set: key-set and
// tolerance-below are shown so that a record with unusual values can be seen, but SetKeyloom
// doesn't know them.
std::string PrintRecord(const std::vector<uint8_t>& record) {
    RecordKind kind;
    std::string error;
    if (!RecordKindOfSize(record.size(), kind, error)) return "";
    if (kind == RecordKind::Plateon) {
        const auto r = Load<overlay::PlateonRecord>(record);
        return "record: Plateon\n" + PathLine(r.path) + PlacementLine(r.placement) +
               "opacity: " + std::to_string(r.opacity) + "\n";
    }
    const auto r = Load<overlay::KeyloomRecord>(record);
    return "record: Keyloom\n" + PathLine(r.path) + PlacementLine(r.placement) + "kind: " + std::to_string(r.kind) +
           "\n" + "key-set: " + std::to_string(r.keySet) + "\n" + "key: " + std::to_string(r.keyRed) + "," +
           std::to_string(r.keyGreen) + "," + std::to_string(r.keyBlue) + "\n" +
           "transparency: " + std::to_string(r.transparency) + "\n" + "tolerance: " + std::to_string(r.toleranceAbove) +
           "\n" + "tolerance-below: " + std::to_string(r.toleranceBelow) + "\n" +
           "smoothing: " + std::to_string(r.smoothing) + "\n" + "loop: " + std::to_string(r.loop) + "\n" +
           "hold: " + std::to_string(r.hold) + "\n";
}

}  // namespace fexhost
