/*
 * Answers the calls an effect's settings window makes to the host. Each call's arguments are
 * recorded before any check, so refused calls are listed too. Images and formats are built as new
 * host objects and handed out through their own QueryInterface, while the sample image is lent
 * from the one the callback holds.
 */
#include "HostServices.h"

namespace fexhost {

RTFx::Code HostServices::CreateImage(const GUID& iid, void** out, RTFx::IImage* image, int32_t first,
                                     RTFx::IFormat* format, int32_t second, int32_t third) {
    imageCalls.push_back({iid, image, first, format, second, third});
    if (out == nullptr) return RTFx::kNoInterface;
    *out = nullptr;
    // An image without pixels cannot be copied; the caller gets a null pointer with the error.
    if (image == nullptr || image->GetPixels() == nullptr) return RTFx::kNoInterface;
    ImageShape shape;
    shape.width = image->GetWidth();
    shape.height = image->GetHeight();
    shape.bits = image->GetBitsPerPixel();
    shape.bottomUp = image->IsBottomUp() != FALSE;
    auto copy = MakeHost<HostImage>(shape);
    // The copy takes its shape, row order included, from the source. If copying fails, the
    // caller's pointer stays null.
    const RTFx::Code code = CopyImagePixels(image, copy.get());
    if (code != RTFx::kOk) return code;
    return copy->QueryInterface(iid, out);
}

RTFx::Code HostServices::CreateFormat(const GUID& iid, void** out, int32_t width, int32_t height, int32_t a, int32_t b,
                                      int32_t c, int32_t d, float aspect, int32_t e) {
    formatCalls.push_back({iid, width, height, a, b, c, d, aspect, e});
    if (out == nullptr) return RTFx::kNoInterface;
    *out = nullptr;
    // Only the size reaches the format; the other arguments are just recorded.
    auto format = MakeHost<HostFormat>(width, height, 32);
    return format->QueryInterface(iid, out);
}

RTFx::Code HostFormatSink::Accept(const GUID& iid, void* context, RTFx::IFormat* format, int32_t a, int32_t b) {
    calls.push_back({iid, context, format, a, b});
    return result;
}

BOOL HostCustomUICallback::GetSampleImage(int32_t zero, RTFx::TimeValue time, RTFx::IImage** out, RTFx::IFormat* format,
                                          int32_t* first, int32_t* second, int32_t* third) {
    sampleCalls.push_back({zero, time, format});
    if (out) *out = nullptr;
    if (out == nullptr || !sample) return FALSE;
    *out = sample.get();
    // The numbers are optional and are written only when a sample is given.
    if (first) *first = sampleValues[0];
    if (second) *second = sampleValues[1];
    if (third) *third = sampleValues[2];
    return TRUE;
}

}  // namespace fexhost
