/*
 * Pins which clip frame a position n maps to under the loop and hold flags: first for a ten-frame
 * clip on both sides of its end, then for inputs that have no frame whatever the flags say.
 */
#include "FrameSelection.h"

#include <gtest/gtest.h>

namespace keyloom {
namespace {

struct SelectionCase {
    long long n, count;
    bool loop, hold;
    int expected;
};

TEST(SelectClipFrame, LoopHoldAndNeitherOverATenFrameClip) {
    const SelectionCase cases[] = {
        {0, 10, true, false, 0},
        {9, 10, true, false, 9},
        {10, 10, true, false, 0},
        {25, 10, true, false, 5},
        {10, 10, false, true, 9},
        {25, 10, false, true, 9},
        {3, 10, false, true, 3},
        {9, 10, false, false, 9},
        {10, 10, false, false, kNoFrame},
        // Loop wins when a record carries both flags.
        {25, 10, true, true, 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SelectClipFrame(c.n, c.count, c.loop, c.hold), c.expected)
            << "n=" << c.n << " loop=" << c.loop << " hold=" << c.hold;
    }
}

TEST(SelectClipFrame, AClipWithoutFramesOrANegativePositionGivesNothing) {
    for (bool loop : {false, true}) {
        for (bool hold : {false, true}) {
            // With count 0 the loop's remainder would divide by zero and hold's last frame would
            // be -1, so an empty clip has to be turned away before either flag is acted on.
            EXPECT_EQ(SelectClipFrame(0, 0, loop, hold), kNoFrame);
            EXPECT_EQ(SelectClipFrame(5, 0, loop, hold), kNoFrame);
            // n mod count would be negative here and index before the clip.
            EXPECT_EQ(SelectClipFrame(-3, 10, loop, hold), kNoFrame);
        }
    }
}

}  // namespace
}  // namespace keyloom
