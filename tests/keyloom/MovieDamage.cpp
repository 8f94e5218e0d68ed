/*
 * Builds damaged movie files in memory from clips on disk. A list entry pairs a clip with a patch
 * and part of the refusal text expected for it; Make() reads the clip anew and patches that copy,
 * so the clip on disk stays as it is. Most patches search for a chunk tag or MPEG start code and
 * add a fixed offset, so they hold only while the clips keep their layout.
 */
#include "MovieDamage.h"

#include <cstdio>
#include <cstring>

namespace keyloom::test {

Bytes ReadFixture(const char* name) {
    std::string path = std::string(FIXTURES) + "/" + name;
#ifdef _WIN32
    // The build gives a Unix path; Wine shows the Unix root as drive Z.
    if (!path.empty() && path[0] == '/') path = "Z:" + path;
#endif
    Bytes b;
    // Binary mode matters on Windows: text mode would turn CR LF into LF and shift the offsets
    // that the patches rely on.
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        uint8_t chunk[4096];
        size_t got;
        while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) b.insert(b.end(), chunk, chunk + got);
        std::fclose(f);
    }
    return b;
}

size_t FindTag(const Bytes& b, const char* tag, size_t from) {
    // Written as i + 4 <= size because size - 4 would wrap for fewer than four bytes. Chunk
    // structure is ignored, so a match inside a chunk's data counts too.
    for (size_t i = from; i + 4 <= b.size(); ++i)
        if (std::memcmp(&b[i], tag, 4) == 0) return i;
    return std::string::npos;
}

