#include "MovieFileCheck.h"

#include <cstring>

#include "ClipFrame.h"

namespace keyloom {

namespace {

constexpr uint32_t FourCC(const char (&s)[5]) {
    return uint32_t(uint8_t(s[0])) | uint32_t(uint8_t(s[1])) << 8 | uint32_t(uint8_t(s[2])) << 16 |
           uint32_t(uint8_t(s[3])) << 24;
}

uint32_t Le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
int16_t Le16s(const uint8_t* p) { return static_cast<int16_t>(Le16(p)); }
int32_t Le32s(const uint8_t* p) { return static_cast<int32_t>(Le32(p)); }
uint32_t Be24(const uint8_t* p) { return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]; }
uint16_t Be16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }

// Limits beyond which a file is taken as damaged rather than read: far more streams, chunks
// and index entries than any clip an editor overlays has, and few enough to walk quickly.
constexpr uint32_t kMaxStreams = 64;
constexpr uint64_t kMaxChunks = 4u << 20;
constexpr int kMaxDepth = 4;
// Cinepak frames of the largest picture the readers take stay far below this.
constexpr uint32_t kMaxCinepakFrame = 8u << 20;

struct Stream {
    uint32_t type = 0;
    bool video = false;
    bool cinepak = false;
    bool mjpeg = false;
    uint64_t rawFrameBytes = 0;  // an uncompressed frame's size; 0 for compressed video
    int width = 0, height = 0;
    uint32_t length = 0;  // frames, by the stream header
    uint64_t frames = 0;  // frame chunks in the movie lists
};

// Four-character codes compared without regard to case.
bool SameCode(uint32_t code, uint32_t other) { return (code | 0x20202020) == (other | 0x20202020); }

// One walk over an AVI file. Positions are 64-bit: a 32-bit size added to a position
// cannot wrap.
class AviWalk {
public:
    explicit AviWalk(MovieBytes& file) : file_(file), size_(file.Size()) {}

    const char* Run();

private:
    bool Get(uint64_t at, void* into, size_t n) { return file_.Read(at, into, n); }
    // Calls `each(id, bodyStart, bodySize)` for every chunk in [begin, end); the reason when
    // a chunk does not fit its list.
    template <typename Each>
    const char* Chunks(uint64_t begin, uint64_t end, Each each);
    const char* Header(uint64_t begin, uint64_t end);
    const char* StreamList(uint64_t begin, uint64_t end);
    const char* StreamHeader(const uint8_t* strh, uint32_t size, const uint8_t* strf, uint32_t strfSize, Stream& s);
    const char* Movie(uint64_t begin, uint64_t end, int depth);
    const char* Index(uint64_t begin, uint32_t size);
    // Whether the chunk at `at` in the movie list has the id and length an index entry gives.
    bool EntryMatches(uint64_t at, uint32_t id, uint32_t length);
    const char* CinepakFrame(const uint8_t* frame, uint32_t size, const Stream& s);
    // The stream a data chunk's id names ("00dc" is stream 0), or -1 for other chunks.
    static int StreamOf(uint32_t id);

    MovieBytes& file_;
    const uint64_t size_;
    uint64_t chunks_ = 0;
    bool haveHeader_ = false;
    uint32_t declaredStreams_ = 0;
    std::vector<Stream> streams_;
    uint64_t moviBegin_ = 0, moviEnd_ = 0;  // the movie list's body, after its type
    bool haveMovie_ = false;
    bool haveIndex_ = false;
    std::vector<uint8_t> frame_;
};

template <typename Each>
const char* AviWalk::Chunks(uint64_t begin, uint64_t end, Each each) {
    uint64_t at = begin;
    while (at < end) {
        if (end - at < 8) return "a chunk header is cut off by the end of its list";
        uint8_t h[8];
        if (!Get(at, h, 8)) return "the file cannot be read";
        const uint32_t id = Le32(h), size = Le32(h + 4);
        if (size > end - at - 8) return "a chunk runs past the end of its list";
        if (++chunks_ > kMaxChunks) return "more chunks than any clip holds";
        if (const char* why = each(id, at + 8, size)) return why;
        // Chunks are padded to an even size; a list may end without the last pad byte.
        at += 8 + uint64_t(size) + (size & 1);
    }
    return nullptr;
}

