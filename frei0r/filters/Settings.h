// frei0r parameter values turned into the numbers the overlay core works with. Doubles come
// in 0..1 (a percentage 0..100, a fraction of the frame), colours in 0..1 per channel.
#pragma once

#include <cstdint>
#include <string>

#include "Frei0rApi.h"

#include "PixelRules.h"

namespace frei0r_filters {

// 0..1 to 0..100, to the nearest whole percent. False when outside 0..1 or not a number.
bool PercentOf(double value, int& percent);
// A colour to 8-bit red, green and blue, each to the nearest step. False when a channel lies
// outside 0..1 or is not a number.
bool ColourBytes(const f0r_param_color_t& colour, uint8_t& red, uint8_t& green, uint8_t& blue);
// The placement's edges as fractions of the frame (0, 0, 1, 1 covers it exactly), each edge
// on the nearest pixel. Edges may lie outside the frame; only the part inside is drawn.
// False, with the reason, when an edge is not a number or the placement is empty.
bool PlacementOf(double left, double top, double right, double bottom, int frameWidth, int frameHeight,
                 overlay::PlacedRect& at, std::string& why);

// A record's placement on the frame: made on a 360 x 240 preview at scale 1, as a host that
// never opened the settings window renders it.
overlay::PlacedRect RecordPlacement(const overlay::Placement& placement, int frameWidth, int frameHeight);

}  // namespace frei0r_filters
