// Outside Windows the JPEG library is libjpeg-turbo, offered through the same three Intel
// JPEG Library calls the reader drives on Windows. Each read opens the file again, so the
// properties block carries no state of ours between calls, as with TarnwickJpeg.
#include <turbojpeg.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "JpegDll.h"

namespace {

// JPEG files above this size are not pictures this reader takes (8192 × 8192 at any
// reasonable quality is far smaller).
constexpr long kMaxJpegBytes = 512L * 1024 * 1024;

// Owns one TurboJPEG decompressor, so the early returns in the functions below need no cleanup of
// their own. The handle is null when creation failed, which callers test before use. Copying is
// barred because two owners would destroy the same handle twice.
struct TurboHandle {
    tjhandle handle = tjInitDecompress();
    ~TurboHandle() {
        if (handle) tjDestroy(handle);
    }
    TurboHandle() = default;
    TurboHandle(const TurboHandle&) = delete;
    TurboHandle& operator=(const TurboHandle&) = delete;
};

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Finds the size by seeking to the end, then reads the file in one piece. The contents of `bytes`
// count only when the result is IJL_OK.
IJLERR ReadWholeFile(const char* path, std::vector<unsigned char>* bytes) {
    if (!path || !*path) return IJL_INVALID_FILENAME;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "rb"));
    if (!file) return IJL_INVALID_FILENAME;
    if (std::fseek(file.get(), 0, SEEK_END) != 0) return IJL_FILE_ERROR;
    const long size = std::ftell(file.get());
    // A failed ftell gives -1 and an empty file 0, so one test turns away both, along with files
    // over the limit.
    if (size <= 0 || size > kMaxJpegBytes || std::fseek(file.get(), 0, SEEK_SET) != 0) return IJL_ERR_NOT_JPEG;
    try {
        // Caught here so that a failed allocation reports a memory error; left to TurboRead's
        // handler it would become the general exception code.
        bytes->resize(static_cast<size_t>(size));
    } catch (...) {
        return IJL_MEMORY_ERROR;
    }
    if (std::fread(bytes->data(), 1, bytes->size(), file.get()) != bytes->size()) return IJL_FILE_ERROR;
    return IJL_OK;
}

// The TurboJPEG header call fills all four fields; `subsampling` is received but not used
// afterwards.
struct JpegHeader {
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
};

IJLERR ReadHeader(tjhandle tj, const std::vector<unsigned char>& bytes, JpegHeader* header) {
    if (tjDecompressHeader3(tj, bytes.data(), static_cast<unsigned long>(bytes.size()), &header->width, &header->height,
                            &header->subsampling, &header->colourspace) != 0) {
        return IJL_ERR_NOT_JPEG;
    }
    return IJL_OK;
}

// Four means CMYK or YCCK, the test Decode uses to pick its conversion; RGB and YCbCr both fall
// through to three.
int ChannelsOf(int colourspace) {
    if (colourspace == TJCS_GRAY) return 1;
    if (colourspace == TJCS_CMYK || colourspace == TJCS_YCCK) return 4;
    return 3;
}

bool LayoutSupported(int channels, IJL_COLOR colour) {
    return (channels == 3 && (colour == IJL_BGR || colour == IJL_RGB)) || (channels == 1 && colour == IJL_G);
}

// CMYK as Adobe's files store it (inverted) to blue, green, red.
void CmykToBgr(const unsigned char* cmyk, unsigned char* out, IJL_COLOR colour) {
    // With inverted inks 255 means none, so a plain product darkens by black: 255, 128, 0 with k =
    // 128 gives red 128, green 64, blue 0.
    const int k = cmyk[3];
    const unsigned char r = static_cast<unsigned char>(cmyk[0] * k / 255);
    const unsigned char g = static_cast<unsigned char>(cmyk[1] * k / 255);
    const unsigned char b = static_cast<unsigned char>(cmyk[2] * k / 255);
    out[0] = colour == IJL_RGB ? r : b;
    out[1] = g;
    out[2] = colour == IJL_RGB ? b : r;
}

