// The picture file check on small pictures of every kind the overlay reads and on damaged
// copies of them, the damage of each kind GDI+ is known to trust.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "PictureFileCheck.h"

namespace overlay {
namespace {

using Bytes = std::vector<uint8_t>;

// Gives the whole file, or an empty vector if it cannot be opened. FIXTURES is a string the build
// must define as the folder of the pictures.
Bytes ReadFixture(const std::string& name) {
    std::string path = std::string(FIXTURES) + "/" + name;
#ifdef _WIN32
    if (!path.empty() && path[0] == '/') path = "Z:" + path;  // Wine shows the Unix root as drive Z
#endif
    Bytes b;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        uint8_t chunk[4096];
        // Only the n bytes just read are appended, since the last chunk is usually shorter than
        // the buffer. The "rb" mode matters on Windows, where text mode would change line ends and
        // could stop early.
        for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) b.insert(b.end(), chunk, chunk + n);
        std::fclose(f);
    }
    return b;
}

// Turns the null that means "no objection" into an empty string, so that tests can compare and
// search the answer without handling a null pointer.
std::string Check(const Bytes& b) {
    MemoryPictureBytes m(b);
    const char* why = CheckPictureFile(m);
    return why ? why : "";
}

// The patch helpers write through at(), so an offset beyond a short fixture throws and fails the
// test instead of damaging memory. Bits above the field's width are dropped.
void Le16(Bytes& b, size_t at, uint32_t v) { b.at(at) = uint8_t(v), b.at(at + 1) = uint8_t(v >> 8); }
// Lowest byte first, as BMP, WMF and Intel TIFF store numbers: 40000 (0x9C40) becomes 40 9C 00 00.
void Le32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.at(at + i) = uint8_t(v >> (8 * i));
}
void Be16(Bytes& b, size_t at, uint32_t v) { b.at(at) = uint8_t(v >> 8), b.at(at + 1) = uint8_t(v); }
// Highest byte first, as PNG and Motorola TIFF store numbers: the shifts run 24, 16, 8, 0, so
// 0x10000 becomes 00 01 00 00.
void Be32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.at(at + i) = uint8_t(v >> (24 - 8 * i));
}

// Where the JPEG's frame header's length field is.
size_t JpegFrame(const Bytes& b) {
    // The search starts behind the two-byte start marker and takes the first baseline (C0) or
    // progressive (C2) marker. From the returned place the precision is at +2, the height at +3,
    // the width at +5, the component count at +7 and the first component's sampling at +9; the
    // patches below count on these distances.
    for (size_t i = 2; i + 1 < b.size(); ++i)
        if (b[i] == 0xFF && (b[i + 1] == 0xC0 || b[i + 1] == 0xC2)) return i + 2;
    return 0;
}

// Where the GIF's first image header is (its separator byte).
size_t GifImage(const Bytes& b) {
    // The signature and screen descriptor take 13 bytes. If the top bit of byte 10 is set, a
    // global palette follows, of 3 bytes for each of 2^(n + 1) colours: with n = 1 that is 3 << 2
    // = 12 bytes, and the next block is at 25.
    size_t at = 13 + ((b.at(10) & 0x80) ? 3u << ((b[10] & 7) + 1) : 0);
    while (b.at(at) == 0x21) {
        // An extension is its introducer and label, then sub-blocks that each begin with their
        // length, then a zero length. The inner loop hops over the sub-blocks and stops on that
        // zero, which the increment after it passes.
        at += 2;
        while (b.at(at)) at += b[at] + 1;
        ++at;
    }
    // From here the image's left edge is at +1 and its width at +5. The code size is at +10 only
    // if the image has no palette of its own.
    return at;
}

