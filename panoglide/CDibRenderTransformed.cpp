// RenderTransformed: the whole target, on one thread or split between the calling thread
// (upper rows) and the render worker (lower rows). Both only read the picture and write
// disjoint rows of the target, so the rows need no lock; the call returns only after the
// worker's half is done.
#include "CDib.h"
#include "RenderWorker.h"
#include "ShowGlobals.h"

namespace {

// One call's arguments, on the caller's stack for the worker's half.
struct HalfRender {
    const CDib* source;
    CDib* target;
    float x0, y0, w, h, rotZ, rotX, rotY;
    int part, quality, fieldCode;
};

void RenderHalf(void* context) {
    const HalfRender& r = *static_cast<const HalfRender*>(context);
    r.source->RenderAxisAligned(r.target, r.x0, r.y0, r.w, r.h, r.rotZ, r.rotX, r.rotY, r.part, r.quality,
                                r.fieldCode);
}

}  // namespace

bool CDib::RenderTransformed(CDib* target, float x0, float y0, float w, float h, float rotZ, float rotX,
                             float rotY, int quality, int fieldCode) const {
    if (!gMultiProcess) {
        RenderAxisAligned(target, x0, y0, w, h, rotZ, rotX, rotY, 0, quality, fieldCode);
        return true;
    }
    HalfRender lower{this, target, x0, y0, w, h, rotZ, rotX, rotY, 1, quality, fieldCode};
    HalfRender upper = lower;
    upper.part = 2;
    // The worker busy with another caller's frame, or no thread to be had: the calling
    // thread renders both halves.
    WorkerJob job(TheRenderWorker(), RenderHalf, &lower);
    if (!job.Posted()) RenderHalf(&lower);
    RenderHalf(&upper);
    return true;
}
