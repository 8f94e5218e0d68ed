// The Intel JPEG Library calls as the picture reader uses them, declared from the
// library's published interface: the JPEG_CORE_PROPERTIES block, its enumerations and
// the three calls. The block's public fields keep their documented order and 32-bit
// layout, so any library of this interface can fill it; the library's own low-level
// state follows in space reserved here.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(_WIN32)
#define IJL_CALL __stdcall
#else
#define IJL_CALL
#endif

enum IJLIOTYPE : int {
    IJL_SETUP = -1,
    IJL_JFILE_READPARAMS = 0,
    IJL_JBUFF_READPARAMS = 1,
    IJL_JFILE_READWHOLEIMAGE = 2,
    IJL_JBUFF_READWHOLEIMAGE = 3,
};

enum IJL_COLOR : int {
    IJL_RGB = 1,
    IJL_BGR = 2,
    IJL_YCBCR = 3,
    IJL_G = 4,
    IJL_RGBA_FPX = 5,
    IJL_YCBCRA_FPX = 6,
    IJL_OTHER = 255,
};

enum IJL_JPGSUBSAMPLING : int {
    IJL_NONE = 0,
    IJL_411 = 1,
    IJL_422 = 2,
    IJL_4114 = 3,
    IJL_4224 = 4,
};

enum IJLERR : int {
    IJL_OK = 0,
    IJL_EXCEPTION_DETECTED = -1,
    IJL_UNSUPPORTED_BYTES_PER_PIXEL = -4,
    IJL_MEMORY_ERROR = -5,
    IJL_INVALID_JPEG_PROPERTIES = -8,
    IJL_INVALID_FILENAME = -10,
    IJL_ERR_NOT_JPEG = -13,
    IJL_ERR_DATA = -21,
    IJL_FILE_ERROR = -23,
    IJL_INTERNAL_ERROR = -24,
};

// Room for the library's low-level state; generous, so that libraries with a larger
// state than ours still fit.
constexpr size_t kIjlLowLevelBytes = 65536;

struct JPEG_CORE_PROPERTIES {
    int UseJPEGPROPERTIES;

    // The picture in memory.
    unsigned char* DIBBytes;
    int DIBWidth;
    int DIBHeight;  // positive: first row at DIBBytes is the top line
    int DIBPadBytes;
    int DIBChannels;
    IJL_COLOR DIBColor;
    IJL_JPGSUBSAMPLING DIBSubsampling;

    // The JPEG stream.
    const char* JPGFile;
    unsigned char* JPGBytes;
    int JPGSizeBytes;
    int JPGWidth;
    int JPGHeight;
    int JPGChannels;
    IJL_COLOR JPGColor;
    IJL_JPGSUBSAMPLING JPGSubsampling;
    int JPGThumbWidth;
    int JPGThumbHeight;

    int cconversion_reqd;
    int upsampling_reqd;
    int jquality;

    alignas(8) unsigned char jprops[kIjlLowLevelBytes];
};

#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(offsetof(JPEG_CORE_PROPERTIES, DIBBytes) == 4, "DIBBytes");
static_assert(offsetof(JPEG_CORE_PROPERTIES, DIBColor) == 24, "DIBColor");
static_assert(offsetof(JPEG_CORE_PROPERTIES, JPGFile) == 32, "JPGFile");
static_assert(offsetof(JPEG_CORE_PROPERTIES, JPGWidth) == 44, "JPGWidth");
static_assert(offsetof(JPEG_CORE_PROPERTIES, JPGChannels) == 52, "JPGChannels");
static_assert(offsetof(JPEG_CORE_PROPERTIES, JPGColor) == 56, "JPGColor");
static_assert(offsetof(JPEG_CORE_PROPERTIES, jquality) == 80, "jquality");
#endif

using IjlInitFunction = IJLERR(IJL_CALL*)(JPEG_CORE_PROPERTIES* properties);
using IjlReadFunction = IJLERR(IJL_CALL*)(JPEG_CORE_PROPERTIES* properties, IJLIOTYPE ioType);
using IjlFreeFunction = IJLERR(IJL_CALL*)(JPEG_CORE_PROPERTIES* properties);
