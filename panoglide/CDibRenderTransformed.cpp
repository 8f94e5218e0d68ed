// RenderTransformed: the whole target, on one thread or split between the calling thread
// (upper rows) and one worker thread (lower rows). Both only read the picture and write
// disjoint rows of the target, so no lock is needed.
#include <thread>

#include "CDib.h"
#include "ShowGlobals.h"

bool CDib::RenderTransformed(CDib* target, float x0, float y0, float w, float h, float rotZ, float rotX,
                             float rotY, int quality, int fieldCode) const {
    if (!gMultiProcess) {
        RenderAxisAligned(target, x0, y0, w, h, rotZ, rotX, rotY, 0, quality, fieldCode);
        return true;
    }
    auto lowerHalf = [=] { RenderAxisAligned(target, x0, y0, w, h, rotZ, rotX, rotY, 1, quality, fieldCode); };
    std::thread worker;
    try {
        worker = std::thread(lowerHalf);
    } catch (...) {
        // No thread to be had: the calling thread renders both halves.
    }
    if (!worker.joinable()) {
        lowerHalf();
    }
    RenderAxisAligned(target, x0, y0, w, h, rotZ, rotX, rotY, 2, quality, fieldCode);
    if (worker.joinable()) {
        worker.join();
    }
    return true;
}
