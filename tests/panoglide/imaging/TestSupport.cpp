/*
 * Gives the imaging tests their surroundings: message boxes collected in a list, temporary
 * folders, and pictures read from bytes in memory. Pixel access counts y from the top line and
 * converts it to the picture's bottom-up rows, and MatchesPattern builds on that to check a whole
 * picture. The message list is shared by the whole program, so only one MessageCapture should be
 * alive at a time.
 */
#include "TestSupport.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "CrossPlatformMessages.h"
#include "MemoryStream.h"
#include "StreamBytes.h"

namespace {
// Texts() hands out a reference to this list, and the next MessageCapture empties it.
std::vector<std::string> g_texts;
void Capture(const std::string& text) { g_texts.push_back(text); }
}  // namespace

MessageCapture::MessageCapture() {
    g_texts.clear();
    SetMessageBoxFunction(Capture);
}
// Clears the hook instead of restoring an earlier one, so ending an inner capture also ends the
// outer.
MessageCapture::~MessageCapture() { SetMessageBoxFunction(nullptr); }
const std::vector<std::string>& MessageCapture::Texts() const { return g_texts; }

ScratchFolder::ScratchFolder() {
    // The counter keeps folders apart when two are made within one clock tick.
    static std::atomic<int> counter{0};
    auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    path_ = std::filesystem::temp_directory_path() /
            ("panoglide-imaging-" + std::to_string(now) + "-" + std::to_string(counter++));
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
    // Unlike the removals, this overload throws, so a test stops at once if it has no folder.
    std::filesystem::create_directories(path_);
}
ScratchFolder::~ScratchFolder() {
    // Errors are swallowed because an exception leaving a destructor would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}
std::string ScratchFolder::File(const std::string& name) const { return (path_ / name).string(); }
void ScratchFolder::Write(const std::string& name, const Bytes& bytes) const {
    std::ofstream out(File(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
Bytes ScratchFolder::ReadBack(const std::string& name) const {
    // A file that cannot be opened comes back as empty bytes.
    std::ifstream in(File(name), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Colour PixelAt(const CDib& picture, int x, int yFromTop) {
    // In a picture 6 high, y 0 is row 5.
    const uint8_t* row = picture.RowPtr(picture.Height() - 1 - yFromTop);
    int bpp = picture.BitCount() / 8;
    const uint8_t* p = row + x * bpp;
    if (bpp == 1) {
        return Colour{p[0], p[0], p[0], 0};
    }
    return Colour{p[2], p[1], p[0], static_cast<uint8_t>(bpp == 4 ? p[3] : 0)};
}

void SetPixel(CDib& picture, int x, int yFromTop, Colour c) {
    uint8_t* row = picture.RowPtr(picture.Height() - 1 - yFromTop);
    int bpp = picture.BitCount() / 8;
    uint8_t* p = row + x * bpp;
    if (bpp == 1) {
        p[0] = c.red;
        return;
    }
    if (bpp == 2) {
        // Each channel loses its low three bits. Red 255, green 128, blue 0 pack to 0x7E00, stored
        // low byte first as 00 7E.
        unsigned v = (c.blue >> 3) | ((c.green >> 3) << 5) | ((c.red >> 3) << 10);
        p[0] = static_cast<uint8_t>(v);
        p[1] = static_cast<uint8_t>(v >> 8);
        return;
    }
    p[0] = c.blue;
    p[1] = c.green;
    p[2] = c.red;
    if (bpp == 4) {
        p[3] = c.alpha;
    }
}

int ReadBytes(CDib& picture, const Bytes& bytes, const char* path) {
    MemoryStream stream(bytes, path);
    return picture.ReadFrom(stream);
}

int ReadBytesWith(PictureReader reader, CDib& picture, const Bytes& bytes) {
    MemoryStream stream(bytes);
    StreamBytes streamBytes(stream);
    ByteCursor file(streamBytes);
    uint8_t start[14];
    file.Read(start, sizeof start);  // as ReadFrom looks at the start first
    return reader(picture, file);
}

std::string FixturePath(const std::string& name) {
    // Without the variable the path is relative, so tests must run from the source root.
    const char* source = std::getenv("NODERA_SOURCE_DIR");
    std::filesystem::path base = source ? source : ".";
    return (base / "tests" / "panoglide" / "fixtures" / name).string();
}

::testing::AssertionResult MatchesPattern(const CDib& picture, bool withAlpha) {
    if (picture.IsEmpty() || picture.BitCount() < 24) {
        return ::testing::AssertionFailure() << "not a true-colour picture";
    }
    // Stops at the first wrong pixel. PixelAt reports alpha 0 for 24 bit pictures, so ask for
    // alpha only at 32 bits.
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            Colour got = PixelAt(picture, x, y), want = PatternColour(x, y);
            if (got.red != want.red || got.green != want.green || got.blue != want.blue ||
                (withAlpha && got.alpha != want.alpha)) {
                // The int casts make the channels print as numbers, not characters.
                return ::testing::AssertionFailure()
                       << "pixel " << x << "," << y << " (from top) is " << int(got.red) << "/" << int(got.green) << "/"
                       << int(got.blue) << "/" << int(got.alpha) << ", want " << int(want.red) << "/" << int(want.green)
                       << "/" << int(want.blue) << "/" << int(want.alpha);
            }
        }
    }
    return ::testing::AssertionSuccess();
}
