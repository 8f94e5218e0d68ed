/*
 * Turns the bytes of a show record into Contents and writes such records. Read checks the length
 * and the first item's key count before it touches *out, so a refused record leaves the caller's
 * Contents as it was. The smaller queries fetch single fields at fixed offsets and make fewer
 * checks. The magic decides the byte order, which is then passed to each numeric read. Write lays
 * the parts down in stored order and fills in the length last, and Length tells how large its
 * buffer must be.
 */
#include "ShowRecord.h"

#include <cstring>

#include "ByteCursor.h"

namespace showrecord {

namespace {

float AsFloat(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

// The order a record's numbers are in, from its magic; false for other bytes.
bool OrderOf(const uint8_t* bytes, size_t size, bool* reversed) {
    // On failure *reversed is left alone, so callers set it to false first; ChangeTag relies on
    // that for bytes without a magic.
    if (bytes == nullptr || size < 2) return false;
    const uint16_t magic = static_cast<uint16_t>(bytes[kMagicAt] | bytes[kMagicAt + 1] << 8);
    if (magic != kMagic && magic != kMagicReversed) return false;
    *reversed = magic == kMagicReversed;
    return true;
}

uint32_t U32At(const uint8_t* bytes, size_t size, size_t at, bool reversed) {
    MemoryBytes source(bytes, size);
    ByteCursor in(source, at);
    return in.U32(reversed);
}

// A path read from a record may lack its NUL: the last byte of the field ends it then.
void TerminatePath(FileRef& file) {
    // The search leaves out the last byte, since overwriting that one with NUL does no harm if it
    // already is one.
    if (std::memchr(file.path, 0, sizeof file.path - 1) == nullptr) file.path[sizeof file.path - 1] = 0;
}

FileRef ReadFileRef(ByteCursor& in) {
    FileRef file;
    uint8_t raw[sizeof(FileRef)] = {};
    in.Read(raw, sizeof raw);
    // The bytes are copied without regard to the record's order, so volumeRef and folderId stay as
    // stored.
    std::memcpy(&file, raw, sizeof file);
    TerminatePath(file);
    return file;
}

KeyFrame ReadKey(ByteCursor& in, bool reversed) {
    KeyFrame k;
    // This list must follow the stored order of the fields, because each read takes the next four
    // bytes.
    float* fields[] = {&k.x,    &k.formatVersion, &k.y,    &k.width, &k.height,  &k.rotX,
                       &k.rotY, &k.rotZ,          &k.ease, &k.start, &k.overlap, &k.showLength};
    for (float* f : fields) *f = AsFloat(in.U32(reversed));
    k.time = static_cast<int32_t>(in.U32(reversed));
    // The markers are two separate 16-bit numbers, low one first in either byte order; reading
    // them as one 32-bit number would swap them in a reversed record.
    k.markerLow = static_cast<int16_t>(in.U16(reversed));
    k.markerHigh = static_cast<int16_t>(in.U16(reversed));
    return k;
}

// 250 becomes 100, -7 becomes -1, and 0 to 100 pass unchanged.
int32_t LimitBorder(int32_t border) { return border >= 100 ? 100 : (border < 0 ? -1 : border); }

// Appends numbers in this machine's order.
class RecordWriter {
public:
    explicit RecordWriter(uint8_t* out) : out_(out) {}
    // Nothing here checks for room: the buffer must already hold the whole record.
    void Bytes(const void* p, size_t n) {
        std::memcpy(out_ + at_, p, n);
        at_ += n;
    }
    void I16(int16_t v) { Bytes(&v, 2); }
    void I32(int32_t v) { Bytes(&v, 4); }
    // Overwrites bytes at a fixed offset without moving the append position.
    void At(size_t offset, const void* p, size_t n) { std::memcpy(out_ + offset, p, n); }
    size_t Size() const { return at_; }

private:
    uint8_t* out_;
    size_t at_ = 0;
};

}  // namespace

bool Read(const uint8_t* bytes, size_t size, Contents* out) {
    bool reversed = false;
    if (size < kHeaderBytes || !OrderOf(bytes, size, &reversed)) return false;
    MemoryBytes source(bytes, size);
    ByteCursor in(source, kChangeTagAt);
    const int16_t tag = static_cast<int16_t>(in.U16(reversed));
    // Taken as signed and widened, so a length with its top bit set is negative and fails the
    // minimum below.
    const int64_t length = static_cast<int32_t>(in.U32(reversed));
    if (length < static_cast<int64_t>(kMinBytes) || length > static_cast<int64_t>(size)) return false;

    // The first item, checked whole before anything is taken.
    const bool hasItem = length > static_cast<int64_t>(kFirstKeyCountAt);
    int32_t count = 0;
    if (hasItem) {
        in.SeekTo(kFirstKeyCountAt);
        count = static_cast<int32_t>(in.U32(reversed));
        if (count < 0 || count > kMaxKeys) return false;
        // Two keys end at 274 + 112 = 386, so the length must be at least 406 to leave the 20 tail
        // bytes. The limit on count above keeps the product small.
        if (static_cast<int64_t>(kFirstKeyAt + kKeyBytes * count) > length - static_cast<int64_t>(kTailBytes))
            return false;
    }

    Contents& c = *out;
    // All checks are done; from here on the read succeeds.
    c = Contents{};
    c.reversed = reversed;
    c.changeTag = tag;
    c.length = static_cast<int32_t>(length);
    if (hasItem) {
        in.SeekTo(kFirstItemAt);
        c.file = ReadFileRef(in);
        in.Skip(4);  // the key count, read above
        if (count == 0) {
            c.item = FirstItem::kSound;
        } else {
            c.item = FirstItem::kPicture;
            c.keyCount = count;
            for (int i = 0; i < count; ++i) c.keys[i] = ReadKey(in, reversed);
        }
    }

    // Without a picture item the keys are still zero, so this is 0.
    const float version = c.keys[0].formatVersion;
    if (c.item == FirstItem::kPicture && version > kTrailerVersion) {
        // Found from the record's length, not from size, so padding after the record and a second
        // item before the trailer do not matter. One key without sound gives length 350 and a
        // trailer at 330.
        in.SeekTo(static_cast<uint64_t>(length - static_cast<int64_t>(kTailBytes)));
        c.hasTrailer = true;
        c.trailer.matteColor = static_cast<int32_t>(in.U32(reversed));
        c.trailer.borderPercent = LimitBorder(static_cast<int32_t>(in.U32(reversed)));
        c.trailer.preBlur = static_cast<int32_t>(in.U32(reversed));
        c.trailer.videoColors = static_cast<int16_t>(in.U16(reversed));
        c.trailer.toneCode = static_cast<int16_t>(in.U16(reversed));
        c.hasToneCode = version > kToneVersion;
    }
    return true;
}

bool HasMagic(const uint8_t* bytes, size_t size) {
    bool reversed = false;
    return OrderOf(bytes, size, &reversed);
}

int16_t ChangeTag(const uint8_t* bytes, size_t size) {
    if (bytes == nullptr || size < kLengthAt) return 0;
    bool reversed = false;
    OrderOf(bytes, size, &reversed);
    MemoryBytes source(bytes, size);
    ByteCursor in(source, kChangeTagAt);
    return static_cast<int16_t>(in.U16(reversed));
}

bool HasFirstItem(const uint8_t* bytes, size_t size) {
    bool reversed = false;
    if (size < kSavedShowLengthAt + 4 || !OrderOf(bytes, size, &reversed)) return false;
    const uint32_t length = U32At(bytes, size, kLengthAt, reversed);
    // Both sides are unsigned, so a negative stored length becomes a huge one and fails the second
    // test.
    return length > kFirstKeyCountAt && length <= size;
}

uint32_t FirstItemKeyCount(const uint8_t* bytes, size_t size) {
    bool reversed = false;
    if (size < kSavedShowLengthAt + 4 || !OrderOf(bytes, size, &reversed)) return 0;
    // The count is returned as stored, not compared with kMaxKeys or the record's length.
    return U32At(bytes, size, kFirstKeyCountAt, reversed);
}

bool SavedShowLength(const uint8_t* bytes, size_t size, int64_t* frames) {
    bool reversed = false;
    if (size < kSavedShowLengthAt + 4 || !OrderOf(bytes, size, &reversed)) return false;
    const uint32_t keys = U32At(bytes, size, kFirstKeyCountAt, reversed);
    if (keys < 1 || keys > static_cast<uint32_t>(kMaxKeys)) return false;
    const float length = AsFloat(U32At(bytes, size, kSavedShowLengthAt, reversed));
    // Written as a negated range so that NaN is refused too; the upper limit keeps the cast in
    // range. 24.9 gives 24.
    if (!(length >= 1.0f && length < 1e8f)) return false;
    *frames = static_cast<int64_t>(length);
    return true;
}

size_t Length(int pictureKeys, bool sound) {
    // Zero keys still take an item head; only a negative count means no picture. Two keys and a
    // sound make 28 + 266 + 112 + 266 = 672.
    const size_t picture = pictureKeys >= 0 ? kItemHeadBytes + kKeyBytes * static_cast<size_t>(pictureKeys) : 0;
    return kMinBytes + picture + (sound ? kItemHeadBytes : 0);
}

size_t Write(uint8_t* out, int16_t changeTag, const Picture& picture, const FileRef* sound, const Trailer& trailer) {
    RecordWriter w(out);
    w.I16(static_cast<int16_t>(kMagic));
    w.I16(changeTag);
    w.I32(0);  // length, below
    // A picture needs at least one key, since Read takes an item with a zero count for a sound.
    // Key 0's formatVersion is stored as given, and must be above 90 for Read to take the trailer
    // back.
    if (picture.file) {
        w.Bytes(picture.file, sizeof *picture.file);
        w.I32(picture.keyCount);
        for (int i = 0; i < picture.keyCount; ++i) w.Bytes(&picture.keys[i], sizeof picture.keys[i]);
    }
    if (sound) {
        w.Bytes(sound, sizeof *sound);
        w.I32(0);
    }
    w.I32(trailer.matteColor);
    w.I32(trailer.borderPercent);
    w.I32(trailer.preBlur);
    w.I16(trailer.videoColors);
    w.I16(trailer.toneCode);
    w.I32(0);  // reserved
    const int32_t written = static_cast<int32_t>(w.Size());
    // The total includes the reserved bytes, which is why Read steps back 20 from it to reach the
    // trailer.
    w.At(kLengthAt, &written, 4);
    return w.Size();
}

}  // namespace showrecord
