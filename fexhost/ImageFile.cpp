/*
 * Turns BMP and Targa bytes into a Picture and host images back into such bytes, with the file
 * reading and writing around both. Reading goes from path to whole-file bytes, then to the decoder
 * picked by extension, which checks header, depth, size and data length before it touches the
 * Picture. Both decoders deliver the same layout, 4-byte BGRA with the top line first, whatever
 * row order the file has. Writing builds the complete file in memory before an output file is
 * created. No state is kept between calls; failures come back as false with a one-line reason.
 */
#include "ImageFile.h"

#include "HostImage.h"
#include "HostPath.h"
#include "Module.h"
#include "OutputFile.h"

#include <ByteCursor.h>

#include <algorithm>
#include <cwctype>
#include <memory>

namespace fexhost {

namespace {

constexpr int32_t kMaxSide = 16384;

// Takes 64-bit values so that a negated BMP height is judged before it is narrowed. The limit also
// keeps later products small: 16384 x 16384 x 4 is 2^30, which fits 32 bits.
bool SizeOk(int64_t w, int64_t h) { return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide; }

// Low byte first, the order both file formats use: 0x1234 is stored as 34 12.
void Put16(std::vector<uint8_t>& v, uint32_t x) {
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}
void Put32(std::vector<uint8_t>& v, uint32_t x) {
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}

// Gives the extension in lower case with its dot, so "Shot.BMP" yields ".bmp". A dot before the
// last slash belongs to a folder: "v1.2/shot" yields an empty string.
std::wstring Extension(const std::wstring& path) {
    const size_t dot = path.find_last_of(L'.');
    const size_t slash = path.find_last_of(L"/\\");
    if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash)) return {};
    std::wstring ext = path.substr(dot);
    for (wchar_t& c : ext) c = wchar_t(std::towlower(c));
    return ext;
}

}  // namespace

// `out` is changed only after every check has passed, so a refused file leaves the caller's
// Picture as it was.
bool DecodeBmp(const std::vector<uint8_t>& bytes, Picture& out, std::string& error) {
    MemoryBytes source(bytes);
    ByteCursor c(source);
    if (c.U8() != 'B' || c.U8() != 'M') {
        error = "not a BMP file";
        return false;
    }
    c.Skip(8);
    const uint32_t dataOffset = c.U32LE();
    const uint32_t headerSize = c.U32LE();
    // Longer headers pass too, since they begin with the same 40 bytes of fields; the pixels are
    // found through dataOffset, not through the header's length.
    if (headerSize < 40) {
        error = "unsupported BMP header (only Windows BMP headers are read)";
        return false;
    }
    const int32_t width = int32_t(c.U32LE());
    const int32_t rawHeight = int32_t(c.U32LE());
    c.Skip(2);  // planes
    const uint16_t bits = c.U16LE();
    const uint32_t compression = c.U32LE();
    if (c.CameShort()) {
        error = "truncated BMP header";
        return false;
    }
    // BI_BITFIELDS is accepted only for the usual 32-bit BGRA masks, which read like BI_RGB.
    if (compression != BI_RGB && !(compression == BI_BITFIELDS && bits == 32)) {
        error = "compressed BMP files are not supported";
        return false;
    }
    if (bits != 24 && bits != 32) {
        error = "only 24- and 32-bit BMP files are supported";
        return false;
    }
    const bool topDown = rawHeight < 0;
    // Widened before negating, because -2147483648 has no positive 32-bit counterpart; SizeOk then
    // rejects it.
    const int64_t height = topDown ? -int64_t(rawHeight) : int64_t(rawHeight);
    if (!SizeOk(width, height)) {
        error = "BMP size out of range";
        return false;
    }
    const size_t bpp = bits / 8;
    // Rows are padded to a multiple of 4 bytes: 5 pixels at 24 bits are 15 bytes, and (15 + 3) &
    // ~3 gives 16.
    const size_t stride = (size_t(width) * bpp + 3) & ~size_t(3);
    // The offset is tested first because the unsigned subtraction would wrap if it lay beyond the
    // end.
    if (dataOffset > bytes.size() || bytes.size() - dataOffset < stride * size_t(height)) {
        error = "truncated BMP pixel data";
        return false;
    }
    out.width = width;
    out.height = int32_t(height);
    out.bgra.assign(size_t(width) * size_t(height) * 4, 255);
    for (int32_t y = 0; y < out.height; ++y) {
        // In a bottom-up file of 3 rows, the top line y = 0 is read from row 2. Seeking for each
        // row also steps over the padding.
        const int32_t row = topDown ? y : out.height - 1 - y;
        c.SeekTo(dataOffset + size_t(row) * stride);
        uint8_t* p = out.At(0, y);
        for (int32_t x = 0; x < width; ++x, p += 4) {
            p[0] = c.U8();
            p[1] = c.U8();
            p[2] = c.U8();
            p[3] = bits == 32 ? c.U8() : 255;
        }
    }
    return true;
}

