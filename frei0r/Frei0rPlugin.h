// The frei0r entry points around one effect class, for every plug-in of this tree. A plug-in
// declares each parameter once, in one row of a table (name, type, default, range,
// description); the frei0r parameter info, the defaults, the range checks and set/get all
// come from that row. Values are kept as the host sets them, and the effect reads them when a
// frame comes. No C++ exception leaves an entry point: the host is C.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "Frei0rApi.h"
#include "HostColour.h"
#include "OneLineReport.h"

namespace frei0r_plugin {

// One parameter: what the host is told, what a new instance holds, and the range a double
// (or each channel of a colour) must lie in to be used. A range of -inf..inf takes any number.
//
// A file's second name: MLT's project writer stores every path under the project's folder
// relative to it (root="..."), but its reader makes a path whole again only for properties of
// a few names ("resource" everywhere, "filename" on filters, ...). A file saved by Kdenlive or
// Shotcut under the parameter's own name ("picture", "clip", "show", "record") would then be
// looked for in the working folder of whoever opens the project. So each file parameter has
// a second name from MLT's list, a text row of its own (after all the others, so the numbers
// ffmpeg and Kdenlive store stay the same) whose `sameAs` is the own row's index. A path
// given under the second name wins over the own name's.
struct ParamSpec {
    const char* name;
    int type;                  // F0R_PARAM_*
    double number;             // default of a double or a boolean (0 or 1)
    f0r_param_color_t colour;  // default of a colour
    const char* text;          // default of a text
    double min, max;
    const char* explanation;
    int sameAs;  // for a second name, the index of the row it names again; else -1
};

constexpr double kAnyNumber = std::numeric_limits<double>::infinity();

// The rows, one call a parameter.
constexpr ParamSpec Double(const char* name, double value, double min, double max, const char* explanation) {
    return {name, F0R_PARAM_DOUBLE, value, {0, 0, 0}, "", min, max, explanation, -1};
}
constexpr ParamSpec Bool(const char* name, bool value, const char* explanation) {
    return {name, F0R_PARAM_BOOL, value ? 1.0 : 0.0, {0, 0, 0}, "", 0, 1, explanation, -1};
}
constexpr ParamSpec Colour(const char* name, f0r_param_color_t value, const char* explanation) {
    return {name, F0R_PARAM_COLOR, 0, value, "", 0, 1, explanation, -1};
}
constexpr ParamSpec Text(const char* name, const char* value, const char* explanation) {
    return {name, F0R_PARAM_STRING, 0, {0, 0, 0}, value, 0, 0, explanation, -1};
}
// The file of row `sameAs` under a second name (above); empty by default.
constexpr ParamSpec SecondName(const char* name, int sameAs, const char* explanation) {
    return {name, F0R_PARAM_STRING, 0, {0, 0, 0}, "", 0, 0, explanation, sameAs};
}

struct PluginSpec {
    const char* name;
    const char* explanation;
    int pluginType;  // F0R_PLUGIN_TYPE_*
    // F0R_COLOR_MODEL_*: `colourModel` as ffmpeg and GStreamer are told, which hand either
    // layout as readily; `rgbaHostModel` as a host that works in RGBA is told (MLT, which
    // swaps every frame in and out of a plug-in that declares BGRA; HostColour.h). An effect
    // that takes its frames in one order only names that order twice.
    int colourModel;
    int rgbaHostModel;
    const ParamSpec* params;
    int paramCount;
};

// One parameter's value as the host last set it.
struct ParamValue {
    double number = 0;  // doubles and booleans
    f0r_param_color_t colour{0, 0, 0};
    std::string text;   // a text to use: for a file, its second name's when that is given
    std::string given;  // the text as the host set it under this row's name, handed back
};

// The value a new instance holds: the row's default.
ParamValue DefaultValue(const ParamSpec& spec);

// Whether values[first..end) lie in their rows' ranges; false, with "the <name> must ..." for
// the first that does not. Texts and booleans always do.
bool InRange(const ParamSpec* specs, const ParamValue* values, int first, int end, std::string& why);

// The text when it names something, else "": hosts that fill every parameter (Kdenlive's
// panels built from MLT's metadata, `melt ... 6=0`) put "0" or nothing in a text they do not
// know, which is then not given. Blank, "0" and any other zero ("0.0") are not given, nor
// MLT's stand-ins in angle brackets (a producer's "resource" is "<producer>" until something
// is named there).
std::string GivenText(const std::string& text);

// The text a file parameter uses: `second` (as set under its second name) when given by the
// rule above, else `own` (as set under its own name).
std::string TextToUse(const std::string& own, const std::string& second);

// What every effect instance has: the frame size and its parameter values. `changes` counts
// the settings so an effect can tell when to work its values out again.
class EffectBase {
public:
    EffectBase(const PluginSpec& spec, unsigned width, unsigned height);
    virtual ~EffectBase() = default;

    // Frames whose colour bytes run red, green, blue (the host was told RGBA8888), else
    // blue, green, red; set once, before the first frame.
    void SetRedFirst(bool redFirst) { redFirst_ = redFirst; }

    void SetParam(f0r_param_t param, int index);
    void GetParam(f0r_param_t param, int index) const;