const char* AviWalk::Run() {
    uint8_t riff[12];
    if (size_ < 12 || !Get(0, riff, 12)) return "too short for an AVI file";
    if (Le32(riff) != FourCC("RIFF") || Le32(riff + 8) != FourCC("AVI ")) return "not an AVI file";
    const uint32_t riffSize = Le32(riff + 4);
    if (riffSize < 4) return "the RIFF chunk is empty";
    if (riffSize > size_ - 8) return "the file is cut: its RIFF chunk runs past the end";
    const uint64_t riffEnd = 8 + uint64_t(riffSize);
    const char* why = Chunks(12, riffEnd, [&](uint32_t id, uint64_t body, uint32_t size) -> const char* {
        uint32_t type = 0;
        if (id == FourCC("LIST")) {
            uint8_t t[4];
            if (size < 4) return "a list without a type";
            if (!Get(body, t, 4)) return "the file cannot be read";
            type = Le32(t);
        }
        if (type == FourCC("hdrl")) {
            if (haveHeader_) return "two header lists";
            haveHeader_ = true;
            return Header(body + 4, body + size);
        }
        if (type == FourCC("movi")) {
            if (!haveHeader_) return "the movie list comes before the header list";
            if (haveMovie_) return "two movie lists";
            haveMovie_ = true;
            moviBegin_ = body + 4;
            moviEnd_ = body + size;
            return Movie(moviBegin_, moviEnd_, 0);
        }
        if (id == FourCC("idx1")) {
            if (!haveMovie_) return "the index comes before the movie list";
            if (haveIndex_) return "two indexes";
            haveIndex_ = true;
            return Index(body, size);
        }
        return nullptr;  // other chunks and lists (JUNK, INFO, odml) are skipped by every reader
    });
    if (why) return why;
    if (!haveHeader_) return "no header list";
    if (!haveMovie_) return "no movie list";
    // Files over the RIFF size limit continue in further RIFF chunks; each must be whole.
    uint64_t at = riffEnd + (riffSize & 1);
    while (size_ >= 12 && at <= size_ - 12) {
        uint8_t h[12];
        if (!Get(at, h, 12)) return "the file cannot be read";
        if (Le32(h) != FourCC("RIFF")) break;  // trailing bytes no reader looks at
        const uint32_t s = Le32(h + 4);
        if (Le32(h + 8) != FourCC("AVIX")) return "a further RIFF chunk that is not an AVI extension";
        if (s < 4 || s > size_ - at - 8) return "the file is cut: a further RIFF chunk runs past the end";
        why = Chunks(at + 12, at + 8 + s, [&](uint32_t id, uint64_t body, uint32_t size) -> const char* {
            if (id != FourCC("LIST") || size < 4) return nullptr;
            uint8_t t[4];
            if (!Get(body, t, 4)) return "the file cannot be read";
            return Le32(t) == FourCC("movi") ? Movie(body + 4, body + size, 0) : nullptr;
        });
        if (why) return why;
        at += 8 + uint64_t(s) + (s & 1);
    }
    // The system's AVI library sizes its frame tables by the header's length and reads
    // past what the file holds: a video stream has no more frames than chunks.
    for (const Stream& s : streams_)
        if (s.video && s.length > s.frames) return "a video stream longer than the frames the file holds";
    return nullptr;
}

