#include "ReadResult.h"

#include <cstdio>

#include "CDib.h"
#include "CrossPlatformMessages.h"

void ShowReadResultMessage(int code, const char* fileName) {
    switch (code) {
        case kReadOk: return;
        case kReadCompressed: ShowMessage("Can't read compressed images", kNoMessageCode); return;
        case kReadTooLarge: {
            char text[64];
            std::snprintf(text, sizeof text, "Images must be smaller than %d pixels", kMaxPictureSide);
            ShowMessage(text, kNoMessageCode);
            return;
        }
        case kReadFewColours: ShowMessage("Images must have 256 colors or more", kNoMessageCode); return;
        case kReadNoMemory: ShowMessage("Not enough memory to load image", kNoMessageCode); return;
        default: {
            // Unreadable files and pictures never created, and anything unforeseen, name the
            // code (and the file, which may be one of many in a show).
            char text[320];
            if (fileName && *fileName) {
                std::snprintf(text, sizeof text, "Can't read image file \"%s\"", fileName);
            } else {
                std::snprintf(text, sizeof text, "Can't read image file");
            }
            ShowMessage(text, code);
            return;
        }
    }
}
