// Rendered frames as an uncompressed AVI file. The whole file is planned when it is opened
// (the frame count and size are known), so it is written front to back without seeking and
// can go to a pipe. Files past 1 GiB continue in OpenDML (AVI 2.0) parts: the first part
// keeps an AVI 1.0 index for old readers, and every part has a standard index that the
// header's super index points to.
#pragma once

#include "OutputFile.h"

#include <RTFx.h>

#include <cstdint>
#include <string>
#include <vector>

namespace fexhost {

class AviWriter {
public:
    // Plans a file of `frames` frames of the size and depth and writes its headers to `sink`.
    // False when such frames cannot be stored (a frame too large for one part).
    bool Open(ByteSink& sink, int width, int height, int bits, int64_t rateNumerator, int64_t rateDenominator,
              int64_t frames, std::string& error);
    // Appends the image as the next frame, stored bottom-up as AVI frames are.
    bool Write(RTFx::IImage* image, std::string& error);
    // True once every planned frame and index is written.
    bool Complete() const { return written_ == frames_ && segment_ == segments_.size(); }

    // The size limit of one part (RIFF chunk); a parameter so tests can afford several parts.
    static constexpr int64_t kPartLimit = int64_t(1) << 30;

private:
    struct Segment {
        int64_t start = 0;       // file offset of the part's RIFF header
        int64_t firstFrame = 0;  // the part's frames, in order
        int64_t count = 0;
        int64_t moviOffset = 0;   // file offset of the part's 'movi' tag
        int64_t indexOffset = 0;  // file offset of the part's standard index chunk
    };
    bool Plan(std::string& error);
    bool WriteHeaders(std::string& error);
    void AppendMainHeader(std::vector<uint8_t>& out) const;
    void AppendStreamList(std::vector<uint8_t>& out) const;
    bool StartSegment(std::string& error);
    bool EndSegment(std::string& error);
    // Bytes of the headers before the first frame, and of two of their lists.
    int64_t HeaderBytes() const;
    int64_t StreamListBytes() const;
    static int64_t OdmlListBytes();

    ByteSink* sink_ = nullptr;
    int width_ = 0, height_ = 0, bits_ = 0;
    uint32_t rate_ = 0, scale_ = 0;
    int64_t frames_ = 0, written_ = 0, inSegment_ = 0;
    uint32_t frameBytes_ = 0;
    size_t superEntries_ = 1;
    std::vector<Segment> segments_;
    size_t segment_ = 0;  // the part being written
    std::vector<uint8_t> row_, frame_;
};

}  // namespace fexhost
