// Panoglide as a host effect: the module's one show, and the effect object
// that keeps its show in the "CustomUI-Parm" record and renders it into the host's frames.
#pragma once

#include "ComObject.h"
#include "RTFx.h"
#include "ShowRecord.h"

constexpr int kShowParameterBytes = static_cast<int>(showrecord::kParameterBytes);

class ShowEffect final : public RTFx::ComObject<ShowEffect, RTFx::IEffect, RTFx::ICertified, RTFx::ICustomUI> {
public:
    RTFx::Code RTFX_CALL Initialize() override;
    RTFx::Code RTFX_CALL DefineParameters(RTFx::IParameterList* list, RTFx::IParameterFactory* factory) override;
    RTFx::Code RTFX_CALL ForwardInputFormat(void* context, RTFx::FrameList* inputs, int32_t, int32_t,
                                            RTFx::IFormatSink* sink) override;
    RTFx::Code RTFX_CALL Render(RTFx::IFrame* target, RTFx::FrameList* inputs, RTFx::IParameterSet* parameters,
                                RTFx::IPosition* position, int32_t) override;
    RTFx::Code RTFX_CALL Notify(int32_t, int32_t, int32_t, int32_t, int32_t) override { return RTFx::kOk; }
    const char* RTFX_CALL GetCertificate() override;
    BOOL RTFX_CALL ShowCustomUI(RTFx::IParameterSet* parameters, RTFx::IPosition* position, RTFx::IServices* services,
                                RTFx::ICustomUICallback* callback) override;

private:
    // Runs the editor on the show; true when the user applied and the record was written.
    bool EditShow(RTFx::IParameterSet* parameters, RTFx::IPosition* position);
    void RenderShow(RTFx::IFrame* target, RTFx::IParameterSet* parameters, RTFx::IPosition* position);

    uint8_t record_[kShowParameterBytes] = {};
};
