// Kind 1: AVI files through the Video for Windows AVI file and frame decompression
// functions; each frame is drawn with DrawDib into a 24-bit section and read from there.
#pragma once

#include <windows.h>
#include <vfw.h>

#include "MovieSource.h"

namespace keyloom {

class AviFileReader final : public MovieSource {
public:
    AviFileReader() = default;
    ~AviFileReader() override { Close(); }

    long Open(const wchar_t* path) override;
    void Close() override;
    overlay::BitmapPtr GetFrame(int n) override;
    bool DecodeFrame(int n, ClipFrame& out) override;

private:
    bool libraryStarted_ = false;
    PAVISTREAM stream_ = nullptr;
    AVISTREAMINFOW info_{};
    HDC dc_ = nullptr;
    HBITMAP section_ = nullptr;
    HGDIOBJ previousBitmap_ = nullptr;
    void* sectionBits_ = nullptr;
    HDRAWDIB drawDib_ = nullptr;
    PGETFRAME decompressor_ = nullptr;
};

}  // namespace keyloom