    // `caller` is where the host called from, for telling its time unit (HostTime.h). A
    // filter or a source draws `in` (null for a source) into `out`; a mixer its two inputs.
    virtual void Update(double time, const void* caller, const uint32_t* in, uint32_t* out) {}
    virtual void Update2(double time, const void* caller, const uint32_t* in1, const uint32_t* in2, uint32_t* out) {}

protected:
    // A problem as one line on standard error, "<plug-in>: <why>", said once in the process
    // (MLT runs one instance per render thread, and every frame would say it again).
    void Report(const std::string& why) const;

    const PluginSpec& spec_;
    int width_, height_;
    std::vector<ParamValue> values_;
    unsigned long changes_ = 0;
    bool redFirst_ = false;
};

// The colour model a host is told, by whether it works in RGBA (HostWorksInRgba).
int ColourModelFor(const PluginSpec& spec, bool hostWorksInRgba);

void FillPluginInfo(const PluginSpec& spec, f0r_plugin_info_t* info, bool hostWorksInRgba);
void FillParamInfo(const PluginSpec& spec, f0r_param_info_t* info, int index);

// The two frame calls as the host makes them. A filter or a source is called through
// f0r_update2 by some hosts (GStreamer) and draws its first input then; a mixer called
// through f0r_update has no second input.
void CallUpdate(EffectBase* effect, int pluginType, double time, const void* caller, const uint32_t* in, uint32_t* out);
void CallUpdate2(EffectBase* effect, int pluginType, double time, const void* caller, const uint32_t* in1,
                 const uint32_t* in2, uint32_t* out);

// The largest frame side an instance is made for.
constexpr unsigned kMaxFrameSide = 16384;

}  // namespace frei0r_plugin

#define NODERA_FREI0R_EXPORT extern "C" __attribute__((visibility("default")))

// Defines the frei0r functions of a plug-in whose effect is `Effect` (built from the frame
// size) and whose table is `spec`. The time's caller is taken here, in the entry point the
// host called.
#define NODERA_FREI0R_PLUGIN(Effect, spec)                                                                           \
    NODERA_FREI0R_EXPORT int f0r_init() { return 1; }                                                                \
    NODERA_FREI0R_EXPORT void f0r_deinit() {}                                                                        \
    NODERA_FREI0R_EXPORT void f0r_get_plugin_info(f0r_plugin_info_t* info) {                                         \
        if (info) frei0r_plugin::FillPluginInfo(spec, info, HostWorksInRgba(__builtin_return_address(0)));           \
    }                                                                                                                \
    NODERA_FREI0R_EXPORT void f0r_get_param_info(f0r_param_info_t* info, int index) {                                \
        if (info) frei0r_plugin::FillParamInfo(spec, info, index);                                                   \
    }                                                                                                                \
    NODERA_FREI0R_EXPORT f0r_instance_t f0r_construct(unsigned int w, unsigned int h) {                              \
        try {                                                                                                        \
            if (w == 0 || h == 0 || w > frei0r_plugin::kMaxFrameSide || h > frei0r_plugin::kMaxFrameSide)            \
                return nullptr;                                                                                      \
            Effect* effect = new Effect(w, h);                                                                       \
            effect->SetRedFirst(frei0r_plugin::ColourModelFor(spec, HostWorksInRgba(__builtin_return_address(0))) == \
                                F0R_COLOR_MODEL_RGBA8888);                                                           \
            return effect;                                                                                           \
        } catch (...) {                                                                                              \
            return nullptr;                                                                                          \
        }                                                                                                            \
    }                                                                                                                \
    NODERA_FREI0R_EXPORT void f0r_destruct(f0r_instance_t instance) {                                                \
        try {                                                                                                        \
            delete static_cast<Effect*>(instance);                                                                   \
        } catch (...) {                                                                                              \
        }                                                                                                            \
    }                                                                                                                \
    NODERA_FREI0R_EXPORT void f0r_set_param_value(f0r_instance_t instance, f0r_param_t p, int index) {               \
        try {                                                                                                        \
            if (instance && p) static_cast<Effect*>(instance)->SetParam(p, index);                                   \
        } catch (...) {                                                                                              \
        }                                                                                                            \
    }                                                                                                                \
    NODERA_FREI0R_EXPORT void f0r_get_param_value(f0r_instance_t instance, f0r_param_t p, int index) {               \
        try {                                                                                                        \
            if (instance && p) static_cast<Effect*>(instance)->GetParam(p, index);                                   \
        } catch (...) {                                                                                              \
        }                                                                                                            \
    }                                                                                                                \
    NODERA_FREI0R_EXPORT void f0r_update(f0r_instance_t instance, double time, const uint32_t* in, uint32_t* out) {  \
        try {                                                                                                        \
            if (instance && out)                                                                                     \
                frei0r_plugin::CallUpdate(static_cast<Effect*>(instance), (spec).pluginType, time,                   \
                                          __builtin_return_address(0), in, out);                                     \
        } catch (...) {                                                                                              \
        }                                                                                                            \
    }                                                                                                                \
    NODERA_FREI0R_EXPORT void f0r_update2(f0r_instance_t instance, double time, const uint32_t* in1,                 \
                                          const uint32_t* in2, const uint32_t*, uint32_t* out) {                     \
        try {                                                                                                        \
            if (instance && out)                                                                                     \
                frei0r_plugin::CallUpdate2(static_cast<Effect*>(instance), (spec).pluginType, time,                  \
                                           __builtin_return_address(0), in1, in2, out);                              \
        } catch (...) {                                                                                              \
        }                                                                                                            \
    }
