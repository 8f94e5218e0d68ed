// The controls of a settings window start below its preview, whatever the dialog units give.
// A template places them in dialog units while the preview has its size in pixels; where a
// unit comes out shorter than on Windows (Wine's do, about 1.5 pixels high), the top row of
// controls lands on the preview's lower edge and takes the mouse there.
#pragma once

#include <windows.h>

namespace overlay {

// The air between the preview's border and the first control, as Windows' units leave it.
constexpr int kControlGap = 4;

// Moves every control of `dialog` down by the same distance, and lengthens the window by it
// (keeping it centred where it was), so that the topmost control starts kControlGap pixels
// below client row `previewBottom` (the first row under the preview) or lower; a layout that
// already does is left alone. Gives the distance moved.
int KeepControlsBelow(HWND dialog, int previewBottom);

}  // namespace overlay
