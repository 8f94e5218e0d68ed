// Host frames, images and formats: pixel memory of any size at 24 or 32 bits, top-down or
// bottom-up, with any stride of at least one row's bytes.
#pragma once

#include "HostObject.h"

#include <vector>

namespace fexhost {

struct ImageShape {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bits = 24;     // 24 or 32
    bool bottomUp = true;  // first row in memory is the bottom line
    int32_t stride = 0;    // 0: the row's bytes rounded up to 4
};

// True when the shape can be allocated: positive sizes up to 16384, 24 or 32 bits and a
// stride of at least a row's bytes (after resolving 0).
bool ValidShape(const ImageShape& shape);
int32_t DefaultStride(int32_t width, int32_t bits);

class HostFormat : public HostObject<RTFx::IFormat> {
public:
    HostFormat(int32_t width, int32_t height, int32_t bits) : width(width), height(height), bits(bits) {}
    const int32_t width, height, bits;

protected:
    bool Answers(const GUID& iid) const override { return RTFx::SameGuid(iid, RTFx::IID_IFormat); }
};

class HostImage : public HostObject<RTFx::IImage> {
public:
    // Pixels start black with alpha 255. An invalid shape gives an empty image (0 x 0).
    explicit HostImage(const ImageShape& shape);

    int32_t RTFX_CALL GetWidth() override { return shape_.width; }
    int32_t RTFX_CALL GetHeight() override { return shape_.height; }
    int32_t RTFX_CALL GetStride() override { return shape_.stride; }
    uint8_t* RTFX_CALL GetPixels() override { return pixels_.empty() ? nullptr : pixels_.data(); }
    int32_t RTFX_CALL GetBitsPerPixel() override { return shape_.bits; }
    BOOL RTFX_CALL IsBottomUp() override { return shape_.bottomUp; }
    RTFx::Code RTFX_CALL GetBitmapInfoHeader(BITMAPINFOHEADER* out) override;
    RTFx::Code RTFX_CALL GetFormat(const GUID& iid, void** out) override;
    RTFx::Code RTFX_CALL CopyTo(RTFx::IImage* target, int32_t mode) override;

    const ImageShape& Shape() const { return shape_; }
    // Pixel (x, y), y = 0 the top line; no bounds check.
    uint8_t* At(int32_t x, int32_t y);
    // The mode of the last CopyTo call on this image (-1 before any).
    int32_t lastCopyMode = -1;
    int copyCalls = 0;
    // Performance-counter ticks spent in CopyTo, so a benchmark can tell the host's copy
    // from the effect's own work.
    int64_t copyTicks = 0;
    int formatCalls = 0;

protected:
    bool Answers(const GUID& iid) const override { return RTFx::SameGuid(iid, RTFx::IID_SampleImage); }

private:
    ImageShape shape_;
    std::vector<uint8_t> pixels_;
};

// Copies the overlapping top-left part of two images of any shape through the image
// interface: blue, green and red always; alpha from a 32-bit source, or 255 from a 24-bit one.
// Returns 0, or 0x10 when either image has no pixels or an unsupported depth.
RTFx::Code CopyImagePixels(RTFx::IImage* source, RTFx::IImage* target);

// Address of pixel (x, y) of any host image, y = 0 the top line.
uint8_t* PixelAddress(RTFx::IImage* image, int32_t x, int32_t y);

class HostFrame : public HostObject<RTFx::IFrame> {
public:
    explicit HostFrame(Ref<HostImage> image) : image_(std::move(image)) {}
    RTFx::IImage* RTFX_CALL GetImage() override { return image_.get(); }
    HostImage* Image() const { return image_.get(); }

private:
    Ref<HostImage> image_;
};

// A frame list over frames the caller keeps alive.
struct HostFrameList {
    std::vector<RTFx::IFrame*> frames;
    RTFx::FrameList list{};
    RTFx::FrameList* Get() {
        list.first = frames.data();
        list.last = frames.data() + frames.size();
        return &list;
    }
};

}  // namespace fexhost
