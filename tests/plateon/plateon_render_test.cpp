// Plateon's render: the picture at its placement with its opacity over each frame.
#include <gtest/gtest.h>

#include <windows.h>

#include <climits>
#include <utility>
#include <cstdio>
#include <cstring>

#include "Commands.h"
#include "GdiPlusObjects.h"
#include "ImageFile.h"
#include "PixelRules.h"
#include "PlateonHarness.h"

using namespace fexhost;
using namespace plateon_test;
using overlay::Placement;
using overlay::PlateonRecord;

namespace {

// The composition written out the plain way: decode, scale to the placement, draw into a
// transparent layer of the frame's size, then blend every pixel of the frame through the
// image's own addressing. The module must give the same bytes. With a `scaledFor` size the
// picture is scaled for a frame of that size, as when it was kept over a change of size.
Ref<HostImage> ReferenceRender(HostImage& input, const PlateonRecord& record, std::pair<int, int> scaledFor = {0, 0}) {
    auto out = MakeHost<HostImage>(input.Shape());
    input.CopyTo(out.get(), 2);
    const std::u16string path = overlay::PathText(record.path);
    const overlay::FrameRect at = overlay::MapPlacement(record.placement, out->GetWidth(), out->GetHeight(), 1.0f);
    const overlay::FrameRect cached =
        scaledFor.first ? overlay::MapPlacement(record.placement, scaledFor.first, scaledFor.second, 1.0f) : at;
    overlay::BitmapPtr decoded = overlay::FromFile(reinterpret_cast<const wchar_t*>(path.c_str()));
    overlay::BitmapPtr cache = overlay::ScaledCopy(decoded.get(), cached.width, cached.height);
    overlay::BitmapPtr layer = overlay::NewLayer(out->GetWidth(), out->GetHeight());
    {
        overlay::Graphics g(*layer);
        g.DrawImage(*cache, at.x, at.y, at.width, at.height);
    }
    const overlay::LayerPixels all = overlay::ReadPixels(*layer, {0, 0, out->GetWidth(), out->GetHeight()});
    for (int x = 0; x < out->GetWidth(); ++x)
        for (int y = 0; y < out->GetHeight(); ++y) {
            const uint32_t p = all.At(x, y);
            const int a = overlay::OpacityAlpha(static_cast<int>(p >> 24), record.opacity);
            uint8_t* d = PixelAddress(out.get(), x, y);
            d[0] = overlay::BlendChannel(a, d[0], static_cast<uint8_t>(p));
            d[1] = overlay::BlendChannel(a, d[1], static_cast<uint8_t>(p >> 8));
            d[2] = overlay::BlendChannel(a, d[2], static_cast<uint8_t>(p >> 16));
        }
    return out;
}

class PlateonRender : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(gdiplus_.Start()); }
    overlay::GdiPlusSession gdiplus_;
};

bool SameBytes(HostImage& a, HostImage& b) {
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x) {
            const int n = a.GetBitsPerPixel() / 8;
            if (std::memcmp(a.At(x, y), b.At(x, y), n) != 0) return false;
        }
    return true;
}

}  // namespace

