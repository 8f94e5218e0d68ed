// BMP and Targa files written from a picture. False when the stream took fewer bytes
// than were written (a full disk, say).
#pragma once

#include "CDib.h"
#include "Stream.h"

bool WriteBmp(const CDib& picture, Stream& stream);
bool WriteTarga(const CDib& picture, Stream& stream);
