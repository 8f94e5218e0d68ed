/*
 * Runs the widen, across and down passes at each instruction-set level on random input and
 * compares them with the same sums written as plain loops. Output buffers are longer than the
 * result and start with a filler value; the whole buffer is compared, so a write past the end
 * fails the test too. The generators have fixed seeds, which makes a failure repeatable.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "ResampleKernels.h"

using namespace overlay;

namespace {

const char* Name(SimdLevel level) {
    switch (level) {
        case SimdLevel::Sse2: return "sse2";
        case SimdLevel::Sse41: return "sse41";
        default: return "avx2";
    }
}

// Each vector path of the scaler's passes against the passes' arithmetic written plainly.
class ScaleKernelsTest : public testing::TestWithParam<SimdLevel> {
protected:
    void SetUp() override {
        // The comparison relies on the enumerators running from the least to the most capable
        // level. Skipping in SetUp keeps the test body from executing instructions the processor
        // lacks.
        if (GetParam() > ProcessorSimdLevel()) GTEST_SKIP() << "this processor has no " << Name(GetParam());
    }
    const ScaleKernels& kernels() const { return ScaleKernelsAt(GetParam()); }
};

const int kWidths[] = {1, 2, 3, 5, 6, 7, 9, 10, 11, 16, 17, 31, 33, 322, 721};

}  // namespace

TEST_P(ScaleKernelsTest, WideningGivesTheThreeColoursAnd255AndReadsOnlyTheRow) {
    std::mt19937 rng(3);
    for (int width : kWidths) {
        SCOPED_TRACE(width);
        // The row ends where its buffer ends: a read past it is caught by the sanitizers.
        std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
        for (auto& b : row) b = static_cast<uint8_t>(rng());
        std::vector<uint16_t> wide(static_cast<size_t>(width) * 4 + 4, 7), expected = wide;
        for (int x = 0; x < width; ++x)
            for (int k = 0; k < 4; ++k) expected[4 * x + k] = k < 3 ? row[3 * x + k] : 255;
        kernels().widen(row.data(), width, wide.data());
        ASSERT_EQ(wide, expected);
    }
}

TEST_P(ScaleKernelsTest, ColumnsAndRowsGiveTheWeighedSums) {
    std::mt19937 rng(4);
    for (int width : kWidths) {
        SCOPED_TRACE(width);
        // Lanes as widening gives them (0..255), one spare pixel at the end.
        const int source = width + 3;
        std::vector<uint16_t> wide(static_cast<size_t>(source + 1) * 4);
        for (auto& v : wide) v = static_cast<uint16_t>(rng() % 256);
        std::vector<int> first(width);
        std::vector<uint16_t> weights(static_cast<size_t>(width) * 8);
        for (int i = 0; i < width; ++i) {
            // Starts count lanes, not pixels, hence the factor 4. The last possible start is pixel
            // source - 1, whose right neighbour is the spare pixel, so without that pixel the sums
            // would read past the buffer.
            first[i] = static_cast<int>(rng() % source) * 4;
            const int w = i % 7 == 0 ? 0 : (i % 7 == 1 ? 255 : static_cast<int>(rng() % 256));
            // Lanes 0 to 3 weigh the left pixel and 4 to 7 the right one. The two weights add up
            // to 256, and the right one stops at 255.
            for (int k = 0; k < 4; ++k) weights[8 * i + k] = static_cast<uint16_t>(256 - w), weights[8 * i + 4 + k] = w;
        }
        std::vector<uint16_t> across(static_cast<size_t>(width) * 4 + 4, 9), expected = across;
        for (int i = 0; i < width; ++i)
            for (int k = 0; k < 4; ++k)
                expected[4 * i + k] = static_cast<uint16_t>(
                    (wide[first[i] + k] * weights[8 * i + k] + wide[first[i] + 4 + k] * weights[8 * i + 4 + k]) >> 1);
        kernels().across(wide.data(), first.data(), weights.data(), width, across.data());
        ASSERT_EQ(across, expected);

        // Down the rows: any two rows of such sums, at each weight.
        const int n = width * 4;
        std::vector<uint16_t> a(n), b(n);
        // 32640 is the largest sum the pass across can give: 255 * 256 >> 1.
        for (int j = 0; j < n; ++j) a[j] = static_cast<uint16_t>(rng() % 32641), b[j] = static_cast<uint16_t>(rng() % 32641);
        for (int w : {0, 1, 77, 128, 255}) {
            std::vector<uint8_t> bytes(n + 8, 5), want = bytes;
            // Across leaves colours scaled by 128 and the row weights add 256, together 2^15,
            // which the shift removes; 16384 is half of that, for rounding. The largest case,
            // 32640 * 256 + 16384, shifts down to 255 and so still fits a byte.
            for (int j = 0; j < n; ++j) want[j] = static_cast<uint8_t>((a[j] * (256 - w) + b[j] * w + 16384) >> 15);
            kernels().down(a.data(), b.data(), w, n, bytes.data());
            ASSERT_EQ(bytes, want) << "weight " << w;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, ScaleKernelsTest,
                         testing::Values(SimdLevel::Sse2, SimdLevel::Sse41, SimdLevel::Avx2),
                         [](const testing::TestParamInfo<SimdLevel>& info) { return std::string(Name(info.param)); });
