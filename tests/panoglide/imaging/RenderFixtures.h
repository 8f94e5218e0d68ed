// Pictures, windows and a plain reading of the box-filter rules for the renderer tests.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "CDib.h"
#include "Renderers.h"

// The tables' field codes: tens digit 1 one field from the units digit's row, tens digit 0
// a whole frame moved up by the units digit's half rows (0, 1, 10, 11).
inline FieldChoice FieldOfCode(int code) { return {code / 10 == 1, code % 10}; }

// A window with its turn and tilts left out is level.
using Window = ViewWindow;

// Every byte random (alpha included at 32 bits).
void FillRandom(CDib& dib, uint32_t seed);
// Every pixel the same colour.
void FillColour(CDib& dib, uint8_t blue, uint8_t green, uint8_t red, uint8_t alpha = 255);

// Pixel at column x of storage row `row` (row 0 is the bottom line).
const uint8_t* PixelAt(const CDib& dib, int x, int row);
std::vector<uint8_t> AllBytes(const CDib& dib);

// RenderTransformed with the two-thread settings given.
void RenderWithThreads(const CDib& source, CDib& target, const Window& win, int quality, int fieldCode,
                       bool multiProcess, bool offset = false);

// The filtered axis-aligned rules read literally, all rows, one thread: tables per column,
// vertical pass into a scratch row with the outside colour from the last source pixel on,
// horizontal pass with 20-bit reciprocals. The guard is made as long as the window needs.
void ReferenceBoxFilter(const CDib& source, CDib& target, const Window& win, int fieldCode);

// The rotated sampler's rules read literally, pixel by pixel in doubles, all rows of one
// thread's call (part 0): the trapezoid, the turn, the neighbour distances, the usable area
// and the bilinear or nearest sample.
void ReferenceRotated(const CDib& source, CDib& target, const Window& win, int quality, int fieldCode);