// The directory entry of a TIFF tag.
size_t TiffEntry(const Bytes& b, uint16_t tag) {
    // "MM" at the start means highest byte first, "II" lowest first. The directory offset and the
    // entries below are read in that order.
    const bool be = b[0] == 'M';
    auto u16 = [&](size_t at) { return be ? b.at(at) << 8 | b.at(at + 1) : b.at(at + 1) << 8 | b.at(at); };
    const size_t dir =
        be ? size_t(b[4]) << 24 | b[5] << 16 | b[6] << 8 | b[7] : size_t(b[7]) << 24 | b[6] << 16 | b[5] << 8 | b[4];
    // A directory is a two-byte count and then entries of 12 bytes, so entry 2 is at dir + 26.
    // Within an entry the tag is at +0, the type at +2, the value count at +4 and the value or its
    // offset at +8. Zero is returned if the tag is absent.
    for (int i = 0, n = u16(dir); i < n; ++i)
        if (u16(dir + 2 + 12 * i) == tag) return dir + 2 + 12 * i;
    return 0;
}

// A placeable metafile of one rectangle, 100 x 50 units at 1440 units an inch.
Bytes Wmf() {
    // The placeable header takes 22 bytes and the standard header 18, so the first record begins
    // at byte 40, where the record patches strike. Fields not set below stay zero, among them the
    // left and top of the bounds, which makes 100 and 50 the width and height.
    Bytes b(22 + 18);
    Le32(b, 0, 0x9AC6CDD7);
    Le16(b, 10, 100), Le16(b, 12, 50), Le16(b, 14, 1440);
    Le16(b, 22, 1), Le16(b, 24, 9), Le16(b, 26, 0x300);
    // A record's size counts 16-bit words and includes its own two size words: 2 for the size, 1
    // for the function and 4 coordinates make 7. The end record is 3 words, the 6 bytes that the
    // case without an end record cuts off.
    const uint16_t records[] = {7, 0, 0x041B, 40, 90, 10, 10, 3, 0, 0};  // rectangle, end
    for (uint16_t w : records) b.push_back(uint8_t(w)), b.push_back(uint8_t(w >> 8));
    Le32(b, 28, static_cast<uint32_t>(b.size() / 2));  // size in words
    Le16(b, 34, 7);                                    // largest record
    return b;
}

// Two tests walk this list. The cut test goes by the extension, so a .bmp or .png added here must
// be refused at each cut from 8 bytes on.
const char* const kSound[] = {"rgb-24.bmp",      "palette-4.bmp", "palette-v5.bmp", "rgba-v5.bmp",  "mono.bmp",
                              "core-24.bmp",     "rle-8.bmp",     "rgb.png",        "rgba.png",     "palette.png",
                              "interlaced.png",  "deep.png",      "plain.gif",      "animated.gif", "baseline.jpg",
                              "progressive.jpg", "grey.jpg",      "intel.tif",      "motorola.tif", "grey.tif"};

TEST(PictureFileCheck, SoundPicturesOfEveryKindPass) {
    for (const char* name : kSound) {
        const Bytes b = ReadFixture(name);
        ASSERT_FALSE(b.empty()) << name;
        EXPECT_EQ(Check(b), "") << name;
    }
    EXPECT_EQ(Check(Wmf()), "");
    // A bottom-up 24-bit BMP turned top-down is as sound.
    Bytes topDown = ReadFixture("rgb-24.bmp");
    // Offset 22 is the signed height, and a negative one means that the rows run from the top. The
    // cast stores -6 as 0xFFFFFFFA.
    Le32(topDown, 22, static_cast<uint32_t>(-6));
    EXPECT_EQ(Check(topDown), "");
    // A GIF without its trailer, as some writers make them, ends after its last image.
    Bytes noTrailer = ReadFixture("animated.gif");
    // The trailer is a single byte, so one pop removes it whole.
    noTrailer.pop_back();
    EXPECT_EQ(Check(noTrailer), "");
    // Files of kinds the check does not know are left to GDI+.
    EXPECT_EQ(Check({'T', 'R', 'U', 'E', 'V', 'I', 'S', 'I', 'O', 'N'}), "");
    // An empty answer means only that the check has no objection, not that the bytes are a
    // picture: an empty file gets it too.
    EXPECT_EQ(Check({}), "");
}

