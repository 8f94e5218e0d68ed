// The persisted parameter records ("Effect data") of the two overlay effects.
//
// The host keeps these bytes with the project, so their layout is fixed: little-endian
// integers, a UTF-16 path of 256 code units, and the padding bytes written as zero.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace overlay {

constexpr int kPathUnits = 256;

// Placement in preview pixels of a 360 x 240 preview at scale 1.
struct Placement {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    bool operator==(const Placement& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const Placement& o) const { return !(*this == o); }
};

struct PlateonRecord {
    char16_t path[kPathUnits] = {};
    Placement placement;
    int32_t opacity = 100;
};

// The movie reader a Keyloom record names (its field `kind`). Choosing a movie in the
// settings window always stores the media graph reader; the AVI file reader opens only for
// records that carry it. Any other value opens no movie.
enum MovieSourceKind : int32_t { kNoSource = 0, kAviFileReader = 1, kMediaGraphReader = 2 };

static_assert(kAviFileReader == 1 && kMediaGraphReader == 2, "the kinds are stored in records");

// Whether a record's kind names one of the two readers.
inline bool IsMovieReader(int32_t kind) { return kind == kAviFileReader || kind == kMediaGraphReader; }

struct KeyloomRecord {
    char16_t path[kPathUnits] = {};
    Placement placement;
    int32_t kind = kNoSource;  // a MovieSourceKind
    uint8_t keySet = 0;
    uint8_t keyRed = 0;
    uint8_t keyGreen = 0;
    uint8_t keyBlue = 0;
    uint8_t reserved = 0;
    uint8_t padding1[3] = {};
    int32_t transparency = 100;
    int32_t toleranceAbove = 0;
    int32_t toleranceBelow = 0;  // always written equal to toleranceAbove
    int32_t smoothing = 0;
    uint8_t loop = 0;
    uint8_t hold = 0;
    uint8_t padding2[2] = {};
};

static_assert(sizeof(PlateonRecord) == 532, "Plateon record is 532 bytes");
static_assert(offsetof(PlateonRecord, placement) == 512);
static_assert(offsetof(PlateonRecord, opacity) == 528);

static_assert(sizeof(KeyloomRecord) == 560, "Keyloom record is 560 bytes");
static_assert(offsetof(KeyloomRecord, placement) == 512);
static_assert(offsetof(KeyloomRecord, kind) == 528);
static_assert(offsetof(KeyloomRecord, keySet) == 532);
static_assert(offsetof(KeyloomRecord, keyRed) == 533);
static_assert(offsetof(KeyloomRecord, reserved) == 536);
static_assert(offsetof(KeyloomRecord, transparency) == 540);
static_assert(offsetof(KeyloomRecord, toleranceAbove) == 544);
static_assert(offsetof(KeyloomRecord, toleranceBelow) == 548);
static_assert(offsetof(KeyloomRecord, smoothing) == 552);
static_assert(offsetof(KeyloomRecord, loop) == 556);
static_assert(offsetof(KeyloomRecord, hold) == 557);

// The records are plain bytes in memory on every supported machine (little-endian, no
// hidden padding, as checked above); these copy a stored value over the start of a record
// the way the effects read the host's parameter: a longer value is cut, a shorter one
// overwrites only its own length, an empty one changes nothing.
void OverlayStoredBytes(void* record, size_t recordSize, const void* stored, size_t storedSize);

template <class Record>
void ApplyStoredValue(Record& record, const void* stored, size_t storedSize) {
    OverlayStoredBytes(&record, sizeof record, stored, storedSize);
}

// The path as text: up to its first NUL, and never more than 255 code units, so a field
// without a terminator cannot be read past its end.
std::u16string PathText(const char16_t (&path)[kPathUnits]);
// Stores text as the path, cut to 255 code units, the rest of the field zeroed.
void SetPathText(char16_t (&path)[kPathUnits], const std::u16string& text);
// Exact comparison of two stored paths as texts.
bool SamePath(const char16_t (&a)[kPathUnits], const char16_t (&b)[kPathUnits]);

}  // namespace overlay
