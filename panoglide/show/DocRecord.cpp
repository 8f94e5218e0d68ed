// The show as one flat record: the bytes of a show file and of the effect's parameter.
//
// Numbers are written in this machine's order (little-endian); a record from a machine of
// the other order is recognised by its magic and read with every number reversed, except
// the two file-reference numbers, which are carried as they came.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "ByteCursor.h"
#include "CrossPlatformFiles.h"
#include "Doc.h"
#include "MemoryStream.h"
#include "Motion.h"

namespace {

constexpr uint16_t kShowMagic = 0x1234;
constexpr uint16_t kShowMagicReversed = 0x3412;
constexpr int kHeaderBytes = 8;
constexpr int kItemHeadBytes = 262 + 4;
constexpr int kTailBytes = 20;  // trailer and reserved bytes
constexpr float kRecordVersion = 110.0f;
constexpr int kShowFileWriteBuffer = 8192;
constexpr int kShowFileReadLimit = 32765;

// Appends numbers in this machine's order.
class RecordWriter {
public:
    explicit RecordWriter(uint8_t* out) : out_(out) {}
    void Bytes(const void* p, size_t n) {
        std::memcpy(out_ + at_, p, n);
        at_ += n;
    }
    void I16(int16_t v) { Bytes(&v, 2); }
    void I32(int32_t v) { Bytes(&v, 4); }
    void At(size_t offset, const void* p, size_t n) { std::memcpy(out_ + offset, p, n); }
    size_t Size() const { return at_; }

private:
    uint8_t* out_;
    size_t at_ = 0;
};

// The first value of the C library's generator for a seed, in the classic formula, so the
// tag comes out the same on every platform.
int16_t FirstRandom(uint32_t seed) {
    seed = seed * 214013u + 2531011u;
    return static_cast<int16_t>((seed >> 16) & 0x7FFF);
}

uint32_t MillisecondsSinceStart() {
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

float AsFloat(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

// A path read from a record may lack its NUL: the last byte of the field ends it then.
void TerminatePath(FileRef& file) {
    if (std::memchr(file.path, 0, sizeof file.path - 1) == nullptr) file.path[sizeof file.path - 1] = 0;
}

FileRef ReadFileRef(ByteCursor& in) {
    FileRef file;
    uint8_t raw[sizeof(FileRef)] = {};
    in.Read(raw, sizeof raw);
    std::memcpy(&file, raw, sizeof file);
    TerminatePath(file);
    return file;
}

KeyFrame ReadKey(ByteCursor& in, bool reversed) {
    KeyFrame k;
    float* fields[] = {&k.x,    &k.formatVersion, &k.y,    &k.width, &k.height,  &k.rotX,
                       &k.rotY, &k.rotZ,          &k.ease, &k.start, &k.overlap, &k.showLength};
    for (float* f : fields) *f = AsFloat(in.U32(reversed));
    k.time = static_cast<int32_t>(in.U32(reversed));
    k.markerLow = static_cast<int16_t>(in.U16(reversed));
    k.markerHigh = static_cast<int16_t>(in.U16(reversed));
    return k;
}

}  // namespace

float CDoc::DefaultEaseCode() const {
    return static_cast<float>(1000 * ((EaseType & 15) + 1) + ((EaseType & kNoCurvesFlag) ? 1 : 0));
}

int CDoc::WriteShowRecord(uint8_t* buffer, int capacity) {
    const bool hasPicture = pictureCount > 0;
    if (hasPicture && keyCount == 1) {
        keys[1] = keys[0];
        keys[1].time = OneSecondFrames();
        keyCount = 2;
    }
    if (hasPicture) keys[0].formatVersion = kRecordVersion;
    const int pictureBytes = hasPicture ? kItemHeadBytes + 56 * keyCount : 0;
    bool hasSound = soundFile.path[0] != 0;
    if (hasSound && kShowRecordMinBytes + pictureBytes + kItemHeadBytes > capacity) hasSound = false;
    const int recordLength = kShowRecordMinBytes + pictureBytes + (hasSound ? kItemHeadBytes : 0);
    if (buffer == nullptr) return recordLength;

    RecordWriter out(buffer);
    out.I16(static_cast<int16_t>(kShowMagic));
    out.I16(0);  // change tag, below
    out.I32(0);  // length, below
    if (hasPicture) {
        out.Bytes(&pictureFile, sizeof pictureFile);
        out.I32(keyCount);
        keys[0].showLength = static_cast<float>(length);
        const float defaultEase = DefaultEaseCode();
        for (int i = 0; i < keyCount; ++i) {
            KeyFrame k = keys[i];
            if (k.ease < 1.0f) k.ease = defaultEase;
            out.Bytes(&k, sizeof k);
        }
    }
    if (hasSound) {
        out.Bytes(&soundFile, sizeof soundFile);
        out.I32(0);
    }
    out.I32(MatteColor);
    out.I32(borderSize);
    out.I32(PreBlur);
    out.I16(VideoColors ? 1 : 0);
    out.I16(static_cast<int16_t>(contrastBrightness & 0xFFFF));
    out.I32(0);  // reserved

    changeTag = FirstRandom(MillisecondsSinceStart() % 65535u);
    out.At(2, &changeTag, 2);
    const int32_t written = static_cast<int32_t>(out.Size());
    out.At(4, &written, 4);
    modified = false;
    return written;
}

bool CDoc::ReadShowRecord(const uint8_t* bytes, int size, bool goToStart) {
    if (bytes == nullptr || size < kHeaderBytes) return false;
    MemoryStream stream(bytes, static_cast<size_t>(size));
    ByteCursor in(stream);
    const uint16_t magic = in.U16LE();
    bool reversed;
    if (magic == kShowMagic)
        reversed = false;
    else if (magic == kShowMagicReversed)
        reversed = true;
    else
        return false;
    const int16_t tag = static_cast<int16_t>(in.U16(reversed));
    const int64_t recordLength = static_cast<int32_t>(in.U32(reversed));
    if (recordLength < kShowRecordMinBytes || recordLength > size) return false;

    // The first item, checked whole before anything changes.
    const bool hasItem = recordLength > kHeaderBytes + 262;
    int32_t count = 0;
    if (hasItem) {
        in.SeekTo(kHeaderBytes + 262);
        count = static_cast<int32_t>(in.U32(reversed));
        if (count < 0 || count > kMaxKeys) return false;
        if (kHeaderBytes + kItemHeadBytes + 56LL * count > recordLength - kTailBytes) return false;
    }

    contrastBrightness = kNeutralContrastBrightness;
    borderSize = 0;
    PreBlur = 0;

    bool pictureItem = false;
    if (hasItem) {
        in.SeekTo(kHeaderBytes);
        const FileRef file = ReadFileRef(in);
        in.Skip(4);
        if (count == 0) {
            soundFile = file;
            std::memset(pictureFile.path, 0, sizeof pictureFile.path);
        } else {
            pictureFile = file;
            pictureItem = true;
            keyCount = count;
            const float defaultEase = DefaultEaseCode();
            for (int i = 0; i < count; ++i) {
                keys[i] = ReadKey(in, reversed);
                if (keys[i].ease == defaultEase) keys[i].ease = 0;
            }
        }
    }

    if (pictureItem && keys[0].formatVersion > 90.0f) {
        in.SeekTo(static_cast<uint64_t>(recordLength - kTailBytes));
        MatteColor = static_cast<int32_t>(in.U32(reversed));
        const int32_t border = static_cast<int32_t>(in.U32(reversed));
        borderSize = border >= 100 ? 100 : (border < 0 ? -1 : border);
        PreBlur = static_cast<int32_t>(in.U32(reversed));
        in.Skip(2);  // video colours: the setting decides, not the record
        const int16_t tone = static_cast<int16_t>(in.U16(reversed));
        if (keys[0].formatVersion > 105.0f) contrastBrightness = tone;
    }

    // Floats from a record can hold anything: the conversions saturate.
    LoadPicture(pictureFile, 0, TruncToInt(keys[0].start));

    changeTag = tag;
    preloadedPicture = -1;
    undo.newest = -1;
    undo.undoCount = 0;
    undo.redoCount = 0;
    modified = false;
    if (goToStart) GoToTime(0, true);
    workingPicture.useGeneralTransform = NeedsGeneralTransform(0) ? 1 : 0;
    if (RescaleShow) RescaleTimes(TruncToInt(keys[0].showLength), length);
    SetLength(length);
    return true;
}

void CDoc::SaveShowFile(const FileRef& file) {
    FileStream out;
    if (!out.OpenFile(file, kFileWrite)) return;
    std::vector<uint8_t> buffer(kShowFileWriteBuffer);
    const int n = WriteShowRecord(buffer.data(), kShowFileWriteBuffer);
    out.Write(buffer.data(), n);
    out.Close();
}

bool CDoc::LoadShowFile(const FileRef& file, bool goToStart) {
    FileStream in;
    if (!in.OpenFile(file, kFileRead)) return false;
    std::vector<uint8_t> bytes(kShowFileReadLimit);
    const long n = in.Read(bytes.data(), kShowFileReadLimit);
    in.Close();
    Reset();
    ReadShowRecord(bytes.data(), n > 0 ? static_cast<int>(n) : 0, goToStart);
    showFile = file;
    if (observer_) observer_->ShowFileChanged();
    return true;
}
