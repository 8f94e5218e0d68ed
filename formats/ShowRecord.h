// The show record: the bytes of a show file (.pgx) and of Panoglide's parameter
// "CustomUI-Parm". A header (magic, change tag, length), then items (a file reference, a key
// count and that many 56-byte keys; a sound item has no keys), then a 16-byte trailer and
// 4 reserved bytes at the very end, wherever the items end.
//
// Numbers are written in this machine's order (little-endian); a record from a machine of
// the other order is recognised by its magic and read with every number reversed, except
// the two file-reference numbers, which are carried as they came.
#pragma once

#include <cstddef>
#include <cstdint>

#include "FileRef.h"
#include "KeyFrame.h"

namespace showrecord {

constexpr uint16_t kMagic = 0x1234;          // bytes 34 12 in a little-endian record
constexpr uint16_t kMagicReversed = 0x3412;  // the magic of a big-endian record, read here

// Header.
constexpr size_t kMagicAt = 0;
constexpr size_t kChangeTagAt = 2;
constexpr size_t kLengthAt = 4;
constexpr size_t kHeaderBytes = 8;

// An item: its file reference, its key count, its keys.
constexpr size_t kItemKeyCountAt = sizeof(FileRef);
constexpr size_t kItemHeadBytes = kItemKeyCountAt + 4;
constexpr size_t kKeyBytes = sizeof(KeyFrame);
constexpr int kMaxKeys = 64;

// The first item, the only one a reader takes.
constexpr size_t kFirstItemAt = kHeaderBytes;
constexpr size_t kFirstItemPathAt = kFirstItemAt + offsetof(FileRef, path);
constexpr size_t kFirstItemPathBytes = sizeof(FileRef::path);
constexpr size_t kFirstKeyCountAt = kFirstItemAt + kItemKeyCountAt;
constexpr size_t kFirstKeyAt = kFirstItemAt + kItemHeadBytes;
// Key 0's show length: the length in frames the show was saved with.
constexpr size_t kSavedShowLengthAt = kFirstKeyAt + offsetof(KeyFrame, showLength);

// Trailer, from `length` - kTailBytes.
constexpr size_t kMatteColorAt = 0;
constexpr size_t kBorderPercentAt = 4;
constexpr size_t kPreBlurAt = 8;
constexpr size_t kVideoColorsAt = 12;
constexpr size_t kToneCodeAt = 14;
constexpr size_t kTrailerBytes = 16;
constexpr size_t kReservedBytes = 4;
constexpr size_t kTailBytes = kTrailerBytes + kReservedBytes;

constexpr size_t kMinBytes = kHeaderBytes + kTailBytes;
// One picture of 64 keys and a sound item.
constexpr size_t kMaxBytes = kMinBytes + 2 * kItemHeadBytes + kMaxKeys * kKeyBytes;

// Key 0 of the picture item carries the record's version: above 90 the trailer counts,
// above 105 its tone code too.
constexpr float kWrittenVersion = 110.0f;
constexpr float kTrailerVersion = 90.0f;
constexpr float kToneVersion = 105.0f;

// The effect's parameter "CustomUI-Parm" holding a record: its size, whatever the record's
// length (a longer show leaves out its sound item, and the bytes after a record are zero).
constexpr size_t kParameterBytes = 4096;

// The editor's show file commands write from a buffer of this size and read at most this much.
constexpr size_t kShowFileWriteBuffer = 8192;
constexpr size_t kShowFileReadLimit = 32765;

static_assert(kFirstKeyCountAt == 270 && kFirstKeyAt == 274, "the first item starts after the 8-byte header");
static_assert(kFirstItemPathAt == 14 && kFirstItemPathBytes == 256, "the path follows the reference's two numbers");
static_assert(kSavedShowLengthAt == 318, "key 0's show length is its float at 44");
static_assert(kItemHeadBytes == 266 && kKeyBytes == 56, "an item is 266 bytes and 56 a key");
static_assert(kMinBytes == 28 && kMaxBytes == 4144, "an empty record is 28 bytes, the largest 4144");
static_assert(kToneCodeAt + 2 == kTrailerBytes, "the tone code ends the trailer");

// The show document's fields the trailer holds.
struct Trailer {
    int32_t matteColor = 0;
    int32_t borderPercent = 0;  // 0..100, or -1 for tint mode
    int32_t preBlur = 0;
    int16_t videoColors = 0;  // written as 0 or 1; a reader skips it
    int16_t toneCode = 0;     // contrast in the low byte, brightness in the high byte
};

enum class FirstItem { kNone, kSound, kPicture };

// What a reader takes from a record: the header, the first item and, when that item's
// version says so, the trailer. Keys come in this machine's order.
struct Contents {
    bool reversed = false;
    int16_t changeTag = 0;
    int32_t length = 0;
    FirstItem item = FirstItem::kNone;
    FileRef file = {};  // the first item's file, its path always NUL-terminated
    int keyCount = 0;   // of a picture item: 1..64
    KeyFrame keys[kMaxKeys] = {};
    bool hasTrailer = false;   // a picture item of version above 90
    bool hasToneCode = false;  // ... above 105
    Trailer trailer;           // borderPercent already limited to -1..100
};

// Reads a whole record, checked before anything is taken from it: false for bytes of
// another magic, a length below 28 or beyond the bytes given, or a first item with more
// than 64 keys or keys reaching into the trailer.
bool Read(const uint8_t* bytes, size_t size, Contents* out);

// Bytes that start with either magic (two bytes suffice).
bool HasMagic(const uint8_t* bytes, size_t size);

// The change tag as a record of either order holds it; bytes that are no record read in
// this machine's order, and fewer than four bytes give 0.
int16_t ChangeTag(const uint8_t* bytes, size_t size);

// Whether the bytes hold a record (either magic) whose length, within the bytes, leaves
// room for a first item, and the bytes reach key 0's show length.
bool HasFirstItem(const uint8_t* bytes, size_t size);
// The first item's key count (0 for a sound item), as the magic's order reads it; 0 when
// the bytes are too short to hold key 0.
uint32_t FirstItemKeyCount(const uint8_t* bytes, size_t size);
// The show length (whole frames) the show was saved with: key 0's float of a first item with
// 1..64 keys, when it is at least 1 and below 10^8. False otherwise. The length field is
// not consulted.
bool SavedShowLength(const uint8_t* bytes, size_t size, int64_t* frames);

// What a writer stores. Keys are written as they stand, in this machine's order.
struct Picture {
    const FileRef* file = nullptr;
    const KeyFrame* keys = nullptr;
    int keyCount = 0;
};

// The length of a record with a picture of `pictureKeys` keys (none when negative) and
// perhaps a sound item.
size_t Length(int pictureKeys, bool sound);

// Writes the record into `out`, which holds at least Length(...) bytes; returns the length.
// `picture.file` null: no picture item; `sound` null: no sound item.
size_t Write(uint8_t* out, int16_t changeTag, const Picture& picture, const FileRef* sound, const Trailer& trailer);

}  // namespace showrecord
