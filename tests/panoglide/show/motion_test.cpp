#include "CameraPath.h"
#include "KeyFrame.h"
#include "Motion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace {

KeyFrame Key(int time, float x, float ease = 0) {
    KeyFrame k{};
    k.time = time;
    k.x = x;
    k.ease = ease;
    return k;
}

double X(const std::vector<KeyFrame>& keys, int t, int flags, bool secondField = false) {
    return Interpolate(static_cast<int>(keys.size()), keys.data(), kChannelX, t, secondField, flags);
}

TEST(KeyFrameTest, RawCopyKeepsEveryFieldAndEaseCodesFollowTheirFormula) {
    KeyFrame a{};
    float* f = &a.x;
    for (int i = 0; i < 12; ++i) f[i] = 1.5f * i - 3.0f;
    a.time = -123456;
    a.markerLow = -2;
    a.markerHigh = 0x7abc;
    unsigned char bytes[sizeof(KeyFrame)];
    std::memcpy(bytes, &a, sizeof a);
    KeyFrame b;
    std::memcpy(&b, bytes, sizeof b);
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
    EXPECT_EQ(b.markerLow, -2);
    EXPECT_EQ(b.markerHigh, 0x7abc);
    EXPECT_FLOAT_EQ(ChannelValue(b, kChannelRotZ), b.rotZ);
    EXPECT_FLOAT_EQ(ChannelValue(b, kChannelShowLength), b.showLength);
    EXPECT_EQ(ChannelValue(b, -1), 0.0f);
    EXPECT_EQ(ChannelValue(b, 14), 0.0f);

    EXPECT_EQ(EaseCode(kEaseOut, 40, true), 3041.0f);
    EXPECT_EQ(EaseCode(kEaseInOut, 0, false), 1000.0f);
    EXPECT_EQ(EaseCode(kEaseNone, 254, false), 4254.0f);
}

TEST(EaseCurveTest, RunsFromZeroToOneThroughItsThreeBranches) {
    const double pq[][2] = {{0.5, 0.5}, {1, 1}, {0, 0.4}, {0.2, 0.7}, {0.3, 0.3}};
    for (const auto& c : pq) {
        EXPECT_NEAR(EaseCurve(0, c[0], c[1]), 0.0, 1e-4) << c[0] << "," << c[1];
        EXPECT_NEAR(EaseCurve(1, c[0], c[1]), 1.0, 1e-4) << c[0] << "," << c[1];
        double prev = -1;
        for (int i = 0; i <= 100; ++i) {
            const double w = EaseCurve(i / 100.0, c[0], c[1]);
            EXPECT_GE(w, prev) << "not monotonic at " << i;
            prev = w;
        }
    }
    EXPECT_DOUBLE_EQ(EaseCurve(0.5, 0.5, 0.5), 0.5);
    EXPECT_NEAR(EaseCurve(0.25, 0.5, 0.5), 0.146464, 1e-6);  // quarter-sine start
    EXPECT_NEAR(EaseCurve(0.5, 1, 1), 0.292927, 1e-6);
}

TEST(HermiteSegmentTest, TangentsAndCarriedTangent) {
    double m = 0;
    // First interval of keys 0, 10, 110: damping 3 × 10 / 100 = 0.3 gives the middle key
    // a tangent of 0.3 × 110 / 2.
    HermiteCoefficients c = HermiteSegment(kSegmentFirst, 0, 10, 110, 0, 0.3, m);
    EXPECT_DOUBLE_EQ(m, 16.5);
    EXPECT_DOUBLE_EQ(c.a0, 0);
    EXPECT_DOUBLE_EQ(c.a1, 0);
    EXPECT_DOUBLE_EQ(c.a0 + c.a1 + c.a2 + c.a3, 10);  // ends on the next key

    // Last interval: starts with the carried tangent, ends continuing its own difference.
    c = HermiteSegment(kSegmentLast, 10, 110, 999, 0.3, 1.0, m);
    EXPECT_DOUBLE_EQ(c.a1, 16.5);
    EXPECT_DOUBLE_EQ(m, 100);
    EXPECT_DOUBLE_EQ(c.a1 + 2 * c.a2 + 3 * c.a3, 100);  // slope at w = 1
    EXPECT_DOUBLE_EQ(c.a0 + c.a1 + c.a2 + c.a3, 110);

    m = 7;
    c = HermiteSegment(kSegmentMiddle, 0, 10, 30, 1, 0.5, m);
    EXPECT_DOUBLE_EQ(c.a1, 7);
    EXPECT_DOUBLE_EQ(m, 0.5 * 30 / 2);
}

