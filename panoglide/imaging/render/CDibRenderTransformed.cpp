// RenderTransformed: the whole target, on one thread or shared between the calling thread
// and the render worker, which take stripes of rows from one counter until none is left:
// a thread that is slowed down simply takes fewer. Both only read the picture and write
// disjoint rows of the target, so the rows need no lock; the call returns only after the
// worker's share is done.
#include "Renderers.h"
#include "RenderWorker.h"
#include "RowRenderers.h"

namespace {

// One frame's arguments and its shared rows, on the caller's stack for the worker's share.
struct SharedRender {
    const CDib* source;
    CDib* target;
    ViewWindow window;
    int quality;
    RenderSettings settings;
    RowStripes* stripes;
};

void RenderShare(void* context) {
    const SharedRender& r = *static_cast<const SharedRender*>(context);
    RenderAxisAlignedRows(*r.source, r.target, r.window, r.quality, r.settings, *r.stripes);
}

}  // namespace

bool RenderTransformed(const CDib& picture, CDib* target, const ViewWindow& window, int quality, FieldChoice field,
                       const RenderSettings& settings) {
    if (!settings.twoThreads || !target) {
        RenderAxisAligned(picture, target, window, kAllRows, quality, field, settings);
        return true;
    }
    // The two halves' rows, in stripes that either thread takes as it comes free.
    RowStripes stripes(target->Height(), kBothHalves, field, settings.upperHalfRowLater);
    SharedRender shared{&picture, target, window, quality, settings, &stripes};
    // The worker busy with another caller's frame, or no thread to be had: the calling
    // thread takes every stripe itself.
    WorkerJob job(TheRenderWorker(), RenderShare, &shared);
    RenderShare(&shared);
    return true;
}
