/*
 * Writes an uncompressed AVI front to back from a layout worked out before the first byte goes
 * out. Open fixes the frame size and rate, Plan divides the frames into parts with exact file
 * offsets, and WriteHeaders stores those offsets and sizes as final values. Write then sends one
 * chunk per frame; StartSegment opens a later part before its first frame, and EndSegment adds the
 * indexes after a part's last. Nothing is patched afterwards, so the bytes sent must match
 * segments_ exactly, and a size constant has to change together with the code that writes that
 * structure.
 */
#include "AviWriter.h"

#include "HostImage.h"

#include <algorithm>
#include <cstring>

namespace fexhost {

namespace {

constexpr int64_t kChunkHeader = 8;
constexpr int64_t kListHeader = 12;
constexpr int64_t kMainHeader = 56, kStreamHeader = 56, kFormat = 40, kExtendedHeader = 248;
constexpr int64_t kIndexHeader = 24;  // of a super index and of a standard index
constexpr int64_t kSuperEntry = 16, kStandardEntry = 8, kOldEntry = 16;
constexpr uint32_t kKeyFrame = 0x10;  // AVIIF_KEYFRAME
constexpr uint32_t kHasIndex = 0x10;  // AVIF_HASINDEX

// Little-endian pieces of a chunk, built in memory.
struct Bytes {
    std::vector<uint8_t> v;
    void U8(uint8_t x) { v.push_back(x); }
    // Only the low 16 bits are kept, low byte first: U32(0x12345678) passes 0x5678 and then
    // 0x1234, which gives the bytes 78 56 34 12.
    void U16(uint32_t x) {
        U8(uint8_t(x));
        U8(uint8_t(x >> 8));
    }
    void U32(uint32_t x) {
        U16(x & 0xFFFF);
        U16(x >> 16);
    }
    void U64(uint64_t x) {
        U32(uint32_t(x));
        U32(uint32_t(x >> 32));
    }
    void Tag(const char* t) { v.insert(v.end(), t, t + 4); }
    void Zeros(size_t n) { v.insert(v.end(), n, 0); }
    void Chunk(const char* tag, uint32_t size) {
        Tag(tag);
        U32(size);
    }
    void List(const char* kind, uint32_t size) {
        Tag("LIST");
        U32(size);
        Tag(kind);
    }
};

int64_t StandardIndexBytes(int64_t frames) { return kChunkHeader + kIndexHeader + kStandardEntry * frames; }
int64_t OldIndexBytes(int64_t frames) { return kChunkHeader + kOldEntry * frames; }

}  // namespace

// The stream list: its header, format and super index of `superEntries_` entries.
int64_t AviWriter::StreamListBytes() const {
    return kListHeader + kChunkHeader + kStreamHeader + kChunkHeader + kFormat + kChunkHeader + kIndexHeader +
           kSuperEntry * int64_t(superEntries_);
}

int64_t AviWriter::OdmlListBytes() { return kListHeader + kChunkHeader + kExtendedHeader; }

int64_t AviWriter::HeaderBytes() const {
    // With one super index entry hdrl takes 76 + 172 + 268 = 516 bytes and the whole header 540,
    // so the first frame's chunk starts at file offset 540.
    const int64_t hdrl = kListHeader + kChunkHeader + kMainHeader + StreamListBytes() + OdmlListBytes();
    return kListHeader + hdrl + kListHeader;  // RIFF 'AVI ', hdrl, LIST 'movi'
}

bool AviWriter::Plan(std::string& error) {
    const int64_t chunk = kChunkHeader + frameBytes_;
    // The super index has one entry per part; its size moves the first part's room, so the
    // count is settled by trying until it holds.
    for (superEntries_ = 1;;) {
        // The room is what the file header and the fixed bytes of both indexes leave; a frame then
        // costs its chunk plus 8 bytes in ix00 and 16 in idx1. At 640x480 and 24 bits a chunk is
        // 921608 bytes, so 1073741244 / 921632 gives 1165 frames.
        const int64_t firstRoom = kPartLimit - HeaderBytes() - StandardIndexBytes(0) - OldIndexBytes(0);
        const int64_t firstCount = firstRoom / (chunk + kStandardEntry + kOldEntry);
        // Later parts begin with just a RIFF and a movi header, 24 bytes, and have no idx1, so a
        // frame costs 16 bytes less.
        const int64_t laterCount = (kPartLimit - 2 * kListHeader - StandardIndexBytes(0)) / (chunk + kStandardEntry);
        if (firstCount < 1 || laterCount < 1) {
            error = "frames of " + std::to_string(width_) + "x" + std::to_string(height_) + " at " +
                    std::to_string(bits_) + " bits are too large for an AVI file (1 GiB per part)";
            return false;
        }
        segments_.clear();
        int64_t start = 0, next = 0;
        // The body runs at least once, so a file of no frames still gets one part with a count of
        // 0, and segments_.front() is valid for the header code.
        do {
            Segment s;
            s.start = start;
            s.firstFrame = next;
            const bool first = segments_.empty();
            s.count = std::min(frames_ - next, first ? firstCount : laterCount);
            // This is the place of the 'movi' tag itself, the last 4 bytes of the part's headers,
            // so the first chunk begins at moviOffset + 4.
            s.moviOffset = start + (first ? HeaderBytes() : 2 * kListHeader) - 4;
            s.indexOffset = s.moviOffset + 4 + s.count * chunk;
            start = s.indexOffset + StandardIndexBytes(s.count) + (first ? OldIndexBytes(s.count) : 0);
            next += s.count;
            segments_.push_back(s);
        } while (next < frames_);
        // 3000 frames of 640x480 at 24 bits need parts of 1165, 1165 and 670 frames, so the pass
        // with one entry fails and the next, with three, holds. The entry count rises on every
        // retry and cannot pass the number of frames, so the loop ends.
        if (segments_.size() <= superEntries_) return true;
        superEntries_ = segments_.size();
    }
}

bool AviWriter::Open(ByteSink& sink, int width, int height, int bits, int64_t rateNumerator, int64_t rateDenominator,
                     int64_t frames, std::string& error) {
    sink_ = &sink;
    width_ = width;
    height_ = height;
    bits_ = bits;
    frames_ = frames;
    written_ = inSegment_ = 0;
    segment_ = 0;
    // Rows are padded to a multiple of 4 bytes: 5 pixels at 24 bits take 15 bytes and are stored
    // as 16. The frame size is checked in 64 bits before it is narrowed to frameBytes_.
    const int64_t stride = (int64_t(width) * (bits / 8) + 3) & ~int64_t(3);
    if (stride * height >= kPartLimit) {
        error = "frames of " + std::to_string(width) + "x" + std::to_string(height) + " at " + std::to_string(bits) +
                " bits are too large for an AVI file (1 GiB per part)";
        return false;
    }
    frameBytes_ = uint32_t(stride * height);
    // Rates such as 30000/1001 fit the 32-bit rate and scale of the stream header.
    while (rateNumerator > 0x7FFFFFFF || rateDenominator > 0x7FFFFFFF) {
        rateNumerator /= 2;
        rateDenominator /= 2;
    }
    // A rate of 0 or less becomes 25 and such a scale becomes 1, so AppendMainHeader can divide by
    // both.
    rate_ = uint32_t(rateNumerator > 0 ? rateNumerator : 25);
    scale_ = uint32_t(rateDenominator > 0 ? rateDenominator : 1);
    if (!Plan(error)) return false;
    if (!WriteHeaders(error)) return false;
    // The buffer keeps its chunk header and its zeroed row padding for the whole file; Write
    // replaces just the pixels.
    frame_.assign(size_t(kChunkHeader) + frameBytes_, 0);
    std::memcpy(frame_.data(), "00db", 4);
    std::memcpy(frame_.data() + 4, &frameBytes_, 4);  // little-endian, as Windows is
    // With no frames there is no last Write to close the part, so its empty indexes go out here
    // and Complete becomes true.
    if (frames_ == 0) return EndSegment(error);
    return true;
}

bool AviWriter::WriteHeaders(std::string& error) {
    const Segment& first = segments_.front();
    const int64_t firstEnd = segments_.size() > 1
                                 ? segments_[1].start
                                 : first.indexOffset + StandardIndexBytes(first.count) + OldIndexBytes(first.count);
    Bytes b;
    b.Tag("RIFF");
    b.U32(uint32_t(firstEnd - kChunkHeader));
    b.Tag("AVI ");
    b.List("hdrl", uint32_t(4 + kChunkHeader + kMainHeader + StreamListBytes() + OdmlListBytes()));
    AppendMainHeader(b.v);
    AppendStreamList(b.v);
    b.List("odml", uint32_t(4 + kChunkHeader + kExtendedHeader));
    b.Chunk("dmlh", kExtendedHeader);
    b.U32(uint32_t(frames_));
    b.Zeros(kExtendedHeader - 4);
    // The movi list includes the ix00 chunk but not idx1, which follows the list inside the RIFF
    // chunk.
    b.List("movi", uint32_t(4 + first.count * (kChunkHeader + frameBytes_) + StandardIndexBytes(first.count)));
    if (int64_t(b.v.size()) != HeaderBytes()) {
        error = "internal error: AVI header of unexpected size";
        return false;
    }
    return sink_->Put(b.v.data(), b.v.size(), error);
}

void AviWriter::AppendMainHeader(std::vector<uint8_t>& out) const {
    Bytes b;
    b.Chunk("avih", kMainHeader);
    // Adding half of rate_ rounds to the nearest: 30000/1001 gives 1001015000 / 30000 = 33367.
    b.U32(uint32_t((uint64_t(scale_) * 1000000 + rate_ / 2) / rate_));  // microseconds per frame
    b.U32(uint32_t(std::min<uint64_t>(uint64_t(frameBytes_ + kChunkHeader) * rate_ / scale_, 0xFFFFFFFFu)));
    b.U32(0);  // padding granularity
    b.U32(kHasIndex);
    b.U32(uint32_t(segments_.front().count));  // frames of the first part; the extended header has them all
    b.U32(0);                                  // initial frames
    b.U32(1);                                  // streams
    b.U32(frameBytes_ + uint32_t(kChunkHeader));
    b.U32(uint32_t(width_));
    b.U32(uint32_t(height_));
    b.Zeros(16);
    out.insert(out.end(), b.v.begin(), b.v.end());
}

// The stream's header, its format (bottom-up rows of the bit depth) and the super index of
// the parts' standard indexes.
void AviWriter::AppendStreamList(std::vector<uint8_t>& out) const {
    Bytes b;
    b.List("strl", uint32_t(StreamListBytes() - kChunkHeader));
    b.Chunk("strh", kStreamHeader);
    b.Tag("vids");
    b.U32(0);  // uncompressed
    b.U32(0);  // flags
    b.U16(0);  // priority
    b.U16(0);  // language
    b.U32(0);  // initial frames
    b.U32(scale_);
    b.U32(rate_);
    b.U32(0);  // start
    b.U32(uint32_t(frames_));
    b.U32(frameBytes_);
    b.U32(0xFFFFFFFFu);  // quality: default
    b.U32(0);            // sample size: one frame per chunk
    b.U16(0);
    b.U16(0);
    b.U16(uint32_t(width_));
    b.U16(uint32_t(height_));
    b.Chunk("strf", kFormat);
    b.U32(kFormat);
    b.U32(uint32_t(width_));
    b.U32(uint32_t(height_));  // positive: bottom-up rows
    b.U16(1);
    b.U16(uint32_t(bits_));
    b.U32(0);  // BI_RGB
    b.U32(frameBytes_);
    b.Zeros(16);
    b.Chunk("indx", uint32_t(kIndexHeader + kSuperEntry * int64_t(superEntries_)));
    b.U16(4);  // longs per entry
    b.U8(0);   // sub-type
    b.U8(0);   // AVI_INDEX_OF_INDEXES
    b.U32(uint32_t(segments_.size()));
    b.Tag("00db");
    b.Zeros(12);
    // A part's entry can be written before the part exists, since Plan has fixed its offset and
    // size. The loop runs over superEntries_ so that the list has the length StreamListBytes
    // reported.
    for (size_t i = 0; i < superEntries_; ++i) {
        if (i < segments_.size()) {
            b.U64(uint64_t(segments_[i].indexOffset));
            b.U32(uint32_t(StandardIndexBytes(segments_[i].count)));
            b.U32(uint32_t(segments_[i].count));
        } else {
            b.Zeros(kSuperEntry);
        }
    }
    out.insert(out.end(), b.v.begin(), b.v.end());
}

// Write calls this for parts after the first, whose headers WriteHeaders sends. The 24 bytes
// written equal the 2 * kListHeader that Plan set aside.
bool AviWriter::StartSegment(std::string& error) {
    const Segment& s = segments_[segment_];
    const int64_t end = s.indexOffset + StandardIndexBytes(s.count);
    Bytes b;
    b.Tag("RIFF");
    b.U32(uint32_t(end - s.start - kChunkHeader));
    b.Tag("AVIX");
    b.List("movi", uint32_t(end - s.moviOffset));
    return sink_->Put(b.v.data(), b.v.size(), error);
}

bool AviWriter::EndSegment(std::string& error) {
    const Segment& s = segments_[segment_];
    const int64_t chunk = kChunkHeader + frameBytes_;
    Bytes b;
    b.Chunk("ix00", uint32_t(kIndexHeader + kStandardEntry * s.count));
    b.U16(2);  // longs per entry
    b.U8(0);
    b.U8(1);  // AVI_INDEX_OF_CHUNKS
    b.U32(uint32_t(s.count));
    b.Tag("00db");
    b.U64(uint64_t(s.moviOffset));  // entries are offsets of frame data from the 'movi' tag
    b.U32(0);
    for (int64_t i = 0; i < s.count; ++i) {
        // The ix00 offsets point past the chunk header to the pixels, while those of idx1 point to
        // the chunk itself: frame 0 is at 12 here and at 4 there.
        b.U32(uint32_t(4 + i * chunk + kChunkHeader));
        b.U32(frameBytes_);  // the high bit clear: a key frame
    }
    if (segment_ == 0) {
        b.Chunk("idx1", uint32_t(kOldEntry * s.count));
        for (int64_t i = 0; i < s.count; ++i) {
            b.Tag("00db");
            b.U32(kKeyFrame);
            b.U32(uint32_t(4 + i * chunk));  // from the 'movi' tag to the chunk
            b.U32(frameBytes_);
        }
    }
    if (!sink_->Put(b.v.data(), b.v.size(), error)) return false;
    ++segment_;
    inSegment_ = 0;
    return true;
}

bool AviWriter::Write(RTFx::IImage* image, std::string& error) {
    if (sink_ == nullptr || written_ >= frames_) {
        error = "internal error: more frames than the AVI file was planned for";
        return false;
    }
    if (inSegment_ == 0 && segment_ > 0 && !StartSegment(error)) return false;
    const int bpp = bits_ / 8;
    const size_t stride = frameBytes_ / size_t(height_);
    for (int row = 0; row < height_; ++row)  // row 0 of an AVI frame is the bottom line
        std::memcpy(&frame_[size_t(kChunkHeader) + size_t(row) * stride], PixelAddress(image, 0, height_ - 1 - row),
                    size_t(width_) * bpp);
    if (!sink_->Put(frame_.data(), frame_.size(), error)) return false;
    ++written_;
    // The last frame of a part also sends its indexes, so the last Write finishes the file and no
    // closing call is needed.
    if (++inSegment_ == segments_[segment_].count) return EndSegment(error);
    return true;
}

}  // namespace fexhost