TEST(InterpolateTest, OneKeyGivesItsValueAtEveryTime) {
    const std::vector<KeyFrame> keys = {Key(0, 42.5f)};
    for (int t : {-100, 0, 1, 30, 100000}) EXPECT_DOUBLE_EQ(X(keys, t, 0), 42.5);
}

TEST(InterpolateTest, TwoKeysDefaultEaseAndNoCurves) {
    const std::vector<KeyFrame> keys = {Key(0, 0), Key(30, 100)};
    EXPECT_NEAR(X(keys, 0, 0), 0.0, 1e-6);    // 1.5707 is not quite π/2
    EXPECT_NEAR(X(keys, 15, 0), 37.5, 1e-9);  // 2Δ w² − Δ w³ at w = 0.5
    EXPECT_NEAR(X(keys, 15, kNoCurvesFlag), 50.0, 1e-9);
    // Half a frame later for the second field.
    EXPECT_NEAR(X(keys, 15, kEaseNone | kNoCurvesFlag, true), 100.0 * 15.5 / 30, 1e-9);
    EXPECT_NEAR(X(keys, 0, kEaseNone | kNoCurvesFlag, true), 100.0 * 0.5 / 30, 1e-9);
    EXPECT_GT(X(keys, 15, 0, true), X(keys, 15, 0, false));
}

TEST(InterpolateTest, TimesOutsideTheKeysGiveTheLastKey) {
    const std::vector<KeyFrame> keys = {Key(0, 5), Key(10, 20), Key(40, -7)};
    for (int t : {-1, -1000, 40, 41, 1 << 30}) EXPECT_DOUBLE_EQ(X(keys, t, 0), -7.0) << t;
    EXPECT_DOUBLE_EQ(X(keys, 0, 0), 5.0);
    EXPECT_DOUBLE_EQ(X(keys, 10, 0), 20.0);
}

TEST(InterpolateTest, NoSlowsLeavesOnlyTheHermiteShape) {
    // Evenly spaced keys: no damping; the first interval leaves flat and arrives with slope
    // (20 − 0) / 2, so at w = 0.5 the value is 20 × 0.25 − 10 × 0.125.
    const std::vector<KeyFrame> keys = {Key(0, 0), Key(10, 10), Key(20, 20)};
    EXPECT_NEAR(X(keys, 5, kEaseNone), 3.75, 1e-9);
    // The slow-in of the default ease reshapes the same interval.
    EXPECT_LT(X(keys, 5, kEaseInOut), X(keys, 5, kEaseNone));
    // Slow-in only touches the first interval, slow-out only the last.
    EXPECT_NEAR(X(keys, 15, kEaseIn), X(keys, 15, kEaseNone), 1e-12);
    EXPECT_NE(X(keys, 15, kEaseOut), X(keys, 15, kEaseNone));
    EXPECT_NEAR(X(keys, 5, kEaseOut), X(keys, 5, kEaseNone), 1e-12);
}

TEST(InterpolateTest, DampedTangentShapesTheNextInterval) {
    // Keys 0, 10, 110: the middle key's tangent is 16.5; on the last interval (w = u) the
    // cubic is 10 + 16.5 w + 167 w² − 83.5 w³.
    const std::vector<KeyFrame> keys = {Key(0, 0), Key(10, 10), Key(20, 110)};
    EXPECT_NEAR(X(keys, 15, kEaseNone), 10 + 16.5 * 0.5 + 167 * 0.25 - 83.5 * 0.125, 1e-9);
    EXPECT_NEAR(X(keys, 12, kEaseNone), 10 + 16.5 * 0.2 + 167 * 0.04 - 83.5 * 0.008, 1e-9);
}

