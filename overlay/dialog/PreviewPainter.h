// Paints the settings window's preview: the host's sample frame (or the text saying it did
// not come), the overlay at its placement with the editor's frame and handles, and the
// TV-safe bands, into a bitmap drawn at client (9, 9).
#pragma once

#include <windows.h>

#include "GdiPlusObjects.h"
#include "OverlayRecord.h"
#include "PlacementEditor.h"

namespace overlay {

struct PreviewScene {
    PreviewSize size;
    const Bitmap* sample = nullptr;   // null: the host gave no sample frame
    const Bitmap* overlay = nullptr;  // processed, at the placement's size
    Placement placement;
    bool frame = false;
    bool tvSafe = false;
};

// The (Pw + 2) x (Ph + 2) preview bitmap with its one-pixel black border.
BitmapPtr PaintPreviewBitmap(const PreviewScene& scene);
// Draws the preview bitmap into the window at client (9, 9).
void DrawPreview(HDC dc, const Bitmap& preview);
// The client rectangle the preview covers.
RECT PreviewRect(PreviewSize size);

extern const wchar_t kNoSampleText[];

}  // namespace overlay