const char* AviWalk::Header(uint64_t begin, uint64_t end) {
    bool first = true;
    const char* why = Chunks(begin, end, [&](uint32_t id, uint64_t body, uint32_t size) -> const char* {
        if (first) {
            first = false;
            // The main header: 14 double words, the stream count the sixth of them.
            if (id != FourCC("avih")) return "the header list does not start with the main header";
            if (size < 56) return "the main header is too short";
            uint8_t avih[56];
            if (!Get(body, avih, sizeof avih)) return "the file cannot be read";
            declaredStreams_ = Le32(avih + 24);
            if (declaredStreams_ == 0 || declaredStreams_ > kMaxStreams) return "an impossible stream count";
            return nullptr;
        }
        if (id != FourCC("LIST") || size < 4) return nullptr;
        uint8_t t[4];
        if (!Get(body, t, 4)) return "the file cannot be read";
        if (Le32(t) != FourCC("strl")) return nullptr;
        if (streams_.size() >= declaredStreams_) return "more stream lists than the main header counts";
        return StreamList(body + 4, body + size);
    });
    if (why) return why;
    if (first) return "an empty header list";
    // The system's AVI library takes the count on trust and looks for that many lists.
    if (streams_.size() != declaredStreams_) return "fewer stream lists than the main header counts";
    for (const Stream& s : streams_)
        if (s.video) return nullptr;
    return "no video stream";
}

const char* AviWalk::StreamList(uint64_t begin, uint64_t end) {
    uint8_t strh[64] = {};
    uint8_t strf[64] = {};
    uint32_t strhSize = 0, strfSize = 0;
    int seen = 0;
    const char* why = Chunks(begin, end, [&](uint32_t id, uint64_t body, uint32_t size) -> const char* {
        if (seen == 0) {
            if (id != FourCC("strh")) return "a stream list does not start with its stream header";
            if (size < 48) return "a stream header is too short";
            strhSize = size;
            ++seen;
            return Get(body, strh, size < sizeof strh ? size : sizeof strh) ? nullptr : "the file cannot be read";
        }
        if (seen == 1) {
            if (id != FourCC("strf")) return "a stream header without its format";
            strfSize = size;
            ++seen;
            return Get(body, strf, size < sizeof strf ? size : sizeof strf) ? nullptr : "the file cannot be read";
        }
        return nullptr;
    });
    if (why) return why;
    if (seen < 2) return "a stream list without its stream header and format";
    Stream s;
    why = StreamHeader(strh, strhSize, strf, strfSize, s);
    if (why) return why;
    streams_.push_back(s);
    return nullptr;
}

