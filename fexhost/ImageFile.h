// Picture files for the command line: BMP (24 or 32 bits, either row order) and
// uncompressed Targa (24 or 32 bits) in; BMP or Targa out, chosen by the file extension.
#pragma once

#include <RTFx.h>

#include <string>
#include <vector>

namespace fexhost {

// Pixels as 4-byte blue, green, red, alpha, top line first.
struct Picture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> bgra;
    uint8_t* At(int32_t x, int32_t y) { return bgra.data() + (size_t(y) * width + x) * 4; }
};

// Decoders over bytes; false with a one-line reason.
bool DecodeBmp(const std::vector<uint8_t>& bytes, Picture& out, std::string& error);
bool DecodeTga(const std::vector<uint8_t>& bytes, Picture& out, std::string& error);
// Encoders of a host image at its own depth (24 or 32 bits). A 32-bit BMP gets alpha 255:
// GDI leaves alpha 0 and viewers would show nothing; a Targa keeps the image's alpha.
std::vector<uint8_t> EncodeBmp(RTFx::IImage* image);
std::vector<uint8_t> EncodeTga(RTFx::IImage* image);

bool ReadFileBytes(const std::wstring& path, std::vector<uint8_t>& out, std::string& error);
// Whole or absent: written under a temporary name, then renamed.
bool WriteFileBytes(const std::wstring& path, const std::vector<uint8_t>& bytes, std::string& error);

// By extension (.bmp, .tga, any case).
bool ReadPictureFile(const std::wstring& path, Picture& out, std::string& error);
bool WritePictureFile(const std::wstring& path, RTFx::IImage* image, std::string& error);
// True when the extension is .bmp or .tga.
bool KnownPictureExtension(const std::wstring& path);

}  // namespace fexhost
