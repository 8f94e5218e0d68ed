/*
 * Opens a JPEG through the Windows Imaging Component and either reports its size and channel count
 * or copies its pixels into a caller's buffer. Both entry points go through Open, which maps each
 * kind of failure to an IJLERR. DecodeJpeg first brings grey and colour sources alike to one
 * top-down buffer of 4-byte BGRA pixels. Its row loop then handles clipping, padding and row
 * direction, while StorePixel produces the requested channel layout.
 */
#include "WicJpegDecoder.h"

#include <windows.h>
#include <wincodec.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "ComPtr.h"

namespace {

// COM for the length of one call, on whatever thread the caller uses. A thread already in
// another apartment keeps it (and COM stays usable).
class ComScope {
public:
    ComScope() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~ComScope() {
        // S_FALSE, meaning COM was already initialized in this mode, counts as success and needs
        // its own CoUninitialize. RPC_E_CHANGED_MODE is a failure that took no reference, so
        // nothing may be given back.
        if (SUCCEEDED(result_)) {
            CoUninitialize();
        }
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

private:
    HRESULT result_;
};

// Callers declare this after their ComScope, so its interface pointers are destroyed before
// CoUninitialize runs.
struct OpenJpeg {
    ComPtr<IWICImagingFactory> factory;
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    UINT width = 0;
    UINT height = 0;
    WICPixelFormatGUID format{};
};

IJLERR Open(const char* path, OpenJpeg* jpeg) {
    if (!path || !*path) {
        return IJL_INVALID_FILENAME;
    }
    // With -1 as input length the count includes the terminating null, so widePath ends up
    // terminated.
    int length = MultiByteToWideChar(CP_ACP, 0, path, -1, nullptr, 0);
    if (length <= 0) {
        return IJL_INVALID_FILENAME;
    }
    std::vector<wchar_t> widePath(static_cast<size_t>(length));
    MultiByteToWideChar(CP_ACP, 0, path, -1, widePath.data(), length);
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void**>(jpeg->factory.out())))) {
        return IJL_INTERNAL_ERROR;
    }
    if (FAILED(jpeg->factory->CreateDecoderFromFilename(widePath.data(), nullptr, GENERIC_READ,
                                                        WICDecodeMetadataCacheOnDemand, jpeg->decoder.out()))) {
        // Creating the decoder fails both for a missing file and for unreadable content; looking
        // up the attributes tells the two apart.
        return GetFileAttributesW(widePath.data()) == INVALID_FILE_ATTRIBUTES ? IJL_INVALID_FILENAME : IJL_ERR_NOT_JPEG;
    }
    // Imaging decodes many formats; this library reads JPEG only.
    GUID container{};
    if (FAILED(jpeg->decoder->GetContainerFormat(&container)) || !IsEqualGUID(container, GUID_ContainerFormatJpeg)) {
        return IJL_ERR_NOT_JPEG;
    }
    if (FAILED(jpeg->decoder->GetFrame(0, jpeg->frame.out())) ||
        FAILED(jpeg->frame->GetSize(&jpeg->width, &jpeg->height)) ||
        FAILED(jpeg->frame->GetPixelFormat(&jpeg->format))) {
        return IJL_ERR_DATA;
    }
    return IJL_OK;
}

// Writes one decoded BGRA pixel in the layout the caller asked for.
void StorePixel(const BYTE* bgra, unsigned char* out, int channels, IJL_COLOR colour) {
    switch (channels) {
        case 1:
            // Integer weights summing to 1000, with 500 added to round to nearest: pure red 255
            // gives (76245 + 500) / 1000 = 76, and white stays 255.
            out[0] = static_cast<unsigned char>((bgra[2] * 299 + bgra[1] * 587 + bgra[0] * 114 + 500) / 1000);
            break;
        case 3:
            out[0] = colour == IJL_RGB ? bgra[2] : bgra[0];
            out[1] = bgra[1];
            out[2] = colour == IJL_RGB ? bgra[0] : bgra[2];
            break;
        default:
            out[0] = bgra[0];
            out[1] = bgra[1];
            out[2] = bgra[2];
            out[3] = bgra[3];
            break;
    }
}

// StorePixel treats any count other than 1 and 3 as four channels, so this check must come before
// it.
bool LayoutSupported(int channels, IJL_COLOR colour) {
    return (channels == 3 && (colour == IJL_BGR || colour == IJL_RGB)) || (channels == 1 && colour == IJL_G) ||
           (channels == 4 && (colour == IJL_BGR || colour == IJL_OTHER));
}

}  // namespace

