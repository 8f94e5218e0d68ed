/*
 * Fills the output frame from the input and blends a prepared plan over it in one pass. The plan's
 * spans lead, and rows are copied only as far as the next span needs. A plan that does not match
 * the frame goes the plain way, a full copy and then ApplyBlendPlan.
 */
#include "FrameCopy.h"

#include <cstring>

namespace frei0r_filters {

void CopyWithPlan(const uint8_t* in, const overlay::ImageView& out, const overlay::BlendPlan& plan) {
    const size_t rowBytes = static_cast<size_t>(out.width) * out.bytesPerPixel;
    auto copyRows = [&](int from, int to) {
        // The last row is copied without its padding: rows 2 to 5 take two whole strides plus
        // rowBytes.
        if (in && to > from)
            std::memcpy(out.pixels + static_cast<size_t>(from) * out.stride,
                        in + static_cast<size_t>(from) * out.stride,
                        static_cast<size_t>(to - from - 1) * out.stride + rowBytes);
    };
    const bool fits = !plan.Empty() && plan.bytesPerPixel == out.bytesPerPixel && plan.frameWidth == out.width &&
                      plan.frameHeight == out.height && !out.bottomUp;
    if (!fits) {
        copyRows(0, out.height);
        overlay::ApplyBlendPlan(out, plan);
        return;
    }
    // Spans come row by row, top to bottom.
    const int bpp = plan.bytesPerPixel;
    const overlay::BlendKernels& kernels = overlay::ActiveBlendKernels();
    int copied = 0;  // rows before this one are in place
    for (const overlay::BlendSpan& span : plan.spans) {
        // With copied at 3, a span in row 6 brings in rows 3 to 6 and sets copied to 7. A second
        // span in row 6 then skips the copy, which would wipe out the first one's blend.
        if (span.y >= copied) {
            copyRows(copied, span.y + 1);
            copied = span.y + 1;
        }
        uint8_t* dst = out.Row(span.y) + static_cast<size_t>(span.x) * bpp;
        // A uniform span's pattern was made with the plan, as ApplyBlendPlan uses it.
        if (span.uniform)
            kernels.uniform(dst, span.length, bpp, plan.patterns[span.pattern]);
        else
            kernels.run(dst, plan.alpha.data() + span.lanes, plan.colour.data() + span.lanes,
                        static_cast<size_t>(span.length) * bpp);
    }
    copyRows(copied, out.height);
}

}  // namespace frei0r_filters
