// The system decoder on Windows: the Windows Imaging Component, reading the file from
// memory, its first frame converted to blue, green, red, alpha.
#include <windows.h>
#include <wincodec.h>

#include <new>

#include "ComPtr.h"
#include "SystemDecoder.h"

namespace {

// COM for the length of one decode, on whatever thread the caller uses. A thread already
// in another apartment keeps it (and COM stays usable).
class ComScope {
public:
    ComScope() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~ComScope() {
        if (SUCCEEDED(result_)) {
            CoUninitialize();
        }
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

private:
    HRESULT result_;
};

// The component decodes more than these (and Wine's has a Targa decoder Windows lacks); the
// built-in readers own every other format.
bool ContainerTaken(const GUID& container) {
    return IsEqualGUID(container, GUID_ContainerFormatPng) || IsEqualGUID(container, GUID_ContainerFormatGif) ||
           IsEqualGUID(container, GUID_ContainerFormatTiff) || IsEqualGUID(container, GUID_ContainerFormatBmp);
}

// Formats whose colours are multiplied by alpha: the converter divides them out itself.
bool Premultiplied(const WICPixelFormatGUID& format) {
    return IsEqualGUID(format, GUID_WICPixelFormat32bppPBGRA) || IsEqualGUID(format, GUID_WICPixelFormat32bppPRGBA) ||
           IsEqualGUID(format, GUID_WICPixelFormat64bppPRGBA) ||
           IsEqualGUID(format, GUID_WICPixelFormat128bppPRGBAFloat);
}

}  // namespace

int DecodeWithSystem(const uint8_t* data, size_t size, const SystemDecodeHints&, DecodedPicture* picture) {
    if (size > MAXDWORD) {
        return kReadUnreadable;
    }
    ComScope com;
    ComPtr<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                factory.out_void()))) {
        return kReadUnreadable;
    }
    ComPtr<IWICStream> stream;
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    GUID container{};
    if (FAILED(factory->CreateStream(stream.out())) ||
        FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(data), static_cast<DWORD>(size))) ||
        FAILED(
            factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand, decoder.out())) ||
        FAILED(decoder->GetContainerFormat(&container)) || !ContainerTaken(container) ||
        FAILED(decoder->GetFrame(0, frame.out()))) {
        return kReadUnreadable;
    }
    UINT width = 0, height = 0;
    WICPixelFormatGUID format{};
    if (FAILED(frame->GetSize(&width, &height)) || FAILED(frame->GetPixelFormat(&format))) {
        return kReadUnreadable;
    }
    if (width > static_cast<UINT>(kMaxPictureSide) || height > static_cast<UINT>(kMaxPictureSide)) {
        return kReadTooLarge;
    }
    if (width == 0 || height == 0) {
        return kReadUnreadable;
    }
    const UINT stride = width * 4;
    try {
        picture->bgra.assign(static_cast<size_t>(stride) * height, 0);
    } catch (const std::bad_alloc&) {
        return kReadNoMemory;
    }
    WICRect whole{0, 0, static_cast<INT>(width), static_cast<INT>(height)};
    const UINT bytes = static_cast<UINT>(picture->bgra.size());
    if (IsEqualGUID(format, GUID_WICPixelFormat8bppGray)) {
        // Grey is taken as it is and spread here: not every converter offers grey to colour.
        std::vector<BYTE> grey;
        try {
            grey.resize(static_cast<size_t>(width) * height);
        } catch (const std::bad_alloc&) {
            return kReadNoMemory;
        }
        if (FAILED(frame->CopyPixels(&whole, width, static_cast<UINT>(grey.size()), grey.data()))) {
            return kReadUnreadable;
        }
        for (size_t i = 0; i < grey.size(); ++i) {
            BYTE* p = &picture->bgra[4 * i];
            p[0] = p[1] = p[2] = grey[i];
            p[3] = 255;
        }
    } else {
        ComPtr<IWICFormatConverter> converter;
        if (FAILED(factory->CreateFormatConverter(converter.out())) ||
            FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr,
                                         0.0, WICBitmapPaletteTypeCustom)) ||
            FAILED(converter->CopyPixels(&whole, stride, bytes, picture->bgra.data()))) {
            return kReadUnreadable;
        }
    }
    picture->width = static_cast<int>(width);
    picture->height = static_cast<int>(height);
    picture->alphaAsStored = !Premultiplied(format);
    return kReadOk;
}