TEST_F(PlateonRender, GivesTheBytesOfThePlainComposition) {
    struct Case {
        const char* picture;
        Placement placement;
        int opacity;
        ImageShape shape;
    } cases[] = {
        {"opaque.png", {10, 20, 110, 70}, 100, {720, 480, 24, true}},
        {"half.png", {0, 0, 360, 240}, 100, {320, 240, 32, false}},
        {"quadrants.png", {-30, -20, 100, 90}, 50, {200, 150, 24, true, 200 * 3 + 12}},
        {"quadrants.png", {300, 200, 400, 300}, 73, {160, 120, 32, true}},
        {"quadrants.png", {33, 17, 301, 219}, 1, {333, 222, 24, false}},
        // Far past the top left, and far past the bottom right, of a small frame.
        {"quadrants.png", {-300, -200, 400, 300}, 100, {160, 120, 24, true}},
        {"half.png", {200, 150, 2000, 1500}, 80, {90, 60, 32, false}},
        {"opaque.png", {-900, 100, 300, 1000}, 100, {120, 80, 24, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        Plateon p;
        const PlateonRecord record = Record(Fixture(c.picture), c.placement, c.opacity);
        p.Store(record);
        auto input = PatternImage(c.shape);
        auto got = p.Render(*input);
        auto expected = ReferenceRender(*input, record);
        EXPECT_TRUE(SameBytes(*got, *expected));
        // And again from the kept picture.
        auto again = p.Render(*input);
        EXPECT_TRUE(SameBytes(*again, *expected));
    }
}

TEST_F(PlateonRender, AWholeScaledPictureIsStretchedToANewFrameSizeAndAPartialOneScaledAgain) {
    // The same record over frames of two sizes. A picture scaled whole is kept and drawn
    // stretched to the new placement; one scaled only in part (its placement ran past the
    // frame) cannot be, and is scaled afresh for the new frame.
    const PlateonRecord whole = Record(Fixture("quadrants.png"), {30, 20, 300, 200}, 100);
    const PlateonRecord partial = Record(Fixture("quadrants.png"), {-30, -20, 500, 400}, 100);
    auto small = PatternImage({90, 60, 24, true});
    auto large = PatternImage({200, 150, 24, true});
    Plateon a;
    a.Store(whole);
    EXPECT_TRUE(SameBytes(*a.Render(*small), *ReferenceRender(*small, whole)));
    EXPECT_TRUE(SameBytes(*a.Render(*large), *ReferenceRender(*large, whole, {90, 60})));
    Plateon b;
    b.Store(partial);
    EXPECT_TRUE(SameBytes(*b.Render(*small), *ReferenceRender(*small, partial)));
    EXPECT_TRUE(SameBytes(*b.Render(*large), *ReferenceRender(*large, partial)));
    EXPECT_TRUE(SameBytes(*b.Render(*small), *ReferenceRender(*small, partial)));
}

TEST_F(PlateonRender, OpaquePictureAtFullOpacityReplacesThePlacementOnly) {
    Plateon p;
    p.Store(Record(Fixture("opaque.png"), {10, 20, 110, 70}, 100));
    auto input = PatternImage({720, 480, 24, true});
    auto out = p.Render(*input);
    // (10, 20, 110, 70) on a 720 x 480 frame covers x 20..219 and y 40..139.
    EXPECT_EQ(CountDifferences(*out, *input, 20, 40, 220, 140, false), 0);
    // Stretching 40 x 30 pixels to 200 x 100 fades the last few pixels of an edge into the
    // transparent outside, as GDI+'s default interpolation does; inside, the colour is exact.
    for (int y = 45; y < 135; ++y)
        for (int x = 25; x < 215; ++x) ASSERT_EQ(PixelOf(*out, x, y), (Rgb{10, 40, 250})) << x << "," << y;
}

TEST_F(PlateonRender, OpacityWeakensThePicturesOwnAlpha) {
    struct Case {
        const char* picture;
        int opacity;
        int alpha;
        uint8_t r, g, b;
    } cases[] = {
        {"opaque.png", 50, 127, 250, 40, 10},  // 255 * 50 / 100 in integers
        {"half.png", 100, 128, 200, 100, 50},
        {"half.png", 50, 64, 200, 100, 50},
    };
    for (const Case& c : cases) {
        Plateon p;
        p.Store(Record(Fixture(c.picture), {0, 0, 360, 240}, c.opacity));
        auto input = PatternImage({90, 60, 24, true});
        auto out = p.Render(*input);
        for (auto [x, y] : {std::pair{30, 20}, std::pair{45, 30}, std::pair{60, 40}}) {
            const Rgb d = PixelOf(*input, x, y);
            const Rgb expected{overlay::BlendChannel(c.alpha, d.b, c.b), overlay::BlendChannel(c.alpha, d.g, c.g),
                               overlay::BlendChannel(c.alpha, d.r, c.r)};
            EXPECT_EQ(PixelOf(*out, x, y), expected) << c.picture << " " << c.opacity << " at " << x << "," << y;
        }
    }
}

TEST_F(PlateonRender, PictureLandsUprightInEveryFrameLayout) {
    const ImageShape shapes[] = {{64, 48, 24, true},
                                 {64, 48, 24, false},
                                 {64, 48, 32, true},
                                 {64, 48, 32, false},
                                 {64, 48, 24, true, 64 * 3 + 8}};
    for (const ImageShape& shape : shapes) {
        Plateon p;
        p.Store(Record(Fixture("quadrants.png"), {0, 0, 360, 240}, 100));
        auto input = PatternImage(shape);
        auto out = p.Render(*input);
        EXPECT_EQ(PixelOf(*out, 10, 10), (Rgb{0, 0, 255}));      // red at the top left
        EXPECT_EQ(PixelOf(*out, 53, 10), (Rgb{0, 255, 0}));      // green at the top right
        EXPECT_EQ(PixelOf(*out, 10, 37), (Rgb{255, 0, 0}));      // blue at the bottom left
        EXPECT_EQ(PixelOf(*out, 53, 37), (Rgb{255, 255, 255}));  // white at the bottom right
        if (shape.bits == 32) {
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 64; ++x) ASSERT_EQ(out->At(x, y)[3], 0x33);
        }
    }
}

TEST_F(PlateonRender, NeverWritesOutsideTheFramesRows) {
    // Rows padded by 9 bytes; the padding of the target stays as it was made.
    const ImageShape shape{50, 40, 24, true, 50 * 3 + 9};
    for (Placement placement :
         {Placement{-100, -100, 500, 400}, Placement{-50, 100, 20, 300}, Placement{350, 230, 900, 900}}) {
        Plateon p;
        p.Store(Record(Fixture("opaque.png"), placement, 100));
        auto input = PatternImage(shape);
        auto out = p.Render(*input);
        const uint8_t* base = out->GetPixels();
        for (int row = 0; row < shape.height; ++row)
            for (int i = 150; i < 159; ++i) ASSERT_EQ(base[row * 159 + i], 0) << "row " << row;
    }
}

TEST_F(PlateonRender, WithoutAPictureToShowTheFrameIsTheInput) {
    const struct Case {
        const char* what;
        std::wstring path;
        Placement placement;
        int opacity;
    } cases[] = {
        {"empty path", L"", {0, 0, 360, 240}, 100},
        {"undecodable", Fixture("not-a-picture.png"), {0, 0, 360, 240}, 100},
        {"missing file", Fixture("no-such-picture.png"), {0, 0, 360, 240}, 100},
        {"zero width", Fixture("opaque.png"), {50, 10, 50, 200}, 100},
        {"zero height", Fixture("opaque.png"), {10, 80, 200, 80}, 100},
        {"opacity 0", Fixture("opaque.png"), {0, 0, 360, 240}, 0},
    };
    for (const Case& c : cases) {
        Plateon p;
        p.Store(Record(c.path, c.placement, c.opacity));
        auto input = PatternImage({72, 48, 24, true});
        auto out = p.Render(*input);
        EXPECT_EQ(CountDifferences(*out, *input, 0, 0, 0, 0, false), 0) << c.what;
    }
}

TEST_F(PlateonRender, StoredOpacityOutOfRangeIsHeldToItsRange) {
    Plateon p;
    p.Store(Record(Fixture("half.png"), {0, 0, 360, 240}, 5000));
    auto input = PatternImage({36, 24, 24, true});
    auto out = p.Render(*input);
    const Rgb d = PixelOf(*input, 18, 12);
    EXPECT_EQ(PixelOf(*out, 18, 12).r, overlay::BlendChannel(128, d.r, 200));
}

TEST_F(PlateonRender, KeepsTheScaledPictureUntilPathOrPlacementChange) {
    const std::wstring picture = ScratchCopy("opaque.png", "changing.png");
    Plateon p;
    auto input = PatternImage({72, 48, 24, true});
    p.Store(Record(picture, {0, 0, 360, 240}, 100));
    EXPECT_EQ(PixelOf(*p.Render(*input), 36, 24), (Rgb{10, 40, 250}));

    // The file changes on disk: a new opacity alone keeps the picture already scaled.
    ASSERT_TRUE(CopyFileW(Fixture("quadrants.png").c_str(), picture.c_str(), FALSE));
    p.Store(Record(picture, {0, 0, 360, 240}, 99));
    const Rgb d = PixelOf(*input, 36, 24);
    const int a = 255 * 99 / 100;
    EXPECT_EQ(PixelOf(*p.Render(*input), 36, 24),
              (Rgb{overlay::BlendChannel(a, d.b, 10), overlay::BlendChannel(a, d.g, 40),
                   overlay::BlendChannel(a, d.r, 250)}));

    // A new placement decodes the file again.
    p.Store(Record(picture, {0, 0, 180, 120}, 100));
    EXPECT_EQ(PixelOf(*p.Render(*input), 5, 5), (Rgb{0, 0, 255}));
}

TEST_F(PlateonRender, ShortOrEmptyStoredValuesOverwriteOnlyTheirLength) {
    Plateon p;
    auto input = PatternImage({72, 48, 24, true});
    p.Store(Record(Fixture("opaque.png"), {0, 0, 180, 120}, 100));
    p.Render(*input);

    // No stored bytes: the object's record stays and the picture is still drawn.
    p.effect->SetRecord({});
    EXPECT_EQ(PixelOf(*p.Render(*input), 5, 5), (Rgb{10, 40, 250}));

    // Only the path: placement and opacity stay as they were.
    const PlateonRecord other = Record(Fixture("quadrants.png"), {0, 0, 360, 240}, 100);
    std::vector<uint8_t> pathOnly(512);
    std::memcpy(pathOnly.data(), other.path, 512);
    p.effect->SetRecord(pathOnly);
    auto out = p.Render(*input);
    EXPECT_EQ(PixelOf(*out, 5, 5), (Rgb{0, 0, 255}));
    EXPECT_EQ(PixelOf(*out, 60, 40), PixelOf(*input, 60, 40));  // still the upper-left quarter only
}

namespace {

const Rgb kOpaqueColour{10, 40, 250};

// Every pixel inside [x0, x1) x [y0, y1) has `colour`; outside it the input is unchanged.
void ExpectColourOnlyIn(HostImage& out, HostImage& input, int x0, int y0, int x1, int y1, Rgb colour) {
    EXPECT_EQ(CountDifferences(out, input, x0, y0, x1, y1, false), 0);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) ASSERT_EQ(PixelOf(out, x, y), colour) << x << "," << y;
}

}  // namespace

