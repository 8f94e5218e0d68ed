// Rendered frames into an uncompressed AVI file, through Video for Windows' AVI writer.
#pragma once

#include <RTFx.h>

#include <string>

namespace fexhost {

class AviWriter {
public:
    AviWriter() = default;
    ~AviWriter() { Close(); }
    AviWriter(const AviWriter&) = delete;
    AviWriter& operator=(const AviWriter&) = delete;

    // A new file (replacing one of that name) for frames of the image's size and depth.
    bool Open(const std::wstring& path, int width, int height, int bits, int64_t rateNumerator,
              int64_t rateDenominator, std::string& error);
    // Appends the image as the next frame, stored bottom-up as AVI frames are.
    bool Write(RTFx::IImage* image, std::string& error);
    void Close();

private:
    struct Handles;
    Handles* handles_ = nullptr;
    int width_ = 0, height_ = 0, bits_ = 0;
    long frames_ = 0;
};

}  // namespace fexhost
