// The renderers' row loops, which take their rows in stripes: RenderTransformed shares one
// RowStripes between the calling thread and the render worker; the renderers' own entries
// give each call the rows of its part.
#pragma once

#include "Renderers.h"
#include "RenderRows.h"

bool RenderAxisAlignedRows(const CDib& picture, CDib* target, const ViewWindow& window, int quality,
                           const RenderSettings& settings, RowStripes& stripes);
bool RenderRotatedRows(const CDib& picture, CDib* target, const ViewWindow& window, int quality,
                       const RenderSettings& settings, RowStripes& stripes);

// The settings' level, lowered to what this processor runs.
inline SimdLevel UsableSimdLevel(const RenderSettings& settings) {
    const SimdLevel machine = ActiveSimdLevel();
    return settings.simd < machine ? settings.simd : machine;
}
