// One reader per picture file format. Each reads through the cursor from the start of the
// file, leaves the picture bottom-up with blue first, and returns a ReadResult code.
#pragma once

#include "ByteCursor.h"
#include "CDib.h"

int ReadBmp(CDib& picture, ByteCursor& file);
int ReadTarga(CDib& picture, ByteCursor& file);
int ReadTiff(CDib& picture, ByteCursor& file);
int ReadPhotoshop(CDib& picture, ByteCursor& file);
