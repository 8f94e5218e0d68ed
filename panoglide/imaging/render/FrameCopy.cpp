// The copy of a whole frame into the host's image, on the calling thread and, for a
// two-thread render, on the render worker as well: at large frame sizes the copy costs as
// much as a good part of the render, and both threads take blocks of rows from one counter.
#include <algorithm>
#include <atomic>

#include "CDib.h"
#include "FrameRowCopy.h"
#include "RenderWorker.h"
#include "SimdLevel.h"

namespace {

constexpr int kRowsPerBlock = 16;

struct FrameCopy {
    const CDib* frame;
    uint8_t* firstRow;
    intptr_t step;
    int width, height, bytesPerPixel;
    SimdLevel simd;
    std::atomic<int> next{0};
};

void CopyBlocks(void* context) {
    FrameCopy& copy = *static_cast<FrameCopy*>(context);
    for (;;) {
        const int first = copy.next.fetch_add(kRowsPerBlock, std::memory_order_relaxed);
        if (first >= copy.height) {
            return;
        }
        const int limit = std::min(copy.height, first + kRowsPerBlock);
        for (int i = first; i < limit; ++i) {
            CopyFrameRow(copy.firstRow + i * copy.step, copy.frame->RowPtr(i), copy.width, copy.bytesPerPixel,
                         copy.simd);
        }
    }
}

}  // namespace

void CopyFrameRows(const CDib& frame, uint8_t* firstRow, intptr_t step, int width, int height,
                   int destinationBytesPerPixel, bool twoThreads) {
    FrameCopy copy;
    copy.frame = &frame;
    copy.firstRow = firstRow;
    copy.step = step;
    copy.width = width;
    copy.height = height;
    copy.bytesPerPixel = destinationBytesPerPixel;
    copy.simd = ActiveSimdLevel();
    if (!twoThreads) {
        CopyBlocks(&copy);
        return;
    }
    // The worker busy with another caller's frame, or no thread: this thread copies it all.
    WorkerJob job(TheRenderWorker(), CopyBlocks, &copy);
    CopyBlocks(&copy);
}
