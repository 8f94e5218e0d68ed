// Random windows of every kind (tiny, huge, negative, far off, not finite), sizes, angles,
// fields and qualities. Under the sanitizers any read or write outside a picture fails the
// run; the two-thread split must give the one-thread frame, and the filtered box renderer
// must give exactly what its rules read literally give wherever they stay in the picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>

#include "CDib.h"
#include "RenderFixtures.h"

namespace {

class Draw {
public:
    explicit Draw(uint32_t seed) : random_(seed) {}
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
    float Real(double lo, double hi) {
        return static_cast<float>(std::uniform_real_distribution<double>(lo, hi)(random_));
    }
    bool Chance(int percent) { return Int(1, 100) <= percent; }
    // A size in 1..limit, small ones most often.
    int Side(int limit) {
        switch (Int(0, 9)) {
            case 0: return 1;
            case 1: return Int(2, 3);
            case 2: return Int(1, limit);
            default: return Int(1, std::min(limit, 40));
        }
    }
    // A window length for a picture side: ordinary, tiny, huge, zero, negative or not finite.
    float Length(int side) {
        switch (Int(0, 11)) {
            case 0: return Real(1e-6, 1e-2);
            case 1: return Real(1e3, 1e7) * side;
            case 2: return 0;
            case 3: return -Real(0.01, 3.0 * side);
            case 4: return Chance(50) ? std::numeric_limits<float>::infinity() : std::nanf("");
            default: return Real(0.01, 3.0 * side);
        }
    }
    // A window position for a picture side: near it, far off, or not finite.
    float Position(int side) {
        switch (Int(0, 11)) {
            case 0: return Real(-1e9, 1e9);
            case 1: return Chance(50) ? -std::numeric_limits<float>::infinity() : std::nanf("");
            case 2: return static_cast<float>(Int(-2, side + 2));
            default: return Real(-1.5 * side, 2.0 * side);
        }
    }
    float Angle() { return Chance(40) ? 0.0f : Real(-400, 400); }

private:
    std::mt19937 random_;
};

bool Finite(const Window& win) {
    return std::isfinite(win.x0) && std::isfinite(win.y0) && std::isfinite(win.w) && std::isfinite(win.h);
}

TEST(RenderBounds, RandomWindowsStayInThePictureAndThreadsAgree) {
    Draw draw(20240607);
    const int qualities[] = {0, 49, 50, 51, 100};
    const int codes[] = {0, 1, 10, 11};
    int comparedWithRules = 0;
    for (int round = 0; round < 1500; ++round) {
        const int sw = draw.Side(draw.Chance(10) ? 600 : 80), sh = draw.Side(80);
        const int bits = draw.Chance(50) ? 24 : 32;
        // Now and then a very wide or very tall target.
        const int tw = draw.Chance(5) ? draw.Int(300, 2000) : draw.Side(48);
        const int th = draw.Chance(5) ? draw.Int(100, 600) : draw.Side(48);
        Window win{draw.Position(sw), draw.Position(sh), draw.Length(sw), draw.Length(sh)};
        const bool general = draw.Chance(40);
        if (general) {
            win.rotZ = draw.Angle();
            win.rotX = draw.Chance(50) ? 0 : draw.Real(-120, 120);
            win.rotY = draw.Chance(50) ? 0 : draw.Real(-120, 120);
        }
        const int quality = qualities[draw.Int(0, 4)];
        const int code = codes[draw.Int(0, 3)];
        // In a field render the offset must match the parity of the split row.
        const bool offset = code >= 10 ? (th / 2) % 2 == 1 : draw.Chance(50);

        std::ostringstream what;
        what << "round " << round << ": picture " << sw << "x" << sh << "x" << bits << " target " << tw << "x" << th
             << " window " << win.x0 << "," << win.y0 << " " << win.w << "x" << win.h << " rot " << win.rotZ << ","
             << win.rotX << "," << win.rotY << (general ? " general" : "") << " q" << quality << " code " << code
             << " offset " << offset;
        SCOPED_TRACE(what.str());

        CDib source(sw, sh, bits);
        FillRandom(source, static_cast<uint32_t>(round));
        source.useGeneralTransform = general;
        CDib one(tw, th, 32), two(tw, th, 32);
        std::memset(one.RowPtr(0), 0x3C, one.PixelBytes());
        std::memset(two.RowPtr(0), 0x3C, two.PixelBytes());
        RenderWithThreads(source, one, win, quality, code, false, offset);
        RenderWithThreads(source, two, win, quality, code, true, offset);
        ASSERT_EQ(AllBytes(one), AllBytes(two));

        if (!general && quality > 50 && Finite(win) && win.w > 0 && win.h > 0 && win.w < 1e5f &&
            std::fabs(win.x0) < 1e5f && std::fabs(win.y0) < 1e5f) {
            CDib rules(tw, th, 32);
            std::memset(rules.RowPtr(0), 0x3C, rules.PixelBytes());
            ReferenceBoxFilter(source, rules, win, code);
            ASSERT_EQ(AllBytes(one), AllBytes(rules));
            ++comparedWithRules;
        }
    }
    EXPECT_GT(comparedWithRules, 100);
}

}  // namespace