// The three outputs are written only on success. A format that is neither 8-bit grey nor 32-bit
// CMYK is reported as 3 channels.
IJLERR ReadJpegParameters(const char* path, int* width, int* height, int* channels) {
    ComScope com;
    OpenJpeg jpeg;
    IJLERR result = Open(path, &jpeg);
    if (result != IJL_OK) {
        return result;
    }
    *width = static_cast<int>(jpeg.width);
    *height = static_cast<int>(jpeg.height);
    *channels = IsEqualGUID(jpeg.format, GUID_WICPixelFormat8bppGray)    ? 1
                : IsEqualGUID(jpeg.format, GUID_WICPixelFormat32bppCMYK) ? 4
                                                                         : 3;
    return IJL_OK;
}

IJLERR DecodeJpeg(const char* path, unsigned char* pixels, int width, int height, int padBytes, int channels,
                  IJL_COLOR colour) {
    if (!pixels || width <= 0 || height == 0 || padBytes < 0) {
        return IJL_INVALID_JPEG_PROPERTIES;
    }
    if (!LayoutSupported(channels, colour)) {
        return IJL_UNSUPPORTED_BYTES_PER_PIXEL;
    }
    ComScope com;
    OpenJpeg jpeg;
    IJLERR result = Open(path, &jpeg);
    if (result != IJL_OK) {
        return result;
    }
    int rows = std::abs(height);
    // Nothing is scaled: a 100-pixel line in an 80-pixel buffer gives its first 80 pixels, and a
    // buffer larger than the image keeps its old bytes in the remainder.
    UINT copyWidth = jpeg.width < static_cast<UINT>(width) ? jpeg.width : static_cast<UINT>(width);
    UINT copyRows = jpeg.height < static_cast<UINT>(rows) ? jpeg.height : static_cast<UINT>(rows);
    UINT copyStride = copyWidth * 4;
    std::vector<BYTE> decoded;
    try {
        decoded.resize(static_cast<size_t>(copyStride) * copyRows);
    } catch (...) {
        return IJL_MEMORY_ERROR;
    }
    WICRect area{0, 0, static_cast<INT>(copyWidth), static_cast<INT>(copyRows)};
    if (IsEqualGUID(jpeg.format, GUID_WICPixelFormat8bppGray)) {
        // Grey is taken as it is and spread to BGRA here (not every format converter
        // offers grey to colour).
        if (FAILED(jpeg.frame->CopyPixels(&area, copyWidth, copyWidth * copyRows, decoded.data()))) {
            return IJL_ERR_DATA;
        }
        // Spreads in place from the last pixel to the first. Pixel i fills bytes 4i to 4i+3, never
        // below i, so grey bytes not yet read survive: i = 1 writes 4 to 7 while byte 0 still
        // waits.
        for (size_t i = static_cast<size_t>(copyWidth) * copyRows; i-- > 0;) {
            BYTE v = decoded[i];
            decoded[4 * i] = decoded[4 * i + 1] = decoded[4 * i + 2] = v;
            decoded[4 * i + 3] = 255;
        }
    } else {
        // Colour decoder output converts to 32-bit BGRA; the layout asked for is made from that.
        ComPtr<IWICFormatConverter> converter;
        if (FAILED(jpeg.factory->CreateFormatConverter(converter.out())) ||
            FAILED(converter->Initialize(jpeg.frame.get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone,
                                         nullptr, 0.0, WICBitmapPaletteTypeCustom))) {
            return IJL_UNSUPPORTED_BYTES_PER_PIXEL;
        }
        if (FAILED(converter->CopyPixels(&area, copyStride, static_cast<UINT>(decoded.size()), decoded.data()))) {
            return IJL_ERR_DATA;
        }
    }
    // Uses the caller's width, not the clipped one, so a narrower image still lands on the right
    // rows: 5 pixels of 3 channels plus 1 pad byte step 16 bytes.
    size_t stride = static_cast<size_t>(width) * channels + padBytes;
    for (UINT y = 0; y < copyRows; ++y) {
        size_t row = height > 0 ? y : static_cast<size_t>(rows) - 1 - y;
        unsigned char* out = pixels + row * stride;
        const BYTE* in = decoded.data() + static_cast<size_t>(y) * copyStride;
        for (UINT x = 0; x < copyWidth; ++x) {
            StorePixel(in + 4 * x, out + static_cast<size_t>(x) * channels, channels, colour);
        }
    }
    return IJL_OK;
}