TEST(InterpolateTest, KeyEaseCodesOverrideTheDefault) {
    struct Case {
        float code;
        int t;
        double expected;
        const char* what;
    };
    const Case cases[] = {
        {4000, 6, 100 * (2 * 0.04 - 0.008), "None: linear time, Hermite shape"},
        {4001, 6, 20.0, "None + No Curves: straight line"},
        {4001, 15, 50.0, "None + No Curves: straight line"},
        {3041, 15, 63.534002480, "Out, speed 41, straight"},
        {3041, 6, 25.457318432, "Out, speed 41, straight, constant-speed part"},
        {1201, 0, 13.422875525, "speed 201 no longer starts at 0"},
        {1001, 15, 50.0, "In & Out, speed 0, straight"},
    };
    for (const Case& c : cases) {
        const std::vector<KeyFrame> keys = {Key(0, 0, c.code), Key(30, 100)};
        EXPECT_NEAR(X(keys, c.t, kEaseInOut), c.expected, 1e-6) << c.what;
        // The show's No Curves flag does not apply to a key with its own code.
        if (static_cast<int>(c.code) % 2 == 0) {
            EXPECT_NEAR(X(keys, c.t, kEaseInOut | kNoCurvesFlag), c.expected, 1e-6) << c.what;
        }
    }
}

TEST(InterpolateTest, StepModeGivesTheKeyThatStartsTheInterval) {
    const std::vector<KeyFrame> keys = {Key(0, 1000), Key(10, 2000), Key(20, 3041)};
    struct Case {
        int t;
        double expected;
    };
    const Case cases[] = {{0, 1000}, {9, 1000}, {10, 2000}, {19, 2000}, {20, 3041}, {-3, 3041}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(X(keys, c.t, kEaseStep, true), c.expected) << c.t;
}

TEST(InterpolateTest, DegenerateKeysAndChannelsStayInBounds) {
    // Equal and descending times contain no time; the result is then the last key.
    const std::vector<KeyFrame> keys = {Key(0, 1), Key(0, 2), Key(-5, 3), Key(2147483647, 4), Key(-2147483647 - 1, 5)};
    for (int t : {-2147483647 - 1, -5, 0, 1, 2147483647}) {
        const double v = X(keys, t, 0);
        EXPECT_TRUE(v == v) << t;
    }
    EXPECT_DOUBLE_EQ(Interpolate(0, keys.data(), kChannelX, 0, false, 0), 0.0);
    EXPECT_DOUBLE_EQ(Interpolate(2, nullptr, kChannelX, 0, false, 0), 0.0);
    EXPECT_DOUBLE_EQ(Interpolate(2, keys.data(), 99, 0, false, 0), 0.0);
    EXPECT_EQ(TruncToInt(1e300), 2147483647);
    EXPECT_EQ(TruncToInt(-1e300), -2147483647 - 1);
    EXPECT_EQ(TruncToInt(-2.9), -2);
    EXPECT_EQ(TruncToInt(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(CameraPathTest, SixteenPiecesPerIntervalFromTheKeyToTheNext) {
    std::vector<KeyFrame> keys = {Key(0, 10), Key(32, 110), Key(40, 110)};
    keys[0].y = 20;
    keys[1].y = 20;
    keys[2].y = 60;
    PathPoint p[kPiecesPerInterval + 1];
    CameraPathInterval(3, keys.data(), 0, kEaseNone | kNoCurvesFlag, 0.5, 5, 7, p);
    EXPECT_EQ(p[0].x, 10);
    EXPECT_EQ(p[0].y, 17);
    for (int j = 1; j <= kPiecesPerInterval; ++j) {
        // Time 2j of 32, straight: x = 10 + 100 × 2j / 32, on the stage 5 + trunc(x / 2).
        EXPECT_EQ(p[j].x, 5 + static_cast<int>(0.5 * (10 + 100.0 * 2 * j / 32))) << j;
        EXPECT_EQ(p[j].y, 17) << j;
    }
    // The second interval is 8 frames long: times 40 + trunc(j / 2), ending on key 2.
    CameraPathInterval(3, keys.data(), 1, kEaseNone | kNoCurvesFlag, 1.0, 0, 0, p);
    EXPECT_EQ(p[0].x, 110);
    EXPECT_EQ(p[0].y, 20);
    EXPECT_EQ(p[1].y, 20);  // time 32 + trunc(0.5)
    EXPECT_EQ(p[2].y, 25);  // time 33
    EXPECT_EQ(p[16].y, 60);
    EXPECT_EQ(StagePoint(-3.7, 2.9, 1.0, 0, 0).x, -3);  // truncation toward zero
}

}  // namespace
