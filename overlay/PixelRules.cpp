#include "PixelRules.h"

namespace overlay {

FrameRect MapPlacement(const Placement& p, int frameWidth, int frameHeight, float scale) {
    const float fx = static_cast<float>(frameWidth) / (scale * 360.0f);
    const float fy = static_cast<float>(frameHeight) / (240.0f * scale);
    const float l = static_cast<float>(p.left) * fx;
    const float r = static_cast<float>(p.right) * fx;
    const float t = static_cast<float>(p.top) * fy;
    const float b = static_cast<float>(p.bottom) * fy;
    FrameRect out;
    out.x = static_cast<int>(l);
    out.y = static_cast<int>(t);
    out.width = static_cast<int>(r) - out.x;
    out.height = static_cast<int>(b) - out.y;
    return out;
}

namespace {
BlendWeights MakeWeights() {
    BlendWeights w{};
    const double step = 1.0 / 255.0;
    for (int a = 0; a < 256; ++a) {
        w.overlay[a] = a * step;
        w.frame[a] = 1.0 - w.overlay[a];
    }
    return w;
}
}  // namespace

const BlendWeights& Weights() {
    static const BlendWeights weights = MakeWeights();
    return weights;
}

}  // namespace overlay
