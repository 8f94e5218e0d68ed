// One reader per picture file format. Each reads through the cursor from the start of the
// file, leaves the picture bottom-up with blue first, and returns a ReadResult code.
#pragma once

#include "ByteCursor.h"
#include "CDib.h"

int ReadBmp(CDib& picture, ByteCursor& file);
int ReadTarga(CDib& picture, ByteCursor& file);
// What a TIFF file's tags said, for a decoder that reads the files this reader refuses.
struct TiffFindings {
    unsigned compression = 1;
    bool associatedAlpha = false;  // colours stored multiplied by alpha
};
// Refuses (kReadCompressed) compressed files and the kinds its rows would show wrongly.
int ReadTiff(CDib& picture, ByteCursor& file, TiffFindings* findings = nullptr);
int ReadPhotoshop(CDib& picture, ByteCursor& file);
// Photoshop files in CMYK mode, which the Photoshop reader refuses (24 bits, no profile).
int ReadPhotoshopCmyk(CDib& picture, ByteCursor& file);
// Run-length Targa (types 9, 10, 11), for files the plain Targa reader refuses.
int ReadTargaRunLength(CDib& picture, ByteCursor& file);
