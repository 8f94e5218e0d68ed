// The one in-memory picture type: a Windows device-independent bitmap. A 40-byte header
// with its palette in one block, the pixel rows in another; rows bottom-up, each padded
// to 4 bytes; 8 bits palette index, 16 bits 5-5-5, 24 bits blue-green-red, 32 bits with
// alpha in the fourth byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "DibHeader.h"
#include "FileRef.h"
#include "ReadResult.h"
#include "Stream.h"

// Rectangles in GDI convention (right and bottom outside).
struct DibRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

// The device context drawn on (an HDC in the Windows build).
using DrawContext = void*;

// Kinds of picture file the writer produces.
enum PictureKind { kPictureBmp = 0, kPictureTarga = 1, kPictureNothing = 2 };

// Results of Load.
enum LoadResult { kLoadFailed = 0, kLoadDone = 1, kLoadPlaceholder = 2 };

// Placeholder shown for a picture that cannot be read (1 bit, 160 x 120).
constexpr int kPlaceholderBitmapId = 133;

constexpr int kMaxPictureSide = 8192;

class CDib {
public:
    CDib(int width, int height, int bits);
    virtual ~CDib();
    CDib(const CDib&) = delete;
    CDib& operator=(const CDib&) = delete;

    // Slot order matters to nobody outside, but is kept as the system always had it.
    virtual bool Create(int width, int height, int bits);
    virtual int Load(const FileRef& picture, const FileRef* altFolder, bool showErrors);
    virtual int ReadFrom(Stream& stream);
    virtual bool Save(const FileRef& file, int kind);
    virtual bool WriteTo(Stream& stream, int kind);
    virtual void DrawRect(const DibRect& destination, const DibRect& source, DrawContext dc);
    virtual void Draw(const DibRect& destination, DrawContext dc);

    int Width() const;
    int Height() const;
    int BitCount() const;
    int RowBytes() const;
    bool IsEmpty() const { return !header_; }
    uint8_t* RowPtr(int row);
    const uint8_t* RowPtr(int row) const;
    void PutRow(int row, const uint8_t* source);
    void GetRow(int row, uint8_t* destination, size_t maxBytes) const;
    bool CopyTo(CDib* other, bool recreate) const;
    bool ConvertInto(CDib* other, uint32_t colour, int border) const;
    void FlipVertical();
    void SwapRedBlue();
    bool LoadResourceBitmap(int resourceId);

    // The header block: DibHeader followed by the palette (4 bytes an entry).
    const DibHeader* Header() const;
    uint8_t* Palette();
    const uint8_t* Palette() const;
    int PaletteEntries() const;
    // Bytes of pixel memory, stride x height (0 when the picture has none).
    size_t PixelBytes() const;

    // Filters (prepare a loaded picture for video; blend renders for motion blur).
    void BlurInPlace();
    void TintWithColour(uint32_t colour);
    void AdjustContrastBrightness(int contrast, int brightness);
    void LimitToVideoLevels();
    bool BlendWith(const CDib& other, double x);

    // Makes the renderers take the rotating path for this picture (Renderers.h).
    uint8_t useGeneralTransform = 0;

private:
    std::unique_ptr<uint8_t[]> header_;
    std::unique_ptr<uint8_t[]> pixels_;
    int16_t widthCopy_ = 0;
    int16_t heightCopy_ = 0;
};

// Stride of one row: (width x (bits / 8) + 3) rounded down to a multiple of 4.
int DibRowBytes(int width, int bits);
// Palette entries at a bit count: 2, 4, 16 or 256 below 9 bits, none above.
int DibPaletteEntries(int bits);
