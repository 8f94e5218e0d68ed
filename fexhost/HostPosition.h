// The timeline position of a render call: frame rate, frame number and field mode.
#pragma once

#include "HostObject.h"

namespace fexhost {

class HostPosition : public HostObject<RTFx::IPosition> {
public:
    RTFx::TimeValue* RTFX_CALL GetFrameRate(RTFx::TimeValue* result) override {
        if (result) *result = RTFx::TimeValue{rateNumerator, rateNumerator, rateDenominator};
        return result;
    }
    int32_t RTFX_CALL GetFrameNumber() override { return frameNumber; }
    int32_t RTFX_CALL GetFieldMode() override { return fieldMode; }

    // The rate's value is one second in rate units; the effects use numerator ÷ denominator.
    int64_t rateNumerator = 30000;
    int64_t rateDenominator = 1001;
    int32_t frameNumber = 0;
    int32_t fieldMode = -1;  // -1 whole frame, 0 first field, 1 second field, 2 both fields
};

}  // namespace fexhost
