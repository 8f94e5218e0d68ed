// The three renderers: each fills the rows of a 32-bit target with what a window over a
// picture sees. RenderTransformed is the one callers use; it splits the frame between the
// calling thread and the render worker when the settings ask for two threads and hands
// each half to RenderAxisAligned, which passes turned and tilted windows (or pictures
// marked for the general transform) on to RenderRotated.
#pragma once

#include <cstddef>
#include <cstdint>

#include "CDib.h"
#include "RenderRows.h"
#include "SimdLevel.h"

// The window over the picture, in picture pixels: (x0, y0) its lower-left corner, y counted
// upward like the stored rows; w and h its size; rotZ turns it, rotX and rotY tilt it into
// a trapezoid (degrees).
struct ViewWindow {
    float x0, y0, w, h;
    float rotZ = 0, rotX = 0, rotY = 0;
};

// How a frame is shared between threads; the show fills it from its settings.
struct RenderSettings {
    // The lower half on the render worker, the upper half on the calling thread.
    bool twoThreads = false;
    // The upper half starts one row later.
    bool upperHalfRowLater = false;
    // The vector instructions the renderers may use, never above what the processor runs.
    SimdLevel simd = ActiveSimdLevel();
    // Where the rows go when not into the target's own memory: row r (0 the bottom line) at
    // rows + r * rowStep, a frame of the target's size (a negative step for one stored top
    // line first). A frame copied out row by row anyway is rendered there instead.
    uint8_t* rows = nullptr;
    ptrdiff_t rowStep = 0;
};

// The memory target row r is rendered into.
inline uint8_t* TargetRow(CDib* target, const RenderSettings& settings, int r) {
    return settings.rows ? settings.rows + settings.rowStep * r : target->RowPtr(r);
}

// field: the whole frame (perhaps moved up half a row) or one field's rows (RenderRows.h).
bool RenderTransformed(const CDib& picture, CDib* target, const ViewWindow& window, int quality, FieldChoice field,
                       const RenderSettings& settings);
// part: every row, or the lower or the upper half (the two threads' shares).
bool RenderAxisAligned(const CDib& picture, CDib* target, const ViewWindow& window, RenderPart part, int quality,
                       FieldChoice field, const RenderSettings& settings = RenderSettings());
bool RenderRotated(const CDib& picture, CDib* target, const ViewWindow& window, RenderPart part, int quality,
                   FieldChoice field, const RenderSettings& settings = RenderSettings());