TEST_F(PlateonRender, AnyStoredPlacementShowsOnlyItsPartInTheFrameOrNothing) {
    // A record can hold any numbers: these reach up to billions of pixels past the frame.
    // The flat picture fills exactly what is visible of its placement, on a frame of one
    // and of two frame pixels to a preview pixel.
    const struct Case {
        Placement placement;
        int x0, y0, x1, y1;  // the visible part in preview pixels, empty for none
    } cases[] = {
        {{10, 20, 110, 2147483632}, 10, 20, 110, 240},
        {{10, 20, 110, 1073742064}, 10, 20, 110, 240},
        {{INT_MIN, 20, 110, 70}, 0, 20, 110, 70},
        {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 0, 0, 360, 240},
        {{-1073741824, -1073741824, 1073741824, 1073741824}, 0, 0, 360, 240},
        {{350, 230, INT_MAX, INT_MAX}, 350, 230, 360, 240},
        {{110, 70, 10, 20}, 0, 0, 0, 0},                     // reversed
        {{INT_MAX, INT_MAX, INT_MIN, INT_MIN}, 0, 0, 0, 0},  // reversed, as far as it goes
        {{INT_MIN, INT_MIN, INT_MIN, INT_MIN}, 0, 0, 0, 0},
        {{2000000000, 0, INT_MAX, 240}, 0, 0, 0, 0},     // all right of the frame
        {{INT_MIN, 0, -2000000000, 240}, 0, 0, 0, 0},    // all left of it
        {{0, 1073742064, 360, 2147483632}, 0, 0, 0, 0},  // all below it
    };
    for (int k : {1, 2}) {
        auto input = PatternImage({360 * k, 240 * k, 24, true});
        for (const Case& c : cases) {
            const Placement& pl = c.placement;
            SCOPED_TRACE(std::to_string(k) + ": " + std::to_string(pl.left) + "," + std::to_string(pl.top) + "," +
                         std::to_string(pl.right) + "," + std::to_string(pl.bottom));
            Plateon p;
            p.Store(Record(Fixture("opaque.png"), pl, 100));
            for (int frame = 0; frame < 3; ++frame) {  // the first scales, the others reuse it
                auto out = p.Render(*input);
                ExpectColourOnlyIn(*out, *input, c.x0 * k, c.y0 * k, c.x1 * k, c.y1 * k, kOpaqueColour);
            }
        }
    }
}

