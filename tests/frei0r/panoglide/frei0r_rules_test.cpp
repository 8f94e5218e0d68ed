// The source's own rules: the frame rate text and the frame at a host time.
#include <gtest/gtest.h>

#include <string>

#include "FrameRate.h"

namespace {

TEST(FrameRateText, WholeDecimalAndFractionRatesAndNothingElse) {
    struct Case {
        const char* text;
        double rate;
    };
    const Case cases[] = {
        {"25", 25.0},     {"30000/1001", 30000.0 / 1001.0},
        {"29.97", 29.97}, {"1000", 1000.0},
        {"", 0},          {"0", 0},
        {"-25", 0},       {"25/0", 0},
        {"fast", 0},      {"25fps", 0},
        {"1001", 0},      {"1/", 0},
        {"/25", 0},       {" 25", 0},
        {"nan", 0},       {"1e3", 0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(ParseFrameRate(c.text), c.rate) << '"' << c.text << '"';
}

TEST(FrameRateText, HostTimesInMillisecondsLandOnTheirOwnFrames) {
    // A host that rounds its times to milliseconds still gives every frame once, in order.
    for (double rate : {25.0, 30000.0 / 1001.0, 60.0}) {
        for (int n = 0; n < 100000; n += 7) {
            const double seconds = static_cast<long long>(n / rate * 1000.0 + 0.5) / 1000.0;
            ASSERT_EQ(ShowFrameAt(seconds, rate), n) << rate << " fps, frame " << n;
        }
    }
    EXPECT_EQ(ShowFrameAt(-3.0, 25.0), 0);
    EXPECT_EQ(ShowFrameAt(1e300, 25.0), 1000000000);
}

}  // namespace
