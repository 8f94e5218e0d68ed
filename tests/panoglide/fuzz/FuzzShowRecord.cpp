// libFuzzer target: the show record reader over arbitrary bytes, as a host parameter or a
// show file may hand them over: the show's, the quick looks of the module, the frei0r source
// and fexhost, and a record read, written again and read back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "CrossPlatformMessages.h"
#include "Doc.h"
#include "Settings.h"
#include "ShowRecord.h"

namespace {

void Quiet(const std::string&) {}

CDoc& Show() {
    static CDoc* show = [] {
        SetSettingsFolder(".");
        ReadSettingsFile();
        SetMessageBoxFunction(Quiet);
        return new CDoc;
    }();
    return *show;
}

// What a record read holds comes back the same from the record written from it.
void CheckRoundTrip(const showrecord::Contents& c) {
    if (c.item != showrecord::FirstItem::kPicture) return;
    uint8_t again[showrecord::kMaxBytes];
    const showrecord::Picture picture{&c.file, c.keys, c.keyCount};
    const size_t n = showrecord::Write(again, c.changeTag, picture, nullptr, c.trailer);
    showrecord::Contents d;
    if (n != showrecord::Length(c.keyCount, false) || !showrecord::Read(again, n, &d)) __builtin_trap();
    if (d.changeTag != c.changeTag || d.keyCount != c.keyCount || d.hasTrailer != c.hasTrailer ||
        std::memcmp(&d.file, &c.file, sizeof d.file) != 0 ||
        std::memcmp(d.keys, c.keys, sizeof(KeyFrame) * static_cast<size_t>(c.keyCount)) != 0)
        __builtin_trap();
    if (c.hasTrailer &&
        (d.trailer.matteColor != c.trailer.matteColor || d.trailer.borderPercent != c.trailer.borderPercent ||
         d.trailer.preBlur != c.trailer.preBlur || d.trailer.toneCode != c.trailer.toneCode))
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Records hold a picture path: keep the fuzzer from naming files that exist.
    std::vector<uint8_t> bytes(data, data + size);
    if (bytes.size() > 14) bytes[14] = '\x01';
    int64_t frames = 0;
    showrecord::SavedShowLength(data, size, &frames);
    showrecord::HasFirstItem(data, size);
    showrecord::FirstItemKeyCount(data, size);
    showrecord::ChangeTag(data, size);
    showrecord::HasMagic(data, size);
    showrecord::Contents contents;
    if (showrecord::Read(data, size, &contents)) CheckRoundTrip(contents);

    CDoc& show = Show();
    show.ReadShowRecord(bytes.data(), static_cast<int>(bytes.size()), false);
    uint8_t out[kShowRecordMaxBytes];
    show.WriteShowRecord(out);
    return 0;
}
