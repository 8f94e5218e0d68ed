// The settings keyloom and keyloom-mix share: placement, key, loop and hold, from parameters
// or from the Windows Keyloom module's record.
#pragma once

#include <string>

#include "Frei0rPlugin.h"
#include "KeyRule.h"
#include "PixelRules.h"

namespace frei0r_filters {

// The parameters after the clip, in their order: left, top, right, bottom, key, tolerance,
// transparency, smoothing, loop, hold, record.
enum KeyParam {
    kLeft,
    kTop,
    kRight,
    kBottom,
    kKey,
    kTolerance,
    kTransparency,
    kSmoothing,
    kLoop,
    kHold,
    kRecord,
    kKeyParamCount
};

// Their rows; the defaults are the whole frame, pure green keyed fully transparent.
extern const frei0r_plugin::ParamSpec kKeyParams[kKeyParamCount];

struct KeyloomSettings {
    overlay::PlacedRect at;
    keyloom::KeySettings key;
    bool loop = false, hold = false;
    std::string recordPath;  // the clip the record names, as stored
    std::string recordFolder;
};

// From `values` (the parameters above); a record, when named, wins. False, with the reason.
bool ResolveKeyloom(const frei0r_plugin::ParamValue* values, int frameWidth, int frameHeight, KeyloomSettings& out, std::string& why);

}  // namespace frei0r_filters