// Checks the caller's layout before opening the file, then reads file and header afresh. Pixels go
// straight into the caller's rows when size and direction match, otherwise through a temporary
// picture.
IJLERR Decode(JPEG_CORE_PROPERTIES* p) {
    // A negative height asks for bottom-up rows; the count drops the sign, and the sign itself is
    // looked at again below.
    const int rows = std::abs(p->DIBHeight);
    if (!p->DIBBytes || p->DIBWidth <= 0 || rows == 0 || p->DIBPadBytes < 0) return IJL_INVALID_JPEG_PROPERTIES;
    if (!LayoutSupported(p->DIBChannels, p->DIBColor)) return IJL_UNSUPPORTED_BYTES_PER_PIXEL;
    std::vector<unsigned char> bytes;
    if (IJLERR r = ReadWholeFile(p->JPGFile, &bytes); r != IJL_OK) return r;
    TurboHandle tj;
    if (!tj.handle) return IJL_INTERNAL_ERROR;
    JpegHeader header;
    if (IJLERR r = ReadHeader(tj.handle, bytes, &header); r != IJL_OK) return r;

    // TurboJPEG does not turn CMYK into RGB, so such files are decoded as four channels and
    // converted pixel by pixel further down.
    const bool cmyk = ChannelsOf(header.colourspace) == 4;
    const int format = cmyk                     ? TJPF_CMYK
                       : p->DIBChannels == 1    ? TJPF_GRAY
                       : p->DIBColor == IJL_RGB ? TJPF_RGB
                                                : TJPF_BGR;
    const int decodedChannels = tjPixelSize[format];
    // Bytes from one row to the next: 5 pixels of 3 channels with 1 byte of padding make 16.
    const size_t stride = static_cast<size_t>(p->DIBWidth) * p->DIBChannels + p->DIBPadBytes;
    // The decoder writes the full size named in the header it has just read, so the direct path
    // needs that size to equal the caller's rows exactly.
    const bool direct = !cmyk && p->DIBHeight > 0 && header.width == p->DIBWidth && header.height == rows;
    // A damaged stream still leaves what could be decoded in the rows.
    if (direct) {
        // TurboJPEG returns nonzero for warnings as well as errors, so IJL_ERR_DATA can come with
        // a usable picture.
        const int r = tjDecompress2(tj.handle, bytes.data(), static_cast<unsigned long>(bytes.size()), p->DIBBytes,
                                    header.width, static_cast<int>(stride), header.height, format, 0);
        return r == 0 ? IJL_OK : IJL_ERR_DATA;
    }
    // Any other layout goes through a picture of the JPEG's own size, clipped to the rows
    // and columns given.
    std::vector<unsigned char> decoded;
    try {
        // The cast comes first so the whole product is computed as size_t. The buffer starts
        // zeroed, leaving samples that a damaged stream never reaches at 0.
        decoded.resize(static_cast<size_t>(header.width) * header.height * decodedChannels);
    } catch (...) {
        return IJL_MEMORY_ERROR;
    }
    const int r = tjDecompress2(tj.handle, bytes.data(), static_cast<unsigned long>(bytes.size()), decoded.data(),
                                header.width, header.width * decodedChannels, header.height, format, 0);
    // The smaller extent wins: a JPEG 100 wide copies 80 columns into an 80-wide picture, while a
    // narrower one leaves the remaining columns untouched.
    const int copyWidth = header.width < p->DIBWidth ? header.width : p->DIBWidth;
    const int copyRows = header.height < rows ? header.height : rows;
    for (int y = 0; y < copyRows; ++y) {
        const size_t row = p->DIBHeight > 0 ? static_cast<size_t>(y) : static_cast<size_t>(rows - 1 - y);
        unsigned char* out = p->DIBBytes + row * stride;
        const unsigned char* in = decoded.data() + static_cast<size_t>(y) * header.width * decodedChannels;
        if (cmyk) {
            for (int x = 0; x < copyWidth; ++x) CmykToBgr(in + 4 * x, out + 3 * x, p->DIBColor);
        } else {
            std::memcpy(out, in, static_cast<size_t>(copyWidth) * decodedChannels);
        }
    }
    return r == 0 ? IJL_OK : IJL_ERR_DATA;
}

