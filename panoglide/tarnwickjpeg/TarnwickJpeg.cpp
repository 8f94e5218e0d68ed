// The three Intel JPEG Library calls Panoglide uses. Each read opens the file again, so
// the properties block carries no state of ours between calls.
#include <windows.h>

#include "IjlInterface.h"
#include "WicJpegDecoder.h"

extern "C" {

// Call this before the first read: it sets the listed fields to a block with no file and no pixel
// buffer, and leaves the others untouched.
IJLERR __stdcall ijlInit(JPEG_CORE_PROPERTIES* properties) {
    if (!properties) {
        return IJL_INVALID_JPEG_PROPERTIES;
    }
    // The interface's documented defaults.
    properties->UseJPEGPROPERTIES = 0;
    // With no buffer and a zero size, the caller has to fill in the DIB fields before asking for
    // the whole image.
    properties->DIBBytes = nullptr;
    properties->DIBWidth = 0;
    properties->DIBHeight = 0;
    properties->DIBPadBytes = 0;
    properties->DIBChannels = 3;
    properties->DIBColor = IJL_BGR;
    properties->DIBSubsampling = IJL_NONE;
    properties->JPGFile = nullptr;
    properties->JPGBytes = nullptr;
    properties->JPGSizeBytes = 0;
    properties->JPGWidth = 0;
    properties->JPGHeight = 0;
    properties->JPGChannels = 3;
    properties->JPGColor = IJL_YCBCR;
    properties->JPGSubsampling = IJL_411;
    properties->JPGThumbWidth = 0;
    properties->JPGThumbHeight = 0;
    properties->cconversion_reqd = 1;
    properties->upsampling_reqd = 1;
    properties->jquality = 75;
    return IJL_OK;
}

// Reading takes two calls. The parameter read reports the size and channels of JPGFile; the caller
// then provides a matching buffer through the DIB fields, and the whole-image read decodes into
// it. JPGFile must still be set for the second call, since it is used again.
IJLERR __stdcall ijlRead(JPEG_CORE_PROPERTIES* properties, IJLIOTYPE ioType) {
    if (!properties) {
        return IJL_INVALID_JPEG_PROPERTIES;
    }
    // No exception may leave the library.
    try {
        switch (ioType) {
            case IJL_JFILE_READPARAMS: {
                int width = 0, height = 0, channels = 0;
                IJLERR result = ReadJpegParameters(properties->JPGFile, &width, &height, &channels);
                // The fields change only on success, so a failed read leaves the earlier values in
                // the block and the caller must check the result.
                if (result == IJL_OK) {
                    properties->JPGWidth = width;
                    properties->JPGHeight = height;
                    properties->JPGChannels = channels;
                    // One channel is reported as grey and every other count as YCbCr.
                    properties->JPGColor = channels == 1 ? IJL_G : IJL_YCBCR;
                }
                return result;
            }
            case IJL_JFILE_READWHOLEIMAGE:
                // The target's size, padding, channels and colour order come from the caller's
                // fields, not from what the parameter read found.
                return DecodeJpeg(properties->JPGFile, properties->DIBBytes, properties->DIBWidth,
                                  properties->DIBHeight, properties->DIBPadBytes, properties->DIBChannels,
                                  properties->DIBColor);
            default:
                // Buffer reads, scaled reads and thumbnails are not offered.
                return IJL_INVALID_JPEG_PROPERTIES;
        }
    } catch (...) {
        // Whatever was thrown becomes an error code, because the caller across this C interface
        // can only handle a returned result.
        return IJL_EXCEPTION_DETECTED;
    }
}

// There is nothing to release, so this only checks the pointer; the pixel buffer stays the
// caller's to free.
IJLERR __stdcall ijlFree(JPEG_CORE_PROPERTIES* properties) { return properties ? IJL_OK : IJL_INVALID_JPEG_PROPERTIES; }

}  // extern "C"