const char* AviWalk::StreamHeader(const uint8_t* strh, uint32_t strhSize, const uint8_t* strf, uint32_t strfSize,
                                  Stream& s) {
    s.type = Le32(strh);
    s.video = s.type == FourCC("vids");
    if (Le32(strh + 20) == 0 || Le32(strh + 24) == 0) return "a stream without a rate";
    // The system's AVI library takes the start and length for signed frame positions, and
    // fails an assertion on a start past their range.
    const uint64_t start = Le32(strh + 28), length = Le32(strh + 32);
    if (start + length > 0x7FFFFFFF) return "a stream start or length beyond the readers' limits";
    s.length = static_cast<uint32_t>(length);
    if (!s.video) return nullptr;

    // The video format: a bitmap information header.
    if (strfSize < 40) return "a video format shorter than its bitmap header";
    const uint32_t biSize = Le32(strf);
    if (biSize < 40 || biSize > strfSize) return "a video format whose bitmap header size disagrees with its chunk";
    const int32_t width = Le32s(strf + 4), height = Le32s(strf + 8);
    const uint16_t bits = Le16(strf + 14);
    const uint32_t compression = Le32(strf + 16);
    s.cinepak = SameCode(compression, FourCC("cvid"));
    s.mjpeg = SameCode(compression, FourCC("mjpg"));
    // For an uncompressed format the media graph's splitter takes the stream header's
    // handler for the codec: a codec's name there sends raw frames to that codec's
    // decoder, which fails an assertion in the system's parser or never delivers a frame.
    const uint32_t handler = Le32(strh + 4);
    if (compression == 0 && handler != 0 && !SameCode(handler, FourCC("dib ")) && !SameCode(handler, FourCC("rgb ")) &&
        !SameCode(handler, FourCC("raw ")))
        return "the stream header names a codec for an uncompressed format";
    if (width <= 0 || width > kMaxFrameSide || height == 0 || height < -kMaxFrameSide || height > kMaxFrameSide)
        return "a video frame size beyond the readers' limits";
    const int32_t rows = height < 0 ? -height : height;
    s.width = width;
    s.height = rows;
    if (bits == 0 || bits > 32) return "an impossible pixel depth";
    if (compression == 0 && bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return "an impossible pixel depth";
    const uint64_t frameBytes = ((uint64_t(width) * bits + 31) / 32) * 4 * uint64_t(rows);
    if (compression == 0) s.rawFrameBytes = frameBytes;

    // The frame rectangle, when the header has one, must be the format's frame.
    if (strhSize >= 56) {
        const int left = Le16s(strh + 48), top = Le16s(strh + 50), right = Le16s(strh + 52), bottom = Le16s(strh + 54);
        if (left || top || right || bottom) {
            if (right - left != width || bottom - top != rows)
                return "the stream's frame rectangle disagrees with its format";
        }
    }
    // Video chunks are whole frames of varying size; a fixed sample size makes the system's
    // reader split them into samples of that size. Only an uncompressed frame's own size
    // means the same thing.
    const uint32_t sampleSize = Le32(strh + 44);
    if (sampleSize != 0) {
        if (compression != 0 || sampleSize != frameBytes)
            return "the video stream's sample size disagrees with its frame size";
    }
    return nullptr;
}

int AviWalk::StreamOf(uint32_t id) {
    const int a = int(id & 0xFF) - '0', b = int(id >> 8 & 0xFF) - '0';
    if (a < 0 || a > 9 || b < 0 || b > 9) return -1;
    const uint8_t c = uint8_t(id >> 16), d = uint8_t(id >> 24);
    const auto letter = [](uint8_t v) { return (v >= 'a' && v <= 'z') || (v >= 'A' && v <= 'Z'); };
    if (!letter(c) || !letter(d)) return -1;
    return a * 10 + b;
}

const char* AviWalk::Movie(uint64_t begin, uint64_t end, int depth) {
    if (depth > kMaxDepth) return "lists nested too deep";
    return Chunks(begin, end, [&](uint32_t id, uint64_t body, uint32_t size) -> const char* {
        if (id == FourCC("LIST")) {
            if (size < 4) return "a list without a type";
            return Movie(body + 4, body + size, depth + 1);  // "rec " groups
        }
        const int stream = StreamOf(id);
        if (stream < 0) return nullptr;
        if (static_cast<size_t>(stream) >= streams_.size()) return "a data chunk of a stream the header does not have";
        Stream& s = streams_[stream];
        // Frames are "db" (uncompressed) or "dc" chunks; palette changes ("pc") and the
        // chunks of other streams are not looked into. An empty chunk is a dropped frame.
        const uint16_t what = uint16_t(id >> 16);
        if (!s.video || (what != ('d' | 'b' << 8) && what != ('d' | 'c' << 8))) return nullptr;
        ++s.frames;
        if (size == 0) return nullptr;
        // A decoder handed frames of another codec than the format names never delivers a
        // picture, and the media graph waits for it: each frame must be what the format says.
        if (s.rawFrameBytes && size != s.rawFrameBytes)
            return "an uncompressed frame whose size disagrees with its format";
        if (s.mjpeg) {
            uint8_t soi[2];
            if (size < 2) return "a Motion JPEG frame that does not start a JPEG picture";
            if (!Get(body, soi, 2)) return "the file cannot be read";
            if (soi[0] != 0xFF || soi[1] != 0xD8) return "a Motion JPEG frame that does not start a JPEG picture";
            return nullptr;
        }
        if (!s.cinepak) return nullptr;
        // The system's parser fails an assertion when a Cinepak frame's own length differs
        // from its chunk's; its decoder faults on sizes inside the frame.
        if (size < 10) return "a Cinepak frame shorter than its header";
        if (size > kMaxCinepakFrame) return "a Cinepak frame larger than any encoder writes";
        frame_.resize(size);
        if (!Get(body, frame_.data(), size)) return "the file cannot be read";
        return CinepakFrame(frame_.data(), size, s);
    });
}

const char* AviWalk::CinepakFrame(const uint8_t* f, uint32_t size, const Stream& s) {
    // Frame: flags, length (24 bits, big-endian, this header included), width, height,
    // strip count. The system's decoders trust the length over the chunk's, and every
    // strip and chunk size inside over the frame's: a size that runs past its container
    // makes them read and write past their buffers.
    if (Be24(f + 1) != size) return "a Cinepak frame whose length disagrees with its chunk";
    const unsigned strips = Be16(f + 8);
    if (strips > 32) return "a Cinepak frame with more strips than its decoders take";
    // Coordinates count in whole 4 x 4 blocks.
    const unsigned width = (static_cast<unsigned>(s.width) + 3) & ~3u,
                   height = (static_cast<unsigned>(s.height) + 3) & ~3u;
    uint32_t at = 10;
    unsigned rows = 0;
    for (unsigned i = 0; i < strips; ++i) {
        // Strip: id, length (24 bits, its 12-byte header included), top, left, bottom, right.
        if (size - at < 12) return "a Cinepak strip header cut off by the end of its frame";
        const uint8_t* strip = f + at;
        const uint32_t length = Be24(strip + 1);
        if (strip[0] != 0x10 && strip[0] != 0x11) return "a Cinepak strip of an unknown kind";
        if (length < 12 || length > size - at) return "a Cinepak strip runs past the end of its frame";
        const unsigned top = Be16(strip + 4), left = Be16(strip + 6), bottom = Be16(strip + 8),
                       right = Be16(strip + 10);
        if (bottom < top || right < left || right > width) return "a Cinepak strip outside its frame";
        rows += bottom - top;
        if (rows > height) return "Cinepak strips taller than their frame";
        // Chunks: id, length (24 bits, its 4-byte header included).
        uint32_t c = 12;
        while (length - c >= 4) {
            const uint8_t* chunk = strip + c;
            const uint32_t chunkLength = Be24(chunk + 1);
            const uint8_t id = chunk[0];
            if (chunkLength < 4 || chunkLength > length - c) return "a Cinepak chunk runs past the end of its strip";
            const bool codebook = id >= 0x20 && id <= 0x27, vectors = id >= 0x30 && id <= 0x32;
            if (!codebook && !vectors) return "a Cinepak chunk of an unknown kind";
            // At most 256 entries of 6 bytes, and for a partial book its 8 flag words.
            if (codebook && chunkLength - 4 > 256 * 6 + 8 * 4) return "a Cinepak codebook of more than 256 entries";
            c += chunkLength;
        }
        at += length;
    }
    return nullptr;
}

const char* AviWalk::Index(uint64_t begin, uint32_t size) {
    if (size % 16) return "an index of partial entries";
    const uint64_t count = size / 16;
    if (count > kMaxChunks) return "more index entries than any clip holds";
    // Entries count from the movie list's type, or (some writers) from the file's start.
    uint64_t base = moviBegin_ - 4;
    uint8_t e[16];
    for (uint64_t i = 0; i < count; ++i) {
        if (!Get(begin + i * 16, e, 16)) return "the file cannot be read";
        const uint32_t id = Le32(e), offset = Le32(e + 8), length = Le32(e + 12);
        if (i == 0 && !EntryMatches(base + offset, id, length)) base = 0;
        const int stream = StreamOf(id);
        if (stream >= 0 && static_cast<size_t>(stream) >= streams_.size())
            return "an index entry of a stream the header does not have";
        if (id == FourCC("LIST")) continue;  // "rec " groups, checked with the movie list
        const uint64_t at = base + offset;
        if (at < moviBegin_ || at > moviEnd_ || moviEnd_ - at < 8 || length > moviEnd_ - at - 8)
            return "an index entry points outside the movie list";
        if (!EntryMatches(at, id, length)) return "an index entry disagrees with the chunk it points at";
    }
    return nullptr;
}

bool AviWalk::EntryMatches(uint64_t at, uint32_t id, uint32_t length) {
    uint8_t h[8];
    return at >= moviBegin_ && at < moviEnd_ && Get(at, h, 8) && Le32(h) == id && Le32(h + 4) == length;
}

// MPEG video sequence header fields, after the 00 00 01 B3 start code.
const char* SequenceHeader(const uint8_t* p) {
    const int width = p[0] << 4 | p[1] >> 4;
    const int height = (p[1] & 0x0F) << 8 | p[2];
    const int aspect = p[3] >> 4, rate = p[3] & 0x0F;
    const uint32_t bitRate = uint32_t(p[4]) << 10 | uint32_t(p[5]) << 2 | p[6] >> 6;
    const bool marker = (p[6] & 0x20) != 0;
    // The largest picture MPEG-1 and MPEG-2 video carry in practice (MPEG-2's high level);
    // the size fields go further, and a damaged one makes the system's decoder fault.
    if (width == 0 || height == 0 || width > 1920 || height > 1152) return "an implausible MPEG picture size";
    if (aspect == 0 || aspect == 15) return "an invalid MPEG aspect ratio";
    if (rate == 0 || rate > 8) return "an invalid MPEG frame rate";
    if (bitRate == 0 || !marker) return "a damaged MPEG sequence header";
    return nullptr;
}

// A program stream's packs and packets from `at` (a start code) to `end`: each whole and of
// a kind a program stream has. The system's splitter waits for the rest of a packet that the
// file cuts short, and its graph never answers. Stops early, with no reason, at the first
// start code past `stopAfter`.
const char* ProgramStream(MovieBytes& file, uint64_t at, uint64_t end, uint64_t stopAfter) {
    uint8_t h[16];
    while (at < end) {
        if (at > stopAfter) return nullptr;
        const uint64_t left = end - at;
        if (left < 4 || !file.Read(at, h, 4) || h[0] != 0 || h[1] != 0 || h[2] != 1) {
            // Zero bytes after the last packet are padding; anything else is a cut packet's
            // remains or a packet that lost its start code.
            uint8_t rest[256];
            while (at < end) {
                const size_t n = end - at < sizeof rest ? static_cast<size_t>(end - at) : sizeof rest;
                if (!file.Read(at, rest, n)) return "the file cannot be read";
                for (size_t i = 0; i < n; ++i)
                    if (rest[i]) return "a program stream packet without its start code";
                at += n;
            }
            return nullptr;
        }
        const uint8_t code = h[3];
        if (code == 0xB9) return nullptr;  // the end code: no reader looks further
        if (code == 0xBA) {
            // Pack header: MPEG-1 (12 bytes) or MPEG-2 (14 and its stuffing), with marker bits.
            if (left < 12 || !file.Read(at, h, 12)) return "the file is cut: a pack header runs past the end";
            if ((h[4] & 0xF0) == 0x20) {
                if (!(h[4] & 1) || !(h[6] & 1) || !(h[8] & 1) || !(h[9] & 0x80) || !(h[11] & 1))
                    return "a damaged MPEG pack header";
                at += 12;
            } else if ((h[4] & 0xC0) == 0x40) {
                if (left < 14 || !file.Read(at, h, 14)) return "the file is cut: a pack header runs past the end";
                if (!(h[4] & 0x04) || !(h[6] & 0x04) || !(h[8] & 0x04) || !(h[9] & 0x01) || (h[12] & 0x03) != 0x03)
                    return "a damaged MPEG pack header";
                const uint64_t length = 14 + (h[13] & 7);
                if (length > left) return "the file is cut: a pack header runs past the end";
                at += length;
            } else {
                return "a damaged MPEG pack header";
            }
            continue;
        }
        if (code < 0xBB) return "an MPEG start code out of place in a program stream";
        if (left < 6 || !file.Read(at, h, 6)) return "the file is cut: a packet runs past the end";
        const uint32_t length = uint32_t(h[4]) << 8 | h[5];
        if (length > left - 6) return "the file is cut: a packet runs past the end";
        if (code == 0xBB) {
            // System header: rate bound, audio and video bounds, then 3 bytes a stream.
            if (length < 6 || (length - 6) % 3 || !file.Read(at + 6, h, 6)) return "a damaged MPEG system header";
            if (!(h[0] & 0x80) || !(h[2] & 0x01) || !(h[4] & 0x20)) return "a damaged MPEG system header";
        }
        at += 6 + uint64_t(length);
    }
    return nullptr;
}

// The program stream's start and its end: a file cut anywhere ends in a packet cut short.
const char* CheckProgramStream(MovieBytes& file) {
    // Walked whole only near the start; the end is found again from a pack header near it.
    constexpr uint64_t kHead = 1u << 20, kTail = 256u << 10;
    const uint64_t size = file.Size();
    if (size <= kHead + kTail) return ProgramStream(file, 0, size, size);
    if (const char* why = ProgramStream(file, 0, size, kHead)) return why;
    const uint64_t from = size - kTail;
    std::vector<uint8_t> tail(static_cast<size_t>(kTail));
    if (!file.Read(from, tail.data(), tail.size())) return "the file cannot be read";
    const char* why = "no MPEG pack header near the end of the file";
    for (size_t i = 0; i + 4 <= tail.size(); ++i) {
        if (tail[i] != 0 || tail[i + 1] != 0 || tail[i + 2] != 1 || tail[i + 3] != 0xBA) continue;
        // A pack start code can also occur by chance inside a packet: the first pack header
        // from which the walk reaches the end is the real one.
        why = ProgramStream(file, from + i, size, size);
        if (!why) return nullptr;
    }
    return why;
}

}  // namespace

