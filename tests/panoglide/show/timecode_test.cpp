// The viewer's timecode text.
#include <gtest/gtest.h>

#include "TimeCode.h"

namespace {

TEST(TimeCodeFormat, SplitsFramesIntoHoursMinutesSecondsAndFrames) {
    struct Case {
        int time, rate;
        const char *full, *compact;
    } cases[] = {
        {0, 3000, "00:00:00:00", "00:00:00"},
        {1830, 3000, "00:01:01:00", "01:01:00"},
        {29, 3000, "00:00:00:29", "00:00:29"},
        {90000, 2500, "01:00:00:00", "00:00:00"},
        {90000 + 1500 * 2 + 25 * 3 + 4, 2500, "01:02:03:04", "02:03:04"},
        // Minutes step by the exact rate, seconds by the whole one.
        {1798, 2997, "00:01:00:00", "01:00:00"},
        {1799, 2997, "00:01:00:01", "01:00:01"},
        // The hours field runs 0..11.
        {12 * 90000, 2500, "00:00:00:00", "00:00:00"},
        // Negative times show their size with "." before the frames.
        {-1, 3000, "00:00:00.01", "00:00.01"},
        {-1830, 3000, "00:01:01.00", "01:01.00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Format(c.time, false, c.rate), c.full) << c.time << " at " << c.rate;
        EXPECT_EQ(Format(c.time, true, c.rate), c.compact) << c.time << " at " << c.rate;
    }
}

TEST(TimeCodeFormat, StaysWithinItsFieldsForExtremeTimesAndRates) {
    for (int rate : {0, 1, 49, 2500, 0x7fffffff})
        for (int time : {0, 1, -1, 0x7fffffff, -0x7fffffff - 1}) {
            EXPECT_EQ(Format(time, false, rate).size(), 11u) << time << " at " << rate;
            EXPECT_EQ(Format(time, true, rate).size(), 8u) << time << " at " << rate;
        }
}

TEST(TimeCodeParse, ReadsDigitPairsFromTheEnd) {
    struct Case {
        const char* text;
        int base, rate, result;
    } cases[] = {
        {"00:01:00:00", 0, 3000, 1800},
        {"1:2", 0, 3000, 32},
        {"01:00:00:00", 0, 2500, 90000},
        {"01:02:03:04", 0, 2500, 90000 + 1500 * 2 + 25 * 3 + 4},
        // A frames field above the rate is added, not carried.
        {"00:00:00:30", 0, 2500, 30},
        {"+10", 500, 3000, 510},
        {"-10", 500, 3000, 490},
        {"-00:00:01:00", 100, 3000, 70},
        {"+00:00:01:00", -100, 3000, -70},
        // Fields past the hours are ignored; text without digits is 0.
        {"99:01:00:00:00", 0, 3000, 108000},
        {"", 7, 3000, 0},
        {"ab:c", 7, 3000, 0},
        {"123", 0, 3000, 23 + 30},
        // A negative timecode reads as its size.
        {"00:01:01.00", 0, 3000, 1830},
    };
    for (const Case& c : cases) EXPECT_EQ(Parse(c.text, c.base, c.rate), c.result) << '"' << c.text << '"';
}

TEST(TimeCodeParse, ReadsBackWhatFormatWritesAtWholeFrameRates) {
    for (int rate : {2500, 3000, 5000})
        for (int time : {0, 1, 59, 1799, 53999, 107999, 12 * 3600 * 25 - 1}) {
            EXPECT_EQ(Parse(Format(time, false, rate), 0, rate), time) << time << " at " << rate;
        }
}

TEST(TimeCodeParse, SaturatesInsteadOfOverflowing) {
    EXPECT_EQ(Parse("+99:99:99:99", 0x7fffffff, 0x7fffffff), 0x7fffffff);
    EXPECT_EQ(Parse("-99:99:99:99", -0x7fffffff - 1, 3000), -0x7fffffff - 1);
    EXPECT_EQ(Parse("00:00:01:00", 0, 0), 1);  // a rate below half a frame reads as 1 fps
}

}  // namespace
