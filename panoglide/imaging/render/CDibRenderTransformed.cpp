// RenderTransformed: the whole target, on one thread or split between the calling thread
// (upper rows) and the render worker (lower rows). Both only read the picture and write
// disjoint rows of the target, so the rows need no lock; the call returns only after the
// worker's half is done.
#include "Renderers.h"
#include "RenderWorker.h"

namespace {

// One call's arguments, on the caller's stack for the worker's half.
struct HalfRender {
    const CDib* source;
    CDib* target;
    ViewWindow window;
    int part, quality, fieldCode;
    RenderSettings settings;
};

void RenderHalf(void* context) {
    const HalfRender& r = *static_cast<const HalfRender*>(context);
    RenderAxisAligned(*r.source, r.target, r.window, r.part, r.quality, r.fieldCode, r.settings);
}

}  // namespace

bool RenderTransformed(const CDib& picture, CDib* target, const ViewWindow& window, int quality, int fieldCode,
                       const RenderSettings& settings) {
    if (!settings.twoThreads) {
        RenderAxisAligned(picture, target, window, 0, quality, fieldCode, settings);
        return true;
    }
    HalfRender lower{&picture, target, window, 1, quality, fieldCode, settings};
    HalfRender upper = lower;
    upper.part = 2;
    // The worker busy with another caller's frame, or no thread to be had: the calling
    // thread renders both halves.
    WorkerJob job(TheRenderWorker(), RenderHalf, &lower);
    if (!job.Posted()) RenderHalf(&lower);
    RenderHalf(&upper);
    return true;
}
