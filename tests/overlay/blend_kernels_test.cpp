#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "BlendKernels.h"
#include "BlendPlan.h"

using namespace overlay;

namespace {

const char* Name(SimdLevel level) {
    switch (level) {
        case SimdLevel::Sse2: return "sse2";
        case SimdLevel::Sse41: return "sse41";
        default: return "avx2";
    }
}

// Each vector path against the channel blend, byte for byte.
class BlendKernelsTest : public testing::TestWithParam<SimdLevel> {
protected:
    void SetUp() override {
        if (GetParam() > ProcessorSimdLevel()) GTEST_SKIP() << "this processor has no " << Name(GetParam());
    }
    const BlendKernels& kernels() const { return BlendKernelsAt(GetParam()); }
};

// The reference: BlendChannel on every byte whose alpha is not 0.
std::vector<uint8_t> ChannelBlend(std::vector<uint8_t> dst, const std::vector<uint8_t>& alpha,
                                  const std::vector<uint8_t>& colour) {
    for (size_t i = 0; i < dst.size(); ++i)
        if (alpha[i] != 0) dst[i] = BlendChannel(alpha[i], dst[i], colour[i]);
    return dst;
}

}  // namespace

TEST_P(BlendKernelsTest, RunsOfEveryLengthGiveTheChannelBlend) {
    std::mt19937 rng(5);
    // Lengths around each register width and period, and a long one.
    const size_t lengths[] = {0, 1, 2, 15, 16, 17, 31, 32, 33, 47, 48, 49, 63, 95, 96, 97, 1001};
    // Alphas: any, mostly the ends, and those whose quotients are often whole (gcd with 255
    // large), with colours equal to the frame bytes or at 0 and 255, where the double formula
    // rounds down.
    for (int kind = 0; kind < 4; ++kind)
        for (size_t n : lengths) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " length " << n);
            std::vector<uint8_t> dst(n + 8), alpha(n + 8), colour(n + 8);
            const uint8_t wholeAlphas[] = {85, 170, 51, 102, 153, 204, 15, 17, 3, 5};
            for (size_t i = 0; i < dst.size(); ++i) {
                dst[i] = static_cast<uint8_t>(rng());
                switch (kind) {
                    case 0: alpha[i] = static_cast<uint8_t>(rng()); break;
                    case 1: alpha[i] = rng() % 3 == 0 ? 0 : (rng() % 2 ? 255 : static_cast<uint8_t>(rng())); break;
                    default: alpha[i] = wholeAlphas[rng() % 10]; break;
                }
                colour[i] = kind == 3 ? dst[i] : (kind == 2 ? static_cast<uint8_t>(rng() % 2 ? 0 : 255)
                                                            : static_cast<uint8_t>(rng()));
            }
            // The bytes past n are left alone.
            std::vector<uint8_t> expected = ChannelBlend(dst, alpha, colour);
            std::copy(dst.begin() + n, dst.end(), expected.begin() + n);
            std::vector<uint8_t> got = dst;
            kernels().run(got.data(), alpha.data(), colour.data(), n);
            ASSERT_EQ(got, expected);
        }
}

TEST_P(BlendKernelsTest, OneColourGivesTheChannelBlendForEveryAlphaAndFrameByte) {
    std::mt19937 rng(9);
    // Pixel counts around the periods, and one long enough for each channel to meet every
    // frame byte value (so every value that rounds down is met).
    const int counts[] = {1, 5, 10, 11, 16, 31, 32, 33, 97, 259};
    for (int bpp : {3, 4})
        for (int a = 0; a < 256; ++a) {
            const uint8_t some = static_cast<uint8_t>(rng());
            const BlendSource colours[] = {{a, some, static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng())},
                                           {a, 0, 255, some}};
            for (const BlendSource& s : colours) {
                UniformPattern pattern;
                MakeUniformPattern(s, bpp, pattern);
                for (int pixels : counts) {
                    SCOPED_TRACE(testing::Message() << "alpha " << a << " bpp " << bpp << " pixels " << pixels);
                    const size_t n = static_cast<size_t>(pixels) * bpp;
                    std::vector<uint8_t> dst(n + 8), alpha(n + 8, 0), colour(n + 8, 0);
                    for (int p = 0; p < pixels + 2; ++p)
                        for (int c = 0; c < bpp; ++c) {
                            const size_t i = static_cast<size_t>(p) * bpp + c;
                            if (i >= dst.size()) break;
                            dst[i] = static_cast<uint8_t>(p + 37 * c);
                            if (c < 3 && i < n) {
                                alpha[i] = static_cast<uint8_t>(a);
                                colour[i] = c == 0 ? s.blue : (c == 1 ? s.green : s.red);
                            }
                        }
                    const std::vector<uint8_t> expected = ChannelBlend(dst, alpha, colour);
                    std::vector<uint8_t> got = dst;
                    kernels().uniform(got.data(), pixels, bpp, pattern);
                    ASSERT_EQ(got, expected);
                }
            }
        }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, BlendKernelsTest,
                         testing::Values(SimdLevel::Sse2, SimdLevel::Sse41, SimdLevel::Avx2),
                         [](const testing::TestParamInfo<SimdLevel>& info) { return std::string(Name(info.param)); });