// Needs at + 4 <= b.size(). The casts come before the shifts so that a high top byte does not
// reach an int's sign bit.
uint32_t Le32At(const Bytes& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

void PutLe32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

Bytes Damage::Make() const {
    Bytes b = ReadFixture(fixture);
    // The patches index without checking, so they must not run on empty bytes; an unread clip
    // comes back empty, which a test can assert on.
    if (!b.empty()) patch(b);
    return b;
}

namespace {

// Offsets inside the clips' headers (scripts/make-keyloom-fixtures.sh, ffmpeg's Cinepak).
size_t Strf(const Bytes& b) { return FindTag(b, "strf") + 8; }
// The 8 skips the tag and the chunk size, so further offsets count from the stream header's first
// byte: 4 is the handler, 28 the start, 32 the length, 44 the sample size. The tag must be
// present, as npos + 8 wraps to 7.
size_t Strh(const Bytes& b) { return FindTag(b, "strh") + 8; }
// Index entries are 16 bytes: tag, flags, offset and size, four bytes apiece. So + 12 is the first
// entry's size and + 16 + 8 the second entry's offset.
size_t Idx1(const Bytes& b) { return FindTag(b, "idx1") + 8; }
// The first video chunk's header: "00db" in the uncompressed clips, "00dc" in Cinepak.
size_t FirstFrame(const Bytes& b) { return FindTag(b, "movi") + 4; }

// Rounds down to whole bytes: 0.8 of 1,001 is 800. The sizes written in the headers still describe
// the full file.
void Cut(Bytes& b, double fraction) { b.resize(static_cast<size_t>(b.size() * fraction)); }

// The first character goes into the lowest byte, so PutLe32 writes the four in reading order:
// "cvid" is 0x64697663.
uint32_t Code(const char* fourcc) {
    return uint32_t(uint8_t(fourcc[0])) | uint32_t(uint8_t(fourcc[1])) << 8 | uint32_t(uint8_t(fourcc[2])) << 16 |
           uint32_t(uint8_t(fourcc[3])) << 24;
}

// Where the `n`th MPEG start code 00 00 01 `code` begins (counting from 0), or the size.
size_t StartCode(const Bytes& b, uint8_t code, int n = 0) {
    // The && chain reaches n-- only at a matching code, so n counts matches, not positions: with n
    // = 2 the first two matches lower it to 0 and the third returns.
    for (size_t i = 0; i + 4 <= b.size(); ++i)
        if (b[i] == 0 && b[i + 1] == 0 && b[i + 2] == 1 && b[i + 3] == code && n-- == 0) return i;
    return b.size();
}

}  // namespace

// Offsets after FirstFrame(b) + 8 count within the first frame's data. Cinepak stores numbers high
// byte first, so one byte is enough: 0x10 at byte 12 makes the strip length at least 4,096, and
// 0x40 at byte 9 is the low byte of the strip count.
const std::vector<Damage>& AviDamages() {
    static const std::vector<Damage> damages = {
        {"strf width 983,072 against a 32-pixel stream", "counter-32x24.avi",
         [](Bytes& b) { PutLe32(b, Strf(b) + 4, 983072); }, "frame size beyond the readers' limits"},
        {"strf height 4,096", "counter-32x24.avi", [](Bytes& b) { PutLe32(b, Strf(b) + 8, 4096); },
         "frame rectangle disagrees with its format"},
        {"strf bitmap header size 65,320", "counter-32x24.avi", [](Bytes& b) { PutLe32(b, Strf(b), 65320); },
         "bitmap header size disagrees"},
        {"strf chunk size 65,320", "counter-32x24.avi", [](Bytes& b) { PutLe32(b, Strf(b) - 4, 65320); },
         "runs past the end of its list"},
        {"strl list tag damaged in one byte", "counter-32x24.avi", [](Bytes& b) { b[FindTag(b, "strl") + 2] = 'x'; },
         "fewer stream lists than the main header counts"},
        {"stream sample size 3,840 instead of 0", "counter-32x24.avi", [](Bytes& b) { PutLe32(b, Strh(b) + 44, 3840); },
         "sample size disagrees with its frame size"},
        {"Cinepak stream with a fixed sample size", "counter-cinepak.avi",
         [](Bytes& b) { PutLe32(b, Strh(b) + 44, 3840); }, "sample size disagrees with its frame size"},
        {"frame rectangle wider than the format", "counter-32x24.avi", [](Bytes& b) { b[Strh(b) + 52] = 64; },
         "frame rectangle disagrees with its format"},
        {"main header counting two streams", "counter-32x24.avi",
         [](Bytes& b) { PutLe32(b, FindTag(b, "avih") + 8 + 24, 2); }, "fewer stream lists"},
        {"cut Cinepak AVI", "counter-cinepak.avi", [](Bytes& b) { Cut(b, 0.9); }, "the file is cut"},
        {"cut uncompressed AVI", "counter-32x24.avi", [](Bytes& b) { Cut(b, 0.55); }, "the file is cut"},
        {"first index entry claims 65,536 bytes", "counter-cinepak.avi",
         [](Bytes& b) { PutLe32(b, Idx1(b) + 12, 65536); }, "index entry"},
        {"first index entry claims 65,536 bytes, uncompressed", "counter-32x24.avi",
         [](Bytes& b) { PutLe32(b, Idx1(b) + 12, 65536); }, "index entry"},
        {"index entry pointing at another chunk's place", "counter-cinepak.avi",
         [](Bytes& b) { PutLe32(b, Idx1(b) + 16 + 8, Le32At(b, Idx1(b) + 16 + 8) + 2); },
         "disagrees with the chunk it points at"},
        {"chunk size 983,410 in a cut file", "counter-32x24.avi",
         [](Bytes& b) {
             // The same oversized chunk as in the next entry, but here the file is also cut, and
             // the cut is the reason expected.
             PutLe32(b, FirstFrame(b) + 4, 983410);
             Cut(b, 0.8);
         },
         "the file is cut"},
        {"chunk size 983,410", "counter-32x24.avi", [](Bytes& b) { PutLe32(b, FirstFrame(b) + 4, 983410); },
         "runs past the end of its list"},
        {"data chunk of a stream the file does not have", "counter-32x24.avi",
         [](Bytes& b) { b[FirstFrame(b) + 1] = '7'; }, "a stream the header does not have"},
        // The frame's own length, bytes 1 to 3 of its header: 250 becomes 248.
        {"one cleared bit in a Cinepak frame", "counter-cinepak.avi",
         [](Bytes& b) { b[FirstFrame(b) + 8 + 3] &= static_cast<uint8_t>(~0x02); },
         "Cinepak frame whose length disagrees"},
        // Frame 1's second chunk, at byte 26 of the frame: its length 10 becomes 51,210.
        {"Cinepak chunk longer than its strip", "counter-cinepak.avi",
         [](Bytes& b) {
             // Starting 8 bytes into the first chunk passes over its own tag, so the match is the
             // next frame's chunk; the last + 8 moves to its data.
             const size_t second = FindTag(b, "00dc", FirstFrame(b) + 8) + 8;
             // Byte 28 is the high byte of the length: 0x000A becomes 0xC80A.
             b[second + 28] = 0xC8;
         },
         "Cinepak chunk runs past the end of its strip"},
        {"Cinepak chunk of an unknown kind", "counter-cinepak.avi", [](Bytes& b) { b[FirstFrame(b) + 8 + 26] = 0xDA; },
         "Cinepak chunk of an unknown kind"},
        {"Cinepak strip longer than its frame", "counter-cinepak.avi",
         [](Bytes& b) { b[FirstFrame(b) + 8 + 12] = 0x10; }, "Cinepak strip runs past the end of its frame"},
        {"Cinepak strip taller than its frame", "counter-cinepak.avi",
         [](Bytes& b) { b[FirstFrame(b) + 8 + 19] = 0xF0; }, "Cinepak strips taller than their frame"},
        {"Cinepak frame of 64 strips", "counter-cinepak.avi", [](Bytes& b) { b[FirstFrame(b) + 8 + 9] = 0x40; },
         "more strips than its decoders take"},
        // The media graph's splitter takes the handler for the codec of an uncompressed
        // format: the system's parser then fails an assertion, or a decoder never answers.
        {"uncompressed format whose stream header names Cinepak", "counter-32x24.avi",
         [](Bytes& b) { PutLe32(b, Strh(b) + 4, Code("cvid")); }, "names a codec for an uncompressed format"},
        {"uncompressed format whose stream header names Motion JPEG", "counter-32x24.avi",
         [](Bytes& b) { PutLe32(b, Strh(b) + 4, Code("MJPG")); }, "names a codec for an uncompressed format"},
        {"Motion JPEG format over uncompressed frames", "counter-32x24.avi",
         [](Bytes& b) { PutLe32(b, Strf(b) + 16, Code("MJPG")); }, "Motion JPEG frame that does not start"},
        {"Motion JPEG format over Cinepak frames", "counter-cinepak.avi",
         [](Bytes& b) { PutLe32(b, Strf(b) + 16, Code("MJPG")); }, "Motion JPEG frame that does not start"},
        {"stream start 4,294,967,295", "counter-cinepak.avi", [](Bytes& b) { PutLe32(b, Strh(b) + 28, 0xFFFFFFFF); },
         "stream start or length beyond the readers' limits"},
        {"stream length 1,073,741,824", "counter-cinepak.avi", [](Bytes& b) { PutLe32(b, Strh(b) + 32, 1u << 30); },
         "video stream longer than the frames the file holds"},
        {"uncompressed frames shorter than their format", "counter-32x24.avi", [](Bytes& b) { b[Strf(b) + 14] = 32; },
         "uncompressed frame whose size disagrees with its format"},
    };
    return damages;
}

const std::vector<Damage>& MpegDamages() {
    // Gives the position just after the first sequence header's start code, or the size when there
    // is none. The patches capture it by value because the static list outlives this local.
    const auto sequence = [](const Bytes& b) {
        for (size_t i = 0; i + 4 <= b.size(); ++i)
            if (b[i] == 0 && b[i + 1] == 0 && b[i + 2] == 1 && b[i + 3] == 0xB3) return i + 4;
        return b.size();
    };
    static const std::vector<Damage> damages = {
        {"byte after the sequence header code 0xF5", "counter-mpeg1.mpg", [=](Bytes& b) { b[sequence(b)] = 0xF5; },
         "implausible MPEG picture size"},
        {"byte after the sequence header code 0xFF", "counter-mpeg1.mpg", [=](Bytes& b) { b[sequence(b)] = 0xFF; },
         "implausible MPEG picture size"},
        {"height 0", "counter-mpeg1.mpg",
         [=](Bytes& b) {
             // The 12-bit height fills the low half of byte 1 and all of byte 2. The mask keeps
             // the high half, which holds the end of the width.
             b[sequence(b) + 1] &= 0xF0;
             b[sequence(b) + 2] = 0;
         },
         "implausible MPEG picture size"},
        {"aspect ratio code 0", "counter-mpeg1.mpg", [=](Bytes& b) { b[sequence(b) + 3] &= 0x0F; }, "aspect ratio"},
        {"frame rate code 15", "counter-mpeg1.mpg", [=](Bytes& b) { b[sequence(b) + 3] |= 0x0F; }, "frame rate"},
        {"no sequence header", "counter-mpeg1.mpg",
         [=](Bytes& b) {
             // Each pass turns one 0xB3 into 0xB2, so the next search finds a later header, and
             // the loop ends when none is left, even if the stream repeats it.
             for (size_t at = sequence(b); at < b.size(); at = sequence(b)) b[at - 1] = 0xB2;
         },
         "no MPEG video sequence header"},
        {"not a program stream", "counter-mpeg1.mpg", [](Bytes& b) { b[3] = 0xB9; }, "not an MPEG"},
        // The system's splitter waits for the rest of a cut packet, and its graph never
        // answers (under load, for longer than any render may take); with another clip
        // spliced into a packet, the graph got stuck so that the host's process never ended.
        {"program stream cut at its second picture", "counter-mpeg1.mpg",
         [](Bytes& b) { b.resize(StartCode(b, 0x00, 1)); }, "the file is cut"},
        {"program stream cut in its third pack (the committed cut clip)", "truncated.mpg", [](Bytes&) {},
         "the file is cut"},
        {"another clip spliced into the third pack of a cut program stream", "truncated.mpg",
         [](Bytes& b) {
             const Bytes other = ReadFixture("testsrc-bframes.mpg");
             // Counting from 0, n = 2 is the third pack. Its first 68 bytes stay, and the other
             // clip follows where the rest was due.
             b.resize(StartCode(b, 0xBA, 2) + 68);
             b.insert(b.end(), other.begin(), other.end());
         },
         "packet without its start code"},
    };
    return damages;
}

}  // namespace keyloom::test
