#include "CDib.h"

// Without a window system there is nothing to draw on.
void CDib::DrawRect(const DibRect&, const DibRect&, DrawContext) {}
