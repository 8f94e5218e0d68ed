#include "SystemDecoder.h"

#include <cstring>
#include <new>

namespace {

// A whole file is held in memory for the decoder; this bounds a damaged or hostile length
// (an uncompressed 8192 x 8192 picture at 16 bits a sample and four samples is 512 MB).
constexpr size_t kMaxFileBytes = size_t{520} << 20;
constexpr size_t kChunk = size_t{1} << 20;

enum FileKind { kUnknown, kPng, kGif, kTiff, kBmp };

FileKind KindOf(const uint8_t* s) {
    if (std::memcmp(s, "\x89PNG\r\n\x1a\n", 8) == 0) return kPng;
    if (std::memcmp(s, "GIF87a", 6) == 0 || std::memcmp(s, "GIF89a", 6) == 0) return kGif;
    if (std::memcmp(s, "II\x2a\0", 4) == 0 || std::memcmp(s, "MM\0\x2a", 4) == 0) return kTiff;
    if (s[0] == 'B' && s[1] == 'M') return kBmp;
    return kUnknown;
}

// The file's bytes from its start; false when it is longer than the decoder may take or
// memory runs out.
bool ReadWholeFile(ByteCursor& file, std::vector<uint8_t>* bytes) {
    file.SeekTo(0);
    try {
        for (;;) {
            const size_t at = bytes->size();
            if (at >= kMaxFileBytes) {
                return false;
            }
            bytes->resize(at + kChunk);
            const size_t got = file.Read(bytes->data() + at, kChunk);
            bytes->resize(at + got);
            if (got < kChunk) {
                return true;
            }
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Colours stored multiplied by alpha, back to plain colours (rounded, as image editors do).
void DivideByAlpha(DecodedPicture& picture) {
    for (size_t i = 0; i + 3 < picture.bgra.size(); i += 4) {
        uint8_t* p = &picture.bgra[i];
        const unsigned a = p[3];
        if (a == 0 || a == 255) {
            continue;
        }
        for (int c = 0; c < 3; ++c) {
            const unsigned v = (p[c] * 255u + a / 2) / a;
            p[c] = static_cast<uint8_t>(v > 255 ? 255 : v);
        }
    }
}

}  // namespace

bool SystemDecoderKnows(ByteCursor& file) {
    uint8_t start[8] = {};
    file.SeekTo(0);
    file.Read(start, sizeof start);
    return KindOf(start) != kUnknown;
}

int ReadWithSystemDecoder(CDib& picture, ByteCursor& file, const SystemDecodeHints& hints) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(file, &bytes)) {
        return kReadNoMemory;
    }
    if (bytes.size() < 8 || KindOf(bytes.data()) == kUnknown) {
        return kReadUnreadable;
    }
    DecodedPicture decoded;
    const int code = DecodeWithSystem(bytes.data(), bytes.size(), hints, &decoded);
    if (code != kReadOk) {
        return code;
    }
    if (decoded.width > kMaxPictureSide || decoded.height > kMaxPictureSide) {
        return kReadTooLarge;
    }
    const size_t pixels = static_cast<size_t>(decoded.width) * static_cast<size_t>(decoded.height);
    if (decoded.width <= 0 || decoded.height <= 0 || decoded.bgra.size() < 4 * pixels) {
        return kReadUnreadable;
    }
    if (hints.associatedAlpha && decoded.alphaAsStored) {
        DivideByAlpha(decoded);
    }
    bool seeThrough = false;
    for (size_t i = 3; i < 4 * pixels && !seeThrough; i += 4) {
        seeThrough = decoded.bgra[i] != 255;
    }
    const int bits = seeThrough ? 32 : 24;
    if (!picture.Create(decoded.width, decoded.height, bits)) {
        return kReadNoMemory;
    }
    const int w = decoded.width, h = decoded.height;
    for (int y = 0; y < h; ++y) {
        const uint8_t* in = &decoded.bgra[static_cast<size_t>(y) * w * 4];
        uint8_t* out = picture.RowPtr(h - 1 - y);  // storage rows count from the bottom line
        if (bits == 32) {
            std::memcpy(out, in, static_cast<size_t>(w) * 4);
            continue;
        }
        for (int x = 0; x < w; ++x) {
            out[3 * x] = in[4 * x];
            out[3 * x + 1] = in[4 * x + 1];
            out[3 * x + 2] = in[4 * x + 2];
        }
    }
    return kReadOk;
}