TEST(PictureFileCheck, EveryDamagedPictureIsRefusedWithItsReason) {
    // Each case spoils a sound picture in one respect and names the objection it must raise. BMP
    // patches use fixed offsets: pixel start 10, header size 14, width 18, height 22, planes 26,
    // bit count 28, compression 30, image size 34, colours 46, important colours 50. In a PNG the
    // header chunk's type is at 12, width at 16, height at 20, depth at 24, colour type at 25,
    // interlace at 28, and the next chunk begins at 33.
    const struct Damage {
        const char* what;
        const char* fixture;  // null: the made metafile
        // Works on the test's own copy and may shorten it as well as overwrite bytes.
        std::function<void(Bytes&)> patch;
        // A fragment of the expected message, so the wording around it may change without breaking
        // the case.
        const char* reason;
    } damages[] = {
        // GDI+ read outside its buffers on this one.
        {"BMP a billion pixels wide", "rgba-v5.bmp", [](Bytes& b) { Le32(b, 18, 1u << 30), Le32(b, 50, ~0u); },
         "too large"},
        {"BMP 40000 x 40000", "rgb-24.bmp", [](Bytes& b) { Le32(b, 18, 40000), Le32(b, 22, 40000); }, "too large"},
        {"BMP of height 0", "rgb-24.bmp", [](Bytes& b) { Le32(b, 22, 0); }, "no pixels"},
        {"BMP of negative width", "rgb-24.bmp", [](Bytes& b) { Le32(b, 18, static_cast<uint32_t>(-8)); }, "no pixels"},
        {"OS/2 BMP of width 0", "core-24.bmp", [](Bytes& b) { Le16(b, 18, 0); }, "no pixels"},
        {"BMP header size 41", "rgb-24.bmp", [](Bytes& b) { Le32(b, 14, 41); }, "unknown size"},
        {"BMP of two planes", "rgb-24.bmp", [](Bytes& b) { Le16(b, 26, 2); }, "plane"},
        {"BMP of 7 bits", "rgb-24.bmp", [](Bytes& b) { Le16(b, 28, 7); }, "bit count"},
        {"24-bit BMP in RLE8", "rgb-24.bmp", [](Bytes& b) { Le32(b, 30, 1); }, "run-length"},
        {"top-down RLE8 BMP", "rle-8.bmp", [](Bytes& b) { Le32(b, 22, static_cast<uint32_t>(-6)); }, "run-length"},
        {"24-bit BMP with bit fields", "rgb-24.bmp", [](Bytes& b) { Le32(b, 30, 3); }, "bit fields"},
        {"BMP in JPEG", "rgb-24.bmp", [](Bytes& b) { Le32(b, 30, 4); }, "unknown compression"},
        {"4-bit BMP of 300 colours", "palette-4.bmp", [](Bytes& b) { Le32(b, 46, 300); }, "colour count"},
        {"BMP of all important colours", "rgb-24.bmp", [](Bytes& b) { Le32(b, 50, ~0u); }, "important colour"},
        {"BMP of 20 important colours in 16", "palette-4.bmp", [](Bytes& b) { Le32(b, 50, 20); }, "important colour"},
        {"BMP pixels in its header", "rgb-24.bmp", [](Bytes& b) { Le32(b, 10, 20); }, "overlap"},
        {"BMP palette past the end", "palette-4.bmp", [](Bytes& b) { b.resize(60); }, "palette runs past"},
        {"BMP pixels past the end", "rgb-24.bmp", [](Bytes& b) { Le32(b, 10, 0x7FFFFFFF); }, "past the end"},
        {"cut BMP", "rgb-24.bmp", [](Bytes& b) { b.resize(b.size() - 10); }, "run past the end"},
        {"cut RLE BMP", "rle-8.bmp", [](Bytes& b) { Le32(b, 34, static_cast<uint32_t>(b.size())); },
         "run past the end"},
        {"BMP headers cut", "rgb-24.bmp", [](Bytes& b) { b.resize(30); }, "cut short"},
        {"PNG a billion pixels wide", "rgb.png", [](Bytes& b) { Be32(b, 16, 1u << 30); }, "too large"},
        {"PNG of height 0", "rgb.png", [](Bytes& b) { Be32(b, 20, 0); }, "no pixels"},
        {"PNG of 3-bit colour", "rgb.png", [](Bytes& b) { b.at(24) = 3; }, "bit depth"},
        {"PNG of colour type 5", "rgb.png", [](Bytes& b) { b.at(25) = 5; }, "colour type"},
        {"PNG interlace 2", "rgb.png", [](Bytes& b) { b.at(28) = 2; }, "unknown coding"},
        {"PNG header not first", "rgb.png", [](Bytes& b) { b.at(12) = 'X'; }, "header chunk"},
        {"PNG chunk past the end", "rgb.png", [](Bytes& b) { Be32(b, 33, 0x10000); }, "runs past"},
        {"PNG chunk of impossible length", "rgb.png", [](Bytes& b) { Be32(b, 33, 0x80000000u); }, "impossible length"},
        {"cut PNG", "rgb.png", [](Bytes& b) { b.resize(b.size() - 12); }, "ends before"},
        {"GIF screen of width 0", "plain.gif", [](Bytes& b) { Le16(b, 6, 0); }, "no pixels"},
        {"GIF image wider than its screen", "plain.gif", [](Bytes& b) { Le16(b, GifImage(b) + 5, 9); },
         "outside its screen"},
        {"GIF image right of its screen", "animated.gif", [](Bytes& b) { Le16(b, GifImage(b) + 1, 60000); },
         "outside its screen"},
        {"GIF image code size 0", "plain.gif", [](Bytes& b) { b.at(GifImage(b) + 10) = 0; }, "code size"},
        {"GIF unknown block", "plain.gif", [](Bytes& b) { b.at(GifImage(b)) = 0x50; }, "unknown block"},
        {"cut GIF", "plain.gif", [](Bytes& b) { b.resize(b.size() - 4); }, "past the end"},
        {"GIF without an image", "plain.gif", [](Bytes& b) { b.resize(GifImage(b)); }, "ends before its first image"},
        {"JPEG a billion pixels wide", "baseline.jpg",
         [](Bytes& b) { Be16(b, JpegFrame(b) + 5, 65535), Be16(b, JpegFrame(b) + 3, 65535); }, "too large"},
        {"JPEG of height 0", "baseline.jpg", [](Bytes& b) { Be16(b, JpegFrame(b) + 3, 0); }, "no pixels"},
        {"JPEG of precision 9", "progressive.jpg", [](Bytes& b) { b.at(JpegFrame(b) + 2) = 9; }, "precision"},
        {"JPEG of 5 components", "baseline.jpg", [](Bytes& b) { b.at(JpegFrame(b) + 7) = 5; }, "components"},
        {"JPEG sampling 0", "grey.jpg", [](Bytes& b) { b.at(JpegFrame(b) + 9) = 0x01; }, "sampling"},
        {"JPEG segment past the end", "baseline.jpg", [](Bytes& b) { Be16(b, 4, 0xFFF0); }, "runs past"},
        {"JPEG segment of length 1", "baseline.jpg", [](Bytes& b) { Be16(b, 4, 1); }, "impossible length"},
        {"JPEG out of step", "baseline.jpg", [](Bytes& b) { b.at(JpegFrame(b) - 2) = 0x12; }, "out of step"},
        {"JPEG data before its frame", "baseline.jpg", [](Bytes& b) { b.at(JpegFrame(b) - 1) = 0xDA; },
         "no frame header"},
        {"JPEG cut before its frame", "baseline.jpg", [](Bytes& b) { b.resize(JpegFrame(b) + 4); }, "cut short"},
        {"TIFF directory past the end", "intel.tif", [](Bytes& b) { Le32(b, 4, 0x100000); }, "outside the file"},
        {"TIFF a billion pixels wide", "intel.tif",
         [](Bytes& b) { Le16(b, TiffEntry(b, 256) + 2, 4), Le32(b, TiffEntry(b, 256) + 8, 1u << 30); }, "too large"},
        {"TIFF of height 0", "motorola.tif",
         [](Bytes& b) { Be16(b, TiffEntry(b, 257) + 8, 0), Be16(b, TiffEntry(b, 257) + 10, 0); }, "no pixels"},
        {"TIFF without width", "grey.tif", [](Bytes& b) { Le16(b, TiffEntry(b, 256), 999); }, "no picture size"},
        {"TIFF of 200 samples", "intel.tif", [](Bytes& b) { Le16(b, TiffEntry(b, 277) + 8, 200); }, "sample layout"},
        {"TIFF value past the end", "intel.tif", [](Bytes& b) { Le32(b, TiffEntry(b, 258) + 4, 0x10000000); },
         "outside the file"},
        {"cut TIFF directory", "motorola.tif", [](Bytes& b) { b.resize(TiffEntry(b, 256) + 6); }, "runs past"},
        {"WMF of no units", nullptr, [](Bytes& b) { Le16(b, 14, 0); }, "no size"},
        {"WMF of no width", nullptr, [](Bytes& b) { Le16(b, 10, 0); }, "no size"},
        {"WMF of another header", nullptr, [](Bytes& b) { Le16(b, 24, 10); }, "not a metafile header"},
        {"WMF record past the end", nullptr, [](Bytes& b) { Le32(b, 40, 0x40000000); }, "runs past"},
        {"WMF record of size 2", nullptr, [](Bytes& b) { Le32(b, 40, 2); }, "impossible size"},
        {"WMF without end record", nullptr, [](Bytes& b) { b.resize(b.size() - 6); }, "ends before"},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        Bytes b = d.fixture ? ReadFixture(d.fixture) : Wmf();
        // Stops at a missing fixture, which would otherwise show up as a confusing failure of the
        // patch.
        ASSERT_FALSE(b.empty());
        d.patch(b);
        const std::string why = Check(b);
        // A damaged picture that passes gives an empty answer, in which no reason can be found, so
        // this catches both acceptance and refusal on other grounds.
        EXPECT_NE(why.find(d.reason), std::string::npos) << "refused for: '" << why << "'";
    }
}

