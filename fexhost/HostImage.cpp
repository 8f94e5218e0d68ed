/*
 * Holds the pixel memory of host images and copies pixels between images that may differ in depth,
 * stride and row order. The constructor settles the shape once, and the accessors and bitmap
 * header then report that settled shape. CopyTo adds call counts and timing around
 * CopyImagePixels, which works only through the interface and so accepts images that are not
 * HostImage.
 */
#include "HostImage.h"

#include <algorithm>
#include <cstring>

namespace fexhost {

namespace {
constexpr int32_t kMaxSide = 16384;
}

// Rounds up to a multiple of 4: 5 pixels at 24 bits are 15 bytes and give 16.
int32_t DefaultStride(int32_t width, int32_t bits) { return (width * (bits / 8) + 3) & ~3; }

bool ValidShape(const ImageShape& s) {
    // Checked first so that the products below stay small. With the stride limit, the largest
    // image is 65600 * 16384 bytes, which still fits in an int32_t.
    if (s.width <= 0 || s.height <= 0 || s.width > kMaxSide || s.height > kMaxSide) return false;
    if (s.bits != 24 && s.bits != 32) return false;
    const int32_t stride = s.stride == 0 ? DefaultStride(s.width, s.bits) : s.stride;
    return stride >= s.width * (s.bits / 8) && stride <= 4 * kMaxSide + 64;
}

HostImage::HostImage(const ImageShape& shape) : shape_(shape) {
    if (!ValidShape(shape_)) {
        // pixels_ stays empty here, so GetPixels returns null and CopyImagePixels refuses the
        // image.
        shape_.width = shape_.height = 0;
        shape_.stride = 0;
        return;
    }
    if (shape_.stride == 0) shape_.stride = DefaultStride(shape_.width, shape_.bits);
    pixels_.assign(size_t(shape_.stride) * size_t(shape_.height), 0);
    if (shape_.bits == 32)
        for (int32_t y = 0; y < shape_.height; ++y)
            for (int32_t x = 0; x < shape_.width; ++x) At(x, y)[3] = 255;
}

uint8_t* HostImage::At(int32_t x, int32_t y) {
    // In a bottom-up image of height 4, the top line y = 0 is memory row 3.
    const int32_t row = shape_.bottomUp ? shape_.height - 1 - y : y;
    return pixels_.data() + size_t(row) * shape_.stride + size_t(x) * (shape_.bits / 8);
}

RTFx::Code HostImage::GetBitmapInfoHeader(BITMAPINFOHEADER* out) {
    if (out == nullptr) return RTFx::kNoInterface;
    *out = {};
    out->biSize = sizeof(BITMAPINFOHEADER);
    out->biWidth = shape_.width;
    // A negative height is how a bitmap header says "top-down".
    out->biHeight = shape_.bottomUp ? shape_.height : -shape_.height;
    out->biPlanes = 1;
    out->biBitCount = WORD(shape_.bits);
    out->biCompression = BI_RGB;
    out->biSizeImage = DWORD(shape_.stride) * DWORD(shape_.height);
    return RTFx::kOk;
}

RTFx::Code HostImage::GetFormat(const GUID& iid, void** out) {
    // Counted before the checks, so refused calls are included.
    ++formatCalls;
    if (out == nullptr) return RTFx::kNoInterface;
    *out = nullptr;
    if (!RTFx::SameGuid(iid, RTFx::IID_IFormat) && !RTFx::SameGuid(iid, RTFx::IID_IObject)) return RTFx::kNoInterface;
    *out = static_cast<RTFx::IFormat*>(new HostFormat(shape_.width, shape_.height, shape_.bits));
    return RTFx::kOk;
}

RTFx::Code HostImage::CopyTo(RTFx::IImage* target, int32_t mode) {
    ++copyCalls;
    // The mode is only recorded; it does not change how the pixels are copied.
    lastCopyMode = mode;
    LARGE_INTEGER t0, t1;
    QueryPerformanceCounter(&t0);
    const RTFx::Code code = CopyImagePixels(this, target);
    QueryPerformanceCounter(&t1);
    // Ticks add up over calls, failed copies included.
    copyTicks += t1.QuadPart - t0.QuadPart;
    return code;
}

uint8_t* PixelAddress(RTFx::IImage* image, int32_t x, int32_t y) {
    const int32_t h = image->GetHeight();
    const int32_t row = image->IsBottomUp() ? h - 1 - y : y;
    return image->GetPixels() + ptrdiff_t(row) * image->GetStride() + ptrdiff_t(x) * (image->GetBitsPerPixel() / 8);
}

RTFx::Code CopyImagePixels(RTFx::IImage* source, RTFx::IImage* target) {
    if (source == nullptr || target == nullptr) return RTFx::kNoInterface;
    const int32_t sb = source->GetBitsPerPixel(), tb = target->GetBitsPerPixel();
    if ((sb != 24 && sb != 32) || (tb != 24 && tb != 32)) return RTFx::kNoInterface;
    if (source->GetPixels() == nullptr || target->GetPixels() == nullptr) return RTFx::kNoInterface;
    const int32_t w = std::min(source->GetWidth(), target->GetWidth());
    const int32_t h = std::min(source->GetHeight(), target->GetHeight());
    const int32_t sp = sb / 8, tp = tb / 8;
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* s = PixelAddress(source, 0, y);
        uint8_t* t = PixelAddress(target, 0, y);
        if (sb == tb) {
            // Equal depths copy whole rows, alpha included but not the stride padding. memmove
            // also allows source and target to be the same image.
            std::memmove(t, s, size_t(w) * sp);
            continue;
        }
        // Depths differ, so the pointers step by 3 and 4 bytes. Going to 32 bits sets alpha to
        // 255; going to 24 bits drops it.
        for (int32_t x = 0; x < w; ++x, s += sp, t += tp) {
            t[0] = s[0];
            t[1] = s[1];
            t[2] = s[2];
            if (tp == 4) t[3] = 255;
        }
    }
    return RTFx::kOk;
}

}  // namespace fexhost