TEST_F(PlateonRender, AVeryTallPlacementShowsThePicturesTopRowAtItsWidth) {
    // The frame sees the first rows of a placement hundreds of millions of pixels tall: the
    // picture's top row, red then green, in every frame row, the columns at scale 1.
    Plateon p;
    p.Store(Record(Fixture("quadrants.png"), {0, 0, 360, 2147483632}, 100));
    auto input = PatternImage({64, 48, 32, false});
    auto out = p.Render(*input);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            ASSERT_EQ(PixelOf(*out, x, y), x < 32 ? (Rgb{0, 0, 255}) : (Rgb{0, 255, 0})) << x << "," << y;
            ASSERT_EQ(out->At(x, y)[3], 0x33);
        }
}

TEST_F(PlateonRender, CommandLineRendersOfAHugePlacementShowItsVisiblePart) {
    // As a user would try it: the record made by fexhost with the stored numbers, three
    // frames rendered to files.
    ScratchCopy("opaque.png", "huge.png");  // makes the scratch folder
    const std::wstring dir = WindowsPath(Widen(SCRATCH));
    const std::wstring record = dir + L"\\huge.rec", pattern = dir + L"\\huge-%04d.bmp";
    ASSERT_EQ(RunFexhost({L"record", WindowsPath(Widen(PLATEON_MODULE)), L"--set", L"path=" + Fixture("opaque.png"),
                          L"--set", L"placement=10,20,110,2147483632", L"--set", L"opacity=100", L"--out", record}),
              0);
    ASSERT_EQ(RunFexhost({L"render", WindowsPath(Widen(PLATEON_MODULE)), L"--record", record, L"--input",
                          L"colour:3050F0", L"--size", L"360x240", L"--frames", L"0-2", L"--out", pattern}),
              0);
    for (int frame = 0; frame < 3; ++frame) {
        wchar_t name[64];
        std::swprintf(name, 64, L"%04d", frame);
        std::wstring file = pattern;
        file.replace(file.find(L"%04d"), 4, name);
        Picture picture;
        std::string error;
        ASSERT_TRUE(ReadPictureFile(file, picture, error)) << error;
        for (auto [x, y, inside] : {std::tuple{10, 20, true},
                                    {109, 239, true},
                                    {60, 150, true},
                                    {9, 150, false},
                                    {110, 150, false},
                                    {50, 19, false}}) {
            const uint8_t* px = picture.At(x, y);
            const Rgb got{px[0], px[1], px[2]};
            EXPECT_EQ(got, inside ? kOpaqueColour : (Rgb{0xF0, 0x50, 0x30})) << frame << ": " << x << "," << y;
        }
    }
}

