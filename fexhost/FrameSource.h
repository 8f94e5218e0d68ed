// What the command line feeds an effect as its input frame: a solid colour, the test
// pattern, or a picture file.
#pragma once

#include "HostImage.h"
#include "ImageFile.h"

namespace fexhost {

void FillColour(RTFx::IImage* image, uint8_t red, uint8_t green, uint8_t blue);
// Colour bars over the upper part, then a hue sweep and a grey ramp, with a white frame
// line at the edges, so that an overlay's position and blending show at a glance.
void DrawTestPattern(RTFx::IImage* image);
// The picture's top-left part into the image (alpha too, on a 32-bit image).
void PutPicture(RTFx::IImage* image, const Picture& picture);

}  // namespace fexhost