const char* CheckAviFile(MovieBytes& file) { return AviWalk(file).Run(); }

const char* CheckMpegFile(MovieBytes& file) {
    // The first sequence header comes before the first picture, within the first packets.
    constexpr uint64_t kSearch = 1u << 20;
    const uint64_t size = file.Size();
    if (size < 12) return "too short for an MPEG file";
    std::vector<uint8_t> head(static_cast<size_t>(size < kSearch ? size : kSearch));
    if (!file.Read(0, head.data(), head.size())) return "the file cannot be read";
    const bool pack = head[0] == 0 && head[1] == 0 && head[2] == 1 && head[3] == 0xBA;
    const bool sequence = head[0] == 0 && head[1] == 0 && head[2] == 1 && head[3] == 0xB3;
    if (!pack && !sequence) return "not an MPEG program or video stream";
    if (pack) {
        if (const char* why = CheckProgramStream(file)) return why;
    }
    for (size_t i = 0; i + 11 <= head.size(); ++i) {
        if (head[i] == 0 && head[i + 1] == 0 && head[i + 2] == 1 && head[i + 3] == 0xB3)
            return SequenceHeader(&head[i + 4]);
    }
    return "no MPEG video sequence header";
}

const char* CheckDecodedFrameHeader(const uint8_t* h, int width, int height) {
    const uint32_t biSize = Le32(h);
    const int32_t w = Le32s(h + 4), hgt = Le32s(h + 8);
    const uint16_t bits = Le16(h + 14);
    const uint32_t compression = Le32(h + 16), imageSize = Le32(h + 20), colours = Le32(h + 32);
    if (biSize < 40 || biSize > 1024) return "a decoded frame with a damaged bitmap header";
    // Drawn at the stream's size from its own (0, 0, width, height): any other size reads
    // rows the decoder never wrote.
    if (w != width || (hgt != height && hgt != -height)) return "a decoded frame of another size than the stream";
    if (compression != 0 && compression != 3) return "a decoded frame that is still compressed";
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return "a decoded frame of an unexpected pixel depth";
    if (compression == 3 && bits != 16 && bits != 32) return "a decoded frame of an unexpected pixel depth";
    if (colours > 256) return "a decoded frame with an impossible colour table";
    const uint64_t rowBytes = ((uint64_t(width) * bits + 31) / 32) * 4;
    if (imageSize != 0 && imageSize < rowBytes * uint64_t(height)) return "a decoded frame shorter than its rows";
    return nullptr;
}

}  // namespace keyloom
