// The show as one flat record (ShowRecord.h holds its layout): the bytes of a show file and
// of the effect's parameter.
#include <chrono>
#include <cstring>
#include <vector>

#include "CrossPlatformFiles.h"
#include "Doc.h"
#include "Motion.h"
#include "ShowRecord.h"

namespace {

// The first value of the C library's generator for a seed, in the classic formula, so the
// tag comes out the same on every platform.
int16_t FirstRandom(uint32_t seed) {
    // Unsigned arithmetic wraps as the formula needs. Seed 1 gives 2745024, whose upper half is
    // 41. The mask leaves 15 bits, so the tag is never negative.
    seed = seed * 214013u + 2531011u;
    return static_cast<int16_t>((seed >> 16) & 0x7FFF);
}

uint32_t MillisecondsSinceStart() {
    using namespace std::chrono;
    // Only a seed for the tag, so losing the upper bits does no harm.
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

float CDoc::DefaultEaseCode() const { return EaseCode(EaseType & 15, 0, (EaseType & kNoCurvesFlag) != 0); }

// A null buffer asks for the length only. The second key and the version are set even then, so
// that the length returned matches a later write.
int CDoc::WriteShowRecord(uint8_t* buffer, int capacity) {
    const bool hasPicture = pictureCount > 0;
    // A show with one key is stored with two, the second a copy one second later: frame 30 at a
    // rate of 2997. The added key stays in the show.
    if (hasPicture && keyCount == 1) {
        keys[1] = keys[0];
        keys[1].time = OneSecondFrames();
        keyCount = 2;
    }
    if (hasPicture) keys[0].formatVersion = showrecord::kWrittenVersion;
    // -1 stands for a record without a picture item.
    const int pictureKeys = hasPicture ? keyCount : -1;
    bool hasSound = soundFile.path[0] != 0;
    // A show too long for the buffer leaves out its sound-track item.
    if (hasSound && (capacity < 0 || showrecord::Length(pictureKeys, true) > static_cast<size_t>(capacity)))
        hasSound = false;
    const int recordLength = static_cast<int>(showrecord::Length(pictureKeys, hasSound));
    if (buffer == nullptr) return recordLength;

    KeyFrame stored[kMaxKeys];
    showrecord::Picture picture;
    if (hasPicture) {
        // The show length travels in key 0, where ReadShowRecord finds it for rescaling.
        keys[0].showLength = static_cast<float>(length);
        const float defaultEase = DefaultEaseCode();
        for (int i = 0; i < keyCount; ++i) {
            stored[i] = keys[i];
            // An ease below 1 means the show's default. Only the copy gets the explicit code, so
            // the keys in the show go on following the setting.
            if (stored[i].ease < 1.0f) stored[i].ease = defaultEase;
        }
        picture = {&pictureFile, stored, keyCount};
    }
    showrecord::Trailer trailer;
    trailer.matteColor = MatteColor;
    trailer.borderPercent = borderSize;
    trailer.preBlur = PreBlur;
    trailer.videoColors = VideoColors ? 1 : 0;
    trailer.toneCode = static_cast<int16_t>(contrastBrightness & 0xFFFF);

    changeTag = FirstRandom(MillisecondsSinceStart() % 65535u);
    const size_t written = showrecord::Write(buffer, changeTag, picture, hasSound ? &soundFile : nullptr, trailer);
    modified = false;
    return static_cast<int>(written);
}

bool CDoc::ReadShowRecord(const uint8_t* bytes, int size, bool goToStart) {
    if (size < 0) return false;
    showrecord::Contents record;
    if (!showrecord::Read(bytes, static_cast<size_t>(size), &record)) return false;

    // A record may lack the trailer or the tone code; these values then apply instead of those of
    // the show before.
    contrastBrightness = kNeutralContrastBrightness;
    borderSize = 0;
    PreBlur = 0;

    if (record.item == showrecord::FirstItem::kSound) {
        soundFile = record.file;
        // The emptied path makes LoadPicture below return at once.
        std::memset(pictureFile.path, 0, sizeof pictureFile.path);
    } else if (record.item == showrecord::FirstItem::kPicture) {
        pictureFile = record.file;
        keyCount = record.keyCount;
        const float defaultEase = DefaultEaseCode();
        for (int i = 0; i < record.keyCount; ++i) {
            keys[i] = record.keys[i];
            // The reverse of the step in WriteShowRecord: a code equal to the current default
            // becomes 0 again and follows the setting.
            if (keys[i].ease == defaultEase) keys[i].ease = 0;
        }
    }

    // Must come before LoadPicture, which applies matte, border, blur and tone to the pixels.
    if (record.hasTrailer) {
        MatteColor = record.trailer.matteColor;
        borderSize = record.trailer.borderPercent;
        PreBlur = record.trailer.preBlur;
        // Video colours: the setting decides, not the record.
        if (record.hasToneCode) contrastBrightness = record.trailer.toneCode;
    }

    // Floats from a record can hold anything: the conversions saturate.
    LoadPicture(pictureFile, 0, TruncToInt(keys[0].start));

    changeTag = record.changeTag;
    preloadedPicture = -1;
    undo.newest = -1;
    undo.undoCount = 0;
    undo.redoCount = 0;
    // After LoadPicture, which marks the show as modified.
    modified = false;
    if (goToStart) GoToTime(0, true);
    // Set here because GoToTime leaves the flag alone when the picture is already current.
    workingPicture.useGeneralTransform = NeedsGeneralTransform(0) ? 1 : 0;
    // The show keeps its own length; with RescaleShow the keys are stretched from the record's
    // length to it.
    if (RescaleShow) RescaleTimes(TruncToInt(keys[0].showLength), length);
    SetLength(length);
    return true;
}

void CDoc::SaveShowFile(const FileRef& file) {
    FileStream out;
    // A file that cannot be opened leaves the show marked as modified, since only WriteShowRecord
    // clears that.
    if (!out.OpenFile(file, kFileWrite)) return;
    std::vector<uint8_t> buffer(showrecord::kShowFileWriteBuffer);
    const int n = WriteShowRecord(buffer.data(), static_cast<int>(buffer.size()));
    out.Write(buffer.data(), n);
    out.Close();
}

bool CDoc::LoadShowFile(const FileRef& file, bool goToStart) {
    FileStream in;
    if (!in.OpenFile(file, kFileRead)) return false;
    std::vector<uint8_t> bytes(showrecord::kShowFileReadLimit);
    const long n = in.Read(bytes.data(), static_cast<long>(bytes.size()));
    in.Close();
    // Only after the file has opened, so a missing file leaves the show as it was. Bytes that are
    // not a record leave the empty show.
    Reset();
    ReadShowRecord(bytes.data(), n > 0 ? static_cast<int>(n) : 0, goToStart);
    // After Reset, which clears the name.
    showFile = file;
    if (observer_) observer_->ShowFileChanged();
    return true;
}
