#include "AviWriter.h"

#include <vfw.h>

#include <cstring>
#include <vector>

#include "HostImage.h"

namespace fexhost {

struct AviWriter::Handles {
    PAVIFILE file = nullptr;
    PAVISTREAM stream = nullptr;
    ~Handles() {
        if (stream) AVIStreamRelease(stream);
        if (file) AVIFileRelease(file);
        AVIFileExit();
    }
};

bool AviWriter::Open(const std::wstring& path, int width, int height, int bits, int64_t rateNumerator,
                     int64_t rateDenominator, std::string& error) {
    Close();
    DeleteFileW(path.c_str());  // AVIFileOpen would otherwise write into the old file
    AVIFileInit();
    handles_ = new Handles;
    if (AVIFileOpenW(&handles_->file, path.c_str(), OF_CREATE | OF_WRITE, nullptr) != AVIERR_OK) {
        error = "cannot create the AVI file";
        Close();
        return false;
    }
    // Rates such as 30000/1001 fit the 32-bit scale and rate of the stream header.
    while (rateNumerator > 0x7FFFFFFF || rateDenominator > 0x7FFFFFFF) {
        rateNumerator /= 2;
        rateDenominator /= 2;
    }
    AVISTREAMINFOW info{};
    info.fccType = streamtypeVIDEO;
    info.fccHandler = 0;  // uncompressed
    info.dwScale = static_cast<DWORD>(rateDenominator > 0 ? rateDenominator : 1);
    info.dwRate = static_cast<DWORD>(rateNumerator > 0 ? rateNumerator : 25);
    info.dwSuggestedBufferSize = static_cast<DWORD>(((width * bits / 8 + 3) & ~3) * height);
    SetRect(&info.rcFrame, 0, 0, width, height);
    if (AVIFileCreateStreamW(handles_->file, &handles_->stream, &info) != AVIERR_OK) {
        error = "cannot add a video stream to the AVI file";
        Close();
        return false;
    }
    BITMAPINFOHEADER format{};
    format.biSize = sizeof format;
    format.biWidth = width;
    format.biHeight = height;
    format.biPlanes = 1;
    format.biBitCount = static_cast<WORD>(bits);
    format.biCompression = BI_RGB;
    format.biSizeImage = info.dwSuggestedBufferSize;
    if (AVIStreamSetFormat(handles_->stream, 0, &format, sizeof format) != AVIERR_OK) {
        error = "the AVI writer refuses the frame format";
        Close();
        return false;
    }
    width_ = width;
    height_ = height;
    bits_ = bits;
    frames_ = 0;
    return true;
}

bool AviWriter::Write(RTFx::IImage* image, std::string& error) {
    if (!handles_ || !handles_->stream) {
        error = "no AVI file is open";
        return false;
    }
    const int bpp = bits_ / 8;
    const int stride = (width_ * bpp + 3) & ~3;
    std::vector<uint8_t> frame(static_cast<size_t>(stride) * height_, 0);
    for (int row = 0; row < height_; ++row)  // row 0 of an AVI frame is the bottom line
        std::memcpy(&frame[static_cast<size_t>(row) * stride], PixelAddress(image, 0, height_ - 1 - row),
                    static_cast<size_t>(width_) * bpp);
    if (AVIStreamWrite(handles_->stream, frames_, 1, frame.data(), static_cast<LONG>(frame.size()),
                       AVIIF_KEYFRAME, nullptr, nullptr) != AVIERR_OK) {
        error = "writing frame " + std::to_string(frames_) + " to the AVI file failed";
        return false;
    }
    ++frames_;
    return true;
}

void AviWriter::Close() {
    delete handles_;
    handles_ = nullptr;
}

}  // namespace fexhost