// Has to run before the caller sets its own fields, since it clears the path and the picture
// pointer. The reserved `jprops` space is left alone.
IJLERR TurboInit(JPEG_CORE_PROPERTIES* p) {
    if (!p) return IJL_INVALID_JPEG_PROPERTIES;
    // The interface's documented defaults.
    p->UseJPEGPROPERTIES = 0;
    p->DIBBytes = nullptr;
    p->DIBWidth = 0;
    p->DIBHeight = 0;
    p->DIBPadBytes = 0;
    p->DIBChannels = 3;
    p->DIBColor = IJL_BGR;
    p->DIBSubsampling = IJL_NONE;
    p->JPGFile = nullptr;
    p->JPGBytes = nullptr;
    p->JPGSizeBytes = 0;
    p->JPGWidth = 0;
    p->JPGHeight = 0;
    p->JPGChannels = 3;
    p->JPGColor = IJL_YCBCR;
    p->JPGSubsampling = IJL_411;
    p->JPGThumbWidth = 0;
    p->JPGThumbHeight = 0;
    p->cconversion_reqd = 1;
    p->upsampling_reqd = 1;
    p->jquality = 75;
    return IJL_OK;
}

// Callers ask for the parameters first, size their picture from them, fill the DIB fields and then
// ask for the whole image. Exceptions become a result code, as callers check only those.
IJLERR TurboRead(JPEG_CORE_PROPERTIES* p, IJLIOTYPE ioType) {
    if (!p) return IJL_INVALID_JPEG_PROPERTIES;
    try {
        switch (ioType) {
            case IJL_JFILE_READPARAMS: {
                std::vector<unsigned char> bytes;
                if (IJLERR r = ReadWholeFile(p->JPGFile, &bytes); r != IJL_OK) return r;
                TurboHandle tj;
                if (!tj.handle) return IJL_INTERNAL_ERROR;
                JpegHeader header;
                if (IJLERR r = ReadHeader(tj.handle, bytes, &header); r != IJL_OK) return r;
                // Written only after every check has passed, so a failed read leaves the earlier
                // values in place.
                p->JPGWidth = header.width;
                p->JPGHeight = header.height;
                p->JPGChannels = ChannelsOf(header.colourspace);
                // Four-channel files are also reported as IJL_YCBCR; Decode goes by the
                // colourspace in the file, not by this field.
                p->JPGColor = p->JPGChannels == 1 ? IJL_G : IJL_YCBCR;
                return IJL_OK;
            }
            case IJL_JFILE_READWHOLEIMAGE: return Decode(p);
            default:
                // Buffer reads, scaled reads and thumbnails are not offered.
                return IJL_INVALID_JPEG_PROPERTIES;
        }
    } catch (...) {
        return IJL_EXCEPTION_DETECTED;
    }
}

// Nothing to release: each read has already freed its decompressor and buffers by the time it
// returns.
IJLERR TurboFree(JPEG_CORE_PROPERTIES* p) { return p ? IJL_OK : IJL_INVALID_JPEG_PROPERTIES; }

// The library is linked in: "loading" it only hands out its calls.
int gLinkedLibrary = 0;

}  // namespace

// Fills in all three calls and cannot fail. The handle is merely a non-null address; nothing is
// read through it.
bool LoadPlatformJpegLibrary(JpegLibrary* library) {
    library->handle = &gLinkedLibrary;
    library->ijlInit = TurboInit;
    library->ijlRead = TurboRead;
    library->ijlFree = TurboFree;
    return true;
}

// Only the handle is cleared; the call pointers remain valid because the code is part of the
// program.
void UnloadPlatformJpegLibrary(JpegLibrary* library) { library->handle = nullptr; }
