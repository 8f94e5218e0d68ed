// A layer's blend prepared for the frame's byte layout, for overlays that stay the same from
// frame to frame. Each row of the layer becomes spans: runs of one colour and alpha (most
// of a graphic), blended with constants and no per-pixel data, and mixed stretches with one
// alpha and one overlay byte for every frame byte they cover. Transparent runs are dropped.
// The result is byte for byte that of BlendLayer.
#pragma once

#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "BlendKernels.h"
#include "LayerBlend.h"

namespace overlay {

struct BlendSpan {
    int x = 0, y = 0;  // frame pixel where the span starts
    int length = 0;    // pixels
    bool uniform = false;
    BlendSource source{0, 0, 0, 0};  // a uniform span's alpha and colour
    bool roundsDown = true;          // a uniform span's colour rounds down for some frame byte
    size_t lanes = 0;                // a mixed span's first lane in the plan's arrays
    size_t pattern = 0;              // a uniform span's pattern in the plan's patterns
};

struct BlendPlan {
    int bytesPerPixel = 3;
    int frameWidth = 0, frameHeight = 0;
    std::vector<BlendSpan> spans;
    std::vector<uint8_t> alpha;  // per frame byte of the mixed spans; 0 for fourth bytes
    std::vector<uint8_t> colour;
    std::vector<UniformPattern> patterns;  // one per alpha and colour of the uniform spans
    std::unordered_map<uint32_t, size_t> patternOf;  // alpha and colour as ARGB: its pattern
    bool Empty() const { return spans.empty(); }
};

// Runs shorter than this stay in mixed stretches.
constexpr int kUniformRun = 8;

void AddPlanRow(BlendPlan& plan, int x0, int y, const BlendSource* pixels, int count);

template <class Rule>
BlendPlan MakeBlendPlan(const LayerPixels& layer, int frameWidth, int frameHeight, int bytesPerPixel, Rule rule) {
    BlendPlan plan;
    plan.bytesPerPixel = bytesPerPixel;
    plan.frameWidth = frameWidth;
    plan.frameHeight = frameHeight;
    const FrameRect& a = layer.area;
    const int x0 = std::max(a.x, 0), y0 = std::max(a.y, 0);
    const int x1 = std::min(a.x + a.width, frameWidth), y1 = std::min(a.y + a.height, frameHeight);
    if (x1 <= x0 || y1 <= y0) return plan;
    std::vector<BlendSource> row(static_cast<size_t>(x1 - x0));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            BlendSource s = rule(layer.At(x - a.x, y - a.y));
            s.alpha = s.alpha <= 0 ? 0 : (s.alpha < 255 ? s.alpha : 255);
            if (s.alpha == 0) s.red = s.green = s.blue = 0;
            row[x - x0] = s;
        }
        AddPlanRow(plan, x0, y, row.data(), x1 - x0);
    }
    return plan;
}

// Blends the plan into a frame of the size and pixel width it was made for.
void ApplyBlendPlan(const ImageView& out, const BlendPlan& plan);

// Blends n frame bytes with one alpha and overlay byte each; without SIMD in the plain form.
void BlendRun(uint8_t* dst, const uint8_t* alpha, const uint8_t* colour, size_t n);
void BlendRunPlain(uint8_t* dst, const uint8_t* alpha, const uint8_t* colour, size_t n);
// Blends `pixels` pixels of one alpha and colour; `roundsDown` false promises that no frame
// byte meets the double formula's rounding down for this alpha and colour.
void BlendUniform(uint8_t* dst, int pixels, int bytesPerPixel, const BlendSource& source, bool roundsDown = true);
// Whether any frame byte blended with this alpha and colour needs the rounding down.
bool SourceRoundsDown(const BlendSource& source);

// Per-pixel alpha and colour for up to `pixels` pixels of one frame row, laid out as the
// frame's bytes and blended through BlendRun: for overlays made afresh every frame. The
// fourth byte of 4-byte pixels has alpha 0 and is never changed.
class RowBlender {
public:
    // One pixel's lanes as two little-endian words: alpha three times then 0, and blue,
    // green, red, 0.
    struct Lanes {
        uint32_t alpha = 0, colour = 0;
    };
    static Lanes LanesOf(const BlendSource& s) {
        const uint32_t a = static_cast<uint32_t>(s.alpha <= 0 ? 0 : (s.alpha < 255 ? s.alpha : 255));
        return {a * 0x010101u, static_cast<uint32_t>(s.red) << 16 | static_cast<uint32_t>(s.green) << 8 | s.blue};
    }

    // A spare byte at the end takes the fourth byte of the last 3-byte pixel's words.
    RowBlender(int bytesPerPixel, int pixels)
        : bpp_(bytesPerPixel), alpha_(static_cast<size_t>(pixels) * bytesPerPixel + 1, 0), colour_(alpha_.size(), 0) {}

    // Pixel i; Bpp is the frame's bytes per pixel (3 or 4). Each pixel's words are written
    // whole: with 3-byte pixels the next pixel's words overwrite the fourth byte.
    template <int Bpp>
    void Set(int i, const Lanes& lanes) {
        std::memcpy(&alpha_[static_cast<size_t>(i) * Bpp], &lanes.alpha, 4);
        std::memcpy(&colour_[static_cast<size_t>(i) * Bpp], &lanes.colour, 4);
    }
    void Set(int i, const BlendSource& s) {
        if (bpp_ == 4)
            Set<4>(i, LanesOf(s));
        else
            Set<3>(i, LanesOf(s));
    }
    // Blends the first `pixels` pixels set into the frame bytes at `dst`.
    void Blend(uint8_t* dst, int pixels) const {
        BlendRun(dst, alpha_.data(), colour_.data(), static_cast<size_t>(pixels) * bpp_);
    }

private:
    int bpp_;
    std::vector<uint8_t> alpha_, colour_;
};

}  // namespace overlay
