/*
 * Turns rows of overlay pixels into a list of spans and blends that list into frames. AddPlanRow
 * cuts a row into uniform runs, which share patterns through a lookup by colour, and mixed
 * stretches, whose bytes are appended to the plan's lane arrays. ApplyBlendPlan then walks the
 * spans with the kernels picked for the processor. The plan's bytesPerPixel must be set before the
 * first row is added, since lanes and patterns are laid out for it.
 */
#include "BlendPlan.h"

namespace overlay {

namespace {

bool Same(const BlendSource& a, const BlendSource& b) {
    return a.alpha == b.alpha && a.red == b.red && a.green == b.green && a.blue == b.blue;
}

void AddMixed(BlendPlan& plan, int x, int y, const BlendSource* pixels, int count) {
    BlendSpan span;
    span.x = x;
    span.y = y;
    span.length = count;
    // Taken before the arrays grow, so it is the index of this span's first lane; an offset stays
    // valid when later rows reallocate the vectors.
    span.lanes = plan.alpha.size();
    const int bpp = plan.bytesPerPixel;
    // The zero fill gives the fourth byte of 4-byte pixels alpha 0, as the loop below writes only
    // three bytes a pixel.
    plan.alpha.resize(plan.alpha.size() + static_cast<size_t>(count) * bpp, 0);
    plan.colour.resize(plan.alpha.size(), 0);
    for (int i = 0; i < count; ++i) {
        const size_t at = span.lanes + static_cast<size_t>(i) * bpp;
        const BlendSource& s = pixels[i];
        plan.alpha[at] = plan.alpha[at + 1] = plan.alpha[at + 2] = static_cast<uint8_t>(s.alpha);
        plan.colour[at] = s.blue;
        plan.colour[at + 1] = s.green;
        plan.colour[at + 2] = s.red;
    }
    plan.spans.push_back(span);
}

size_t PatternOf(BlendPlan& plan, const BlendSource& s) {
    // Alpha must already be 0..255 to fit the top byte. Alpha 128 with red 255, green 0, blue 16
    // gives 0x80FF0010.
    const uint32_t key = static_cast<uint32_t>(s.alpha) << 24 | static_cast<uint32_t>(s.red) << 16 |
                         static_cast<uint32_t>(s.green) << 8 | s.blue;
    const auto found = plan.patternOf.find(key);
    if (found != plan.patternOf.end()) return found->second;
    plan.patterns.emplace_back();
    MakeUniformPattern(s, plan.bytesPerPixel, plan.patterns.back());
    plan.patternOf.emplace(key, plan.patterns.size() - 1);
    return plan.patterns.size() - 1;
}

}  // namespace

// mixedFrom is the first pixel of a pending mixed stretch, or -1. With 3 differing visible pixels,
// 10 equal ones and 2 more differing ones, the row gives a mixed span of 3 at x0, a uniform one of
// 10 at x0 + 3 and a mixed one of 2 at x0 + 13.
void AddPlanRow(BlendPlan& plan, int x0, int y, const BlendSource* pixels, int count) {
    int mixedFrom = -1;
    int i = 0;
    while (i < count) {
        int j = i + 1;
        while (j < count && Same(pixels[j], pixels[i])) ++j;
        const bool transparent = pixels[i].alpha == 0;
        // A single transparent pixel stays in the mixed stretch, where its zero alpha leaves the
        // frame alone; two or more end the stretch and get no span.
        if (j - i >= kUniformRun || (transparent && j - i >= 2)) {
            if (mixedFrom >= 0) AddMixed(plan, x0 + mixedFrom, y, pixels + mixedFrom, i - mixedFrom);
            mixedFrom = -1;
            if (!transparent) {
                BlendSpan span;
                span.x = x0 + i;
                span.y = y;
                span.length = j - i;
                span.uniform = true;
                span.source = pixels[i];
                span.roundsDown = SourceRoundsDown(span.source);
                span.pattern = PatternOf(plan, span.source);
                plan.spans.push_back(span);
            }
        } else if (mixedFrom < 0) {
            mixedFrom = i;
        }
        i = j;
    }
    // A stretch still open at the row's end has no later run to flush it.
    if (mixedFrom >= 0) AddMixed(plan, x0 + mixedFrom, y, pixels + mixedFrom, count - mixedFrom);
}

bool SourceRoundsDown(const BlendSource& s) {
    if (s.alpha <= 0 || s.alpha >= 255) return false;
    for (int d = 0; d < 256; ++d)
        if (BlendRoundsDown(s.alpha, static_cast<uint8_t>(d), s.blue) ||
            BlendRoundsDown(s.alpha, static_cast<uint8_t>(d), s.green) ||
            BlendRoundsDown(s.alpha, static_cast<uint8_t>(d), s.red))
            return true;
    return false;
}

void BlendRunPlain(uint8_t* dst, const uint8_t* alpha, const uint8_t* colour, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (alpha[i] != 0) dst[i] = BlendChannel(alpha[i], dst[i], colour[i]);
}

void MakeUniformPattern(const BlendSource& s, int bpp, UniformPattern& p, bool roundsDown) {
    const int period = bpp == 4 ? 4 : 3;
    const uint8_t channel[3] = {s.blue, s.green, s.red};
    // Per channel, the frame byte values that round down, if no more than two.
    int values[3][2] = {}, counts[3] = {};
    bool many = false;
    if (roundsDown && s.alpha > 0 && s.alpha < 255)
        for (int c = 0; c < 3; ++c)
            for (int d = 0; d < 256; ++d)
                if (BlendRoundsDown(s.alpha, static_cast<uint8_t>(d), channel[c])) {
                    if (counts[c] < 2) values[c][counts[c]] = d;
                    // Once one channel has a third value, the short circuit stops all counting, so
                    // the value and mask bytes are incomplete; kEachByte marks that case.
                    many = many || ++counts[c] > 2;
                }
    for (int i = 0; i < UniformPattern::kBytes; ++i) {
        const int c = i % period;
        const bool colourByte = c < 3;
        p.alpha[i] = colourByte ? static_cast<uint8_t>(s.alpha) : 0;
        p.colour[i] = colourByte ? channel[c] : 0;
        p.value0[i] = colourByte ? static_cast<uint8_t>(values[c][0]) : 0;
        // A value byte of 0 may be a real frame value or an empty slot; only the mask tells them
        // apart.
        p.mask0[i] = colourByte && counts[c] >= 1 ? 0xFF : 0;
        p.value1[i] = colourByte ? static_cast<uint8_t>(values[c][1]) : 0;
        p.mask1[i] = colourByte && counts[c] >= 2 ? 0xFF : 0;
    }
    p.rounding = many ? UniformPattern::kEachByte
                      : (counts[0] + counts[1] + counts[2] > 0 ? UniformPattern::kValues : UniformPattern::kNone);
}

const BlendKernels& BlendKernelsAt(SimdLevel level) {
    static const BlendKernels plain = {
        &BlendRunPlain,
        [](uint8_t* dst, int pixels, int bpp, const UniformPattern& p) {
            // The pattern's bytes are whole pixels of either width.
            for (size_t n = static_cast<size_t>(pixels) * bpp, k; n > 0; n -= k, dst += k) {
                // 50 pixels of 3 bytes are 150 bytes, blended as 96 and then 54, each piece
                // starting again at the pattern's first byte.
                k = std::min<size_t>(n, UniformPattern::kBytes);
                BlendRunPlain(dst, p.alpha, p.colour, k);
            }
        },
    };
    if (level > ProcessorSimdLevel()) level = ProcessorSimdLevel();
    const BlendKernels* best = nullptr;
    if (level >= SimdLevel::Avx2) best = Avx2BlendKernels();
    // Reached for a lower level and also when the AVX2 set was not built and returned null.
    if (!best) best = Sse2BlendKernels();
    return best ? *best : plain;
}

const BlendKernels& ActiveBlendKernels() {
    // Chosen on the first call and kept, so a later change in ActiveSimdLevel() has no effect
    // here.
    static const BlendKernels& active = BlendKernelsAt(ActiveSimdLevel());
    return active;
}

void BlendRun(uint8_t* dst, const uint8_t* alpha, const uint8_t* colour, size_t n) {
    ActiveBlendKernels().run(dst, alpha, colour, n);
}

// Builds the pattern on every call, whereas a plan keeps its patterns for reuse.
void BlendUniform(uint8_t* dst, int pixels, int bpp, const BlendSource& s, bool roundsDown) {
    UniformPattern p;
    MakeUniformPattern(s, bpp, p, roundsDown);
    ActiveBlendKernels().uniform(dst, pixels, bpp, p);
}

void ApplyBlendPlan(const ImageView& out, const BlendPlan& plan) {
    // A plan made for another frame size or pixel width leaves the frame untouched, since its
    // positions and lanes would not fit. Spans are not clipped below, so they must already lie
    // inside the frame, as MakeBlendPlan ensures.
    if (plan.Empty() || plan.bytesPerPixel != out.bytesPerPixel || plan.frameWidth != out.width ||
        plan.frameHeight != out.height)
        return;
    const int bpp = plan.bytesPerPixel;
    const BlendKernels& kernels = ActiveBlendKernels();
    for (const BlendSpan& span : plan.spans) {
        uint8_t* dst = out.Row(span.y) + static_cast<size_t>(span.x) * bpp;
        if (span.uniform)
            kernels.uniform(dst, span.length, bpp, plan.patterns[span.pattern]);
        else
            kernels.run(dst, plan.alpha.data() + span.lanes, plan.colour.data() + span.lanes,
                        static_cast<size_t>(span.length) * bpp);
    }
}

}  // namespace overlay