namespace {

// A 40 x 30 BMP of one opaque colour with a version-5 header (32 bits, bit fields), its
// header's width replaced by `width`.
void WriteV5Bmp(const std::wstring& path, uint32_t width, Rgb colour) {
    const uint32_t w = 40, h = 30, pixelsAt = 14 + 124;
    std::vector<uint8_t> b(pixelsAt + w * h * 4);
    auto le = [&](size_t at, uint32_t v, int n) {
        for (int i = 0; i < n; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    b[0] = 'B', b[1] = 'M';
    le(2, static_cast<uint32_t>(b.size()), 4), le(10, pixelsAt, 4);
    le(14, 124, 4), le(18, width, 4), le(22, h, 4), le(26, 1, 2), le(28, 32, 2), le(30, 3, 4);
    le(34, w * h * 4, 4);
    le(54, 0x00FF0000, 4), le(58, 0x0000FF00, 4), le(62, 0x000000FF, 4), le(66, 0xFF000000, 4);
    le(70, 0x73524742, 4);  // sRGB
    for (uint32_t i = 0; i < w * h; ++i)
        le(pixelsAt + 4 * i, 0xFF000000u | colour.r << 16 | colour.g << 8 | colour.b, 4);
    FILE* f = _wfopen(path.c_str(), L"wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(b.data(), 1, b.size(), f);
    std::fclose(f);
}

}  // namespace

TEST_F(PlateonRender, APictureFileWithImpossibleHeadersIsPassedOverAsAMissingOne) {
    // GDI+ reads outside its buffers decoding a BMP a billion pixels wide: such a file is
    // refused before it sees it, and the frames are the input, while the same file with its
    // true width shows.
    ScratchCopy("opaque.png", "header.png");  // makes the scratch folder
    const std::wstring dir = WindowsPath(Widen(SCRATCH));
    const Rgb colour{0x20, 0xC0, 0x60}, input{0xF0, 0x50, 0x30};
    for (uint32_t width : {40u, 1u << 30}) {
        SCOPED_TRACE(width);
        const std::wstring picture = dir + L"\\header.bmp", record = dir + L"\\header.rec";
        const std::wstring pattern = dir + L"\\header-%04d.bmp", first = dir + L"\\header-0000.bmp";
        WriteV5Bmp(picture, width, colour);
        ASSERT_EQ(RunFexhost({L"record", WindowsPath(Widen(PLATEON_MODULE)), L"--set", L"path=" + picture, L"--set",
                              L"placement=10,20,110,70", L"--set", L"opacity=100", L"--out", record}),
                  0);
        ASSERT_EQ(RunFexhost({L"render", WindowsPath(Widen(PLATEON_MODULE)), L"--record", record, L"--input",
                              L"colour:3050F0", L"--size", L"360x240", L"--frames", L"0-2", L"--out", pattern}),
                  0);
        Picture frame;
        std::string error;
        ASSERT_TRUE(ReadPictureFile(first, frame, error)) << error;
        const uint8_t* px = frame.At(60, 45);
        EXPECT_EQ((Rgb{px[0], px[1], px[2]}), width == 40 ? colour : input);
    }
}