bool DecodeTga(const std::vector<uint8_t>& bytes, Picture& out, std::string& error) {
    MemoryBytes source(bytes);
    ByteCursor c(source);
    const uint8_t idLength = c.U8();
    const uint8_t colourMapType = c.U8();
    const uint8_t imageType = c.U8();
    c.Skip(5);  // colour map fields (first entry, length, entry size)
    c.Skip(4);  // origin
    const int32_t width = c.U16LE();
    const int32_t height = c.U16LE();
    const uint8_t bits = c.U8();
    const uint8_t descriptor = c.U8();
    if (c.CameShort()) {
        error = "truncated Targa header";
        return false;
    }
    if (colourMapType != 0 || imageType != 2) {
        error = "only uncompressed true-colour Targa files are supported";
        return false;
    }
    if (bits != 24 && bits != 32) {
        error = "only 24- and 32-bit Targa files are supported";
        return false;
    }
    if (!SizeOk(width, height)) {
        error = "Targa size out of range";
        return false;
    }
    // The ID text sits between the header and the pixels, so it must be skipped before the
    // remaining bytes are measured. No colour map follows it, as colourMapType is 0 here.
    c.Skip(idLength);
    const size_t bpp = bits / 8;
    // Targa rows have no padding, so the plain product is the exact size needed.
    if (c.Remaining() < size_t(width) * size_t(height) * bpp) {
        error = "truncated Targa pixel data";
        return false;
    }
    const bool topDown = (descriptor & 0x20) != 0;
    const bool rightToLeft = (descriptor & 0x10) != 0;
    out.width = width;
    out.height = height;
    out.bgra.assign(size_t(width) * size_t(height) * 4, 255);
    for (int32_t row = 0; row < height; ++row) {
        const int32_t y = topDown ? row : height - 1 - row;
        for (int32_t i = 0; i < width; ++i) {
            // Pixels are taken in file order and placed by the descriptor's direction bits: right
            // to left at width 4, the first pixel lands at x = 3.
            const int32_t x = rightToLeft ? width - 1 - i : i;
            uint8_t* p = out.At(x, y);
            p[0] = c.U8();
            p[1] = c.U8();
            p[2] = c.U8();
            p[3] = bits == 32 ? c.U8() : 255;
        }
    }
    return true;
}

// Reads lines through PixelAddress, so the image's own stride and row order don't affect the file.
// The image must have pixels and a depth of 24 or 32 bits.
std::vector<uint8_t> EncodeBmp(RTFx::IImage* image) {
    const int32_t w = image->GetWidth(), h = image->GetHeight(), bits = image->GetBitsPerPixel();
    const uint32_t bpp = uint32_t(bits / 8);
    const uint32_t stride = (uint32_t(w) * bpp + 3) & ~3u;
    const uint32_t dataSize = stride * uint32_t(h);
    std::vector<uint8_t> v;
    v.reserve(54 + dataSize);
    v.push_back('B');
    v.push_back('M');
    // 54 is the 14-byte file header plus the 40-byte info header, and so also the pixel offset
    // written below.
    Put32(v, 54 + dataSize);
    Put32(v, 0);
    Put32(v, 54);
    Put32(v, 40);
    Put32(v, uint32_t(w));
    Put32(v, uint32_t(h));  // bottom-up, as most readers expect
    Put16(v, 1);
    Put16(v, uint32_t(bits));
    Put32(v, BI_RGB);
    Put32(v, dataSize);
    Put32(v, 2835);
    Put32(v, 2835);
    Put32(v, 0);
    Put32(v, 0);
    // The positive height written above promises bottom-up rows, so the last line goes first.
    for (int32_t y = h - 1; y >= 0; --y) {
        const uint8_t* p = PixelAddress(image, 0, y);
        for (int32_t x = 0; x < w; ++x, p += bpp) {
            v.push_back(p[0]);
            v.push_back(p[1]);
            v.push_back(p[2]);
            if (bpp == 4) v.push_back(255);
        }
        for (uint32_t pad = uint32_t(w) * bpp; pad < stride; ++pad) v.push_back(0);
    }
    return v;
}

