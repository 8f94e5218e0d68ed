// What the host offers an effect's settings window: services that make images and formats,
// the callback with the owner window and a sample frame, and the format sink of
// ForwardInputFormat. Each records the arguments it was given.
#pragma once

#include "HostImage.h"

#include <vector>

namespace fexhost {

class HostServices : public HostObject<RTFx::IServices> {
public:
    struct ImageCall {
        GUID iid;
        RTFx::IImage* image;
        int32_t first;
        RTFx::IFormat* format;
        int32_t second, third;
    };
    struct FormatCall {
        GUID iid;
        int32_t width, height, a, b, c, d;
        float aspect;
        int32_t e;
    };

    // Makes a new image (one reference, the caller's) holding a copy of `image`.
    RTFx::Code RTFX_CALL CreateImage(const GUID& iid, void** out, RTFx::IImage* image, int32_t first,
                                     RTFx::IFormat* format, int32_t second, int32_t third) override;
    // Makes a new format of width x height at 32 bits.
    RTFx::Code RTFX_CALL CreateFormat(const GUID& iid, void** out, int32_t width, int32_t height, int32_t a, int32_t b,
                                      int32_t c, int32_t d, float aspect, int32_t e) override;

    std::vector<ImageCall> imageCalls;
    std::vector<FormatCall> formatCalls;
};

class HostFormatSink : public HostObject<RTFx::IFormatSink> {
public:
    struct AcceptCall {
        GUID iid;
        void* context;
        RTFx::IFormat* format;  // not kept alive: only compared
        int32_t a, b;
    };
    RTFx::Code RTFX_CALL Accept(const GUID& iid, void* context, RTFx::IFormat* format, int32_t a, int32_t b) override;

    std::vector<AcceptCall> calls;
    RTFx::Code result = RTFx::kOk;
};

class HostCustomUICallback : public HostObject<RTFx::ICustomUICallback> {
public:
    struct SampleCall {
        int32_t zero;
        RTFx::TimeValue time;
        RTFx::IFormat* format;
    };

    HWND RTFX_CALL GetParentWindow() override {
        ++parentCalls;
        return parent;
    }
    // Gives the sample image without a reference (the host keeps it, as a frame keeps its
    // image); FALSE when no sample is set.
    BOOL RTFX_CALL GetSampleImage(int32_t zero, RTFx::TimeValue time, RTFx::IImage** out, RTFx::IFormat* format,
                                  int32_t* first, int32_t* second, int32_t* third) override;

    HWND parent = nullptr;
    Ref<HostImage> sample;
    int32_t sampleValues[3] = {1, 2, 3};  // what the three out numbers receive
    int parentCalls = 0;
    std::vector<SampleCall> sampleCalls;
};

}  // namespace fexhost