TEST(PictureFileCheck, EveryCutOfASoundPictureIsRefusedOrReadInsideIt) {
    // Any prefix of a file: the check never reads past it (the sanitizers watch) and
    // refuses every BMP, PNG and one-image GIF cut short of its last byte (a GIF's of its
    // trailer), once its signature is whole. A GIF cut between two images shows the first.
    for (const char* name : kSound) {
        const Bytes whole = ReadFixture(name);
        for (size_t n = 0; n < whole.size(); ++n) {
            // The cut is a vector of its own with n bytes, not a view into the whole file. A read
            // past its end therefore leaves the allocation, where a sanitizer can see it.
            const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
            const std::string why = Check(cut);
            const std::string kind = std::string(name).substr(std::string(name).rfind('.'));
            // A PNG signature is 8 bytes, and a shorter piece may pass as an unknown kind. For
            // plain.gif the cut that loses only the trailer is left out, since such a file is
            // sound: of 100 bytes, cuts of 8 to 98 must be refused. JPEG, TIFF and animated GIF
            // cuts are only read, with either answer allowed.
            if (n >= 8 &&
                (kind == ".bmp" || kind == ".png" || (std::string(name) == "plain.gif" && n + 1 < whole.size()))) {
                EXPECT_NE(why, "") << name << " cut to " << n;
            }
        }
    }
}

}  // namespace
}  // namespace overlay