std::vector<uint8_t> EncodeTga(RTFx::IImage* image) {
    const int32_t w = image->GetWidth(), h = image->GetHeight(), bits = image->GetBitsPerPixel();
    const int32_t bpp = bits / 8;
    // These 12 bytes cover everything before the width; zeros mean no ID, no colour map and origin
    // 0.
    std::vector<uint8_t> v(12, 0);
    v[2] = 2;  // uncompressed true colour
    v.reserve(18 + size_t(w) * h * bpp);
    Put16(v, uint32_t(w));
    Put16(v, uint32_t(h));
    v.push_back(uint8_t(bits));
    v.push_back(uint8_t(0x20 | (bpp == 4 ? 8 : 0)));  // top-down rows; alpha bits
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* p = PixelAddress(image, 0, y);
        for (size_t i = 0; i < size_t(w) * bpp; ++i) v.push_back(p[i]);
    }
    return v;
}

bool ReadFileBytes(const std::wstring& path, std::vector<uint8_t>& out, std::string& error) {
    HANDLE file = CreateFileW(WindowsPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = "cannot read " + Utf8(path) + ": " + SystemMessage(GetLastError());
        return false;
    }
    std::unique_ptr<void, decltype(&CloseHandle)> owner(file, &CloseHandle);
    LARGE_INTEGER size{};
    // The cap of 268435456 bytes also keeps the size within the DWORD that ReadFile takes.
    if (!GetFileSizeEx(file, &size) || size.QuadPart > (256 << 20)) {
        error = "cannot read " + Utf8(path) + ": file too large";
        return false;
    }
    out.resize(size_t(size.QuadPart));
    DWORD got = 0;
    // An empty file skips the read and succeeds with an empty vector.
    if (!out.empty() && (!ReadFile(file, out.data(), DWORD(out.size()), &got, nullptr) || got != out.size())) {
        error = "cannot read " + Utf8(path) + ": " + SystemMessage(GetLastError());
        return false;
    }
    return true;
}

bool WriteFileBytes(const std::wstring& path, const std::vector<uint8_t>& bytes, std::string& error) {
    OutputFile file;
    // Commit is reached only after every byte was put.
    return file.Create(path, error) && file.Put(bytes.data(), bytes.size(), error) && file.Commit(error);
}

bool KnownPictureExtension(const std::wstring& path) {
    const std::wstring ext = Extension(path);
    return ext == L".bmp" || ext == L".tga";
}

bool ReadPictureFile(const std::wstring& path, Picture& out, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(path, bytes, error)) return false;
    const std::wstring ext = Extension(path);
    std::string why;
    // Any extension but .tga goes to the BMP decoder, which checks the "BM" signature itself.
    const bool ok = ext == L".tga" ? DecodeTga(bytes, out, why) : DecodeBmp(bytes, out, why);
    if (!ok) error = Utf8(path) + ": " + why;
    return ok;
}

bool WritePictureFile(const std::wstring& path, RTFx::IImage* image, std::string& error) {
    // Checked before encoding, so an unsupported name creates no file.
    const std::wstring ext = Extension(path);
    if (ext != L".bmp" && ext != L".tga") {
        error = "cannot write " + Utf8(path) + ": the extension must be .bmp or .tga";
        return false;
    }
    return WriteFileBytes(path, ext == L".tga" ? EncodeTga(image) : EncodeBmp(image), error);
}

}  // namespace fexhost
