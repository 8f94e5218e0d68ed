#include "AviFileReader.h"

#include "MovieFileBytes.h"
#include "MovieFileCheck.h"

namespace keyloom {

namespace {

constexpr long kOpenFailed = static_cast<long>(0x80004005);

// Where the pixels of a packed device-independent bitmap start: after the header, the
// colour masks of a bit-fields bitmap and the colour table.
const uint8_t* PackedDibBits(const BITMAPINFOHEADER* h) {
    if (h->biSize < sizeof(BITMAPINFOHEADER)) return nullptr;
    size_t offset = h->biSize;
    if (h->biCompression == BI_BITFIELDS && h->biSize == sizeof(BITMAPINFOHEADER)) offset += 3 * sizeof(DWORD);
    DWORD colours = h->biClrUsed;
    if (colours == 0 && h->biBitCount <= 8) colours = 1u << h->biBitCount;
    if (colours > 256) return nullptr;
    offset += colours * sizeof(RGBQUAD);
    return reinterpret_cast<const uint8_t*>(h) + offset;
}

}  // namespace

long AviFileReader::Open(const wchar_t* path) {
    Close();
    // The system's AVI library takes a file's lists, stream headers and index on trust and
    // faults, fails assertions or frees memory twice on damaged ones: only a sound file
    // reaches it.
    if (!path || CheckMovieFileAt(path, true)) return kOpenFailed;
    AVIFileInit();
    libraryStarted_ = true;
    if (AVIStreamOpenFromFileW(&stream_, path, streamtypeVIDEO, 0, OF_READ, nullptr) != 0 || !stream_) {
        stream_ = nullptr;
        return kOpenFailed;
    }
    if (AVIStreamInfoW(stream_, &info_, sizeof info_) != 0) return kOpenFailed;
    width_ = info_.rcFrame.right - info_.rcFrame.left;
    height_ = info_.rcFrame.bottom - info_.rcFrame.top;
    count_ = static_cast<int>(info_.dwLength);
    // A damaged header can claim any size; such a stream is not opened rather than read
    // into a section of the wrong size.
    if (width_ <= 0 || height_ <= 0 || width_ > kMaxFrameSide || height_ > kMaxFrameSide || count_ < 0)
        return kOpenFailed;

    dc_ = CreateCompatibleDC(nullptr);
    if (!dc_) return kOpenFailed;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = width_;
    bi.bmiHeader.biHeight = height_;  // bottom-up
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    section_ = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, &sectionBits_, nullptr, 0);
    if (!section_ || !sectionBits_) return kOpenFailed;
    previousBitmap_ = SelectObject(dc_, section_);
    drawDib_ = DrawDibOpen();
    if (!drawDib_) return kOpenFailed;

    decompressor_ = AVIStreamGetFrameOpen(stream_, nullptr);
    return decompressor_ ? 0 : kOpenFailed;
}

void AviFileReader::Close() {
    if (decompressor_) AVIStreamGetFrameClose(decompressor_);
    decompressor_ = nullptr;
    if (drawDib_) DrawDibClose(drawDib_);
    drawDib_ = nullptr;
    if (dc_ && previousBitmap_) SelectObject(dc_, previousBitmap_);
    previousBitmap_ = nullptr;
    if (section_) DeleteObject(section_);
    section_ = nullptr;
    sectionBits_ = nullptr;
    if (dc_) DeleteDC(dc_);
    dc_ = nullptr;
    if (stream_) AVIStreamRelease(stream_);
    stream_ = nullptr;
    if (libraryStarted_) AVIFileExit();
    libraryStarted_ = false;
}

bool AviFileReader::DecodeFrame(int n, ClipFrame& out) {
    if (!decompressor_ || n < 0 || n >= count_) return false;
    auto* packed = static_cast<BITMAPINFOHEADER*>(AVIStreamGetFrame(decompressor_, n));
    if (!packed) return false;
    // The decoder hands back whatever header the stream's format had; drawn from a header
    // that disagrees with the frame, DrawDib reads past the decoded pixels.
    if (CheckDecodedFrameHeader(reinterpret_cast<const uint8_t*>(packed), width_, height_)) return false;
    const uint8_t* bits = PackedDibBits(packed);
    if (!bits) return false;
    if (!DrawDibDraw(drawDib_, dc_, 0, 0, width_, height_, packed, const_cast<uint8_t*>(bits), 0, 0, width_, height_,
                     0))
        return false;
    GdiFlush();  // the section's memory is read directly below
    const int stride = Rows24Stride(width_);
    return CopyRows24(static_cast<const uint8_t*>(sectionBits_), static_cast<size_t>(stride) * height_, width_, height_,
                      true, out);
}

overlay::BitmapPtr AviFileReader::GetFrame(int n) {
    ClipFrame frame;
    if (!DecodeFrame(n, frame)) return nullptr;
    return BitmapOf(frame, 1);
}

}  // namespace keyloom
