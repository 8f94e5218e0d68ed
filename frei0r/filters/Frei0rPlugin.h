// The frei0r entry points around one effect class. A plug-in declares its parameters once, in
// a table; values are kept as the host sets them, and the effect reads them when a frame
// comes. No C++ exception leaves an entry point: the host is C.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Frei0rApi.h"
#include "HostColour.h"
#include "OneLineReport.h"

namespace frei0r_filters {

struct ParamSpec {
    const char* name;
    int type;  // F0R_PARAM_*
    const char* explanation;
};

struct PluginSpec {
    const char* name;
    const char* explanation;
    int pluginType;  // F0R_PLUGIN_TYPE_*
    const ParamSpec* params;
    int paramCount;
};

// One parameter's value as the host last set it.
struct ParamValue {
    double number = 0;  // doubles and booleans
    f0r_param_color_t colour{0, 0, 0};
    std::string text;
};

// What every effect instance has: the frame size and its parameter values. `changes` counts
// the settings so an effect can tell when to work its values out again.
class EffectBase {
public:
    EffectBase(const PluginSpec& spec, unsigned width, unsigned height);
    virtual ~EffectBase() = default;

    // Frames whose colour bytes run red, green, blue (the host was told RGBA8888).
    void SetRedFirst(bool redFirst) { redFirst_ = redFirst; }

    void SetParam(f0r_param_t param, int index);
    void GetParam(f0r_param_t param, int index) const;

    // `caller` is where the host called from, for telling its time unit (HostTime.h).
    virtual void Update(double time, const void* caller, const uint32_t* in, uint32_t* out) {}
    // GStreamer calls f0r_update2 for filters too, whenever a plug-in exports it: a filter
    // gets its one input from there.
    virtual void Update2(double time, const void* caller, const uint32_t* in1, const uint32_t* in2, uint32_t* out) {
        Update(time, caller, in1, out);
    }

protected:
    // The first bad input of this instance, as one line on standard error; later ones
    // are not repeated, so a bad setting does not print a line per frame.
    void ReportOnce(const std::string& why);

    const PluginSpec& spec_;
    int width_, height_;
    std::vector<ParamValue> values_;
    unsigned long changes_ = 0;
    bool redFirst_ = false;

private:
    OneLineReport report_;
};

// `redFirst`: the host is told RGBA8888, else BGRA8888.
void FillPluginInfo(const PluginSpec& spec, f0r_plugin_info_t* info, bool redFirst);
void FillParamInfo(const PluginSpec& spec, f0r_param_info_t* info, int index);

}  // namespace frei0r_filters

// Defines the frei0r functions of a plug-in whose effect is `Effect` (built from the frame
// size) and whose table is `spec`.
#define NODERA_FREI0R_PLUGIN(Effect, spec)                                                                             \
    extern "C" {                                                                                                       \
    __attribute__((visibility("default"))) int f0r_init() { return 1; }                                                \
    __attribute__((visibility("default"))) void f0r_deinit() {}                                                        \
    __attribute__((visibility("default"))) void f0r_get_plugin_info(f0r_plugin_info_t* info) {                         \
        frei0r_filters::FillPluginInfo(spec, info, HostWorksInRgba(__builtin_return_address(0)));                      \
    }                                                                                                                  \
    __attribute__((visibility("default"))) void f0r_get_param_info(f0r_param_info_t* info, int index) {                \
        frei0r_filters::FillParamInfo(spec, info, index);                                                              \
    }                                                                                                                  \
    __attribute__((visibility("default"))) f0r_instance_t f0r_construct(unsigned int w, unsigned int h) {              \
        try {                                                                                                          \
            if (w == 0 || h == 0 || w > 16384 || h > 16384) return nullptr;                                            \
            Effect* effect = new Effect(w, h);                                                                         \
            effect->SetRedFirst(HostWorksInRgba(__builtin_return_address(0)));                                         \
            return effect;                                                                                             \
        } catch (...) {                                                                                                \
            return nullptr;                                                                                            \
        }                                                                                                              \
    }                                                                                                                  \
    __attribute__((visibility("default"))) void f0r_destruct(f0r_instance_t instance) {                                \
        delete static_cast<Effect*>(instance);                                                                         \
    }                                                                                                                  \
    __attribute__((visibility("default"))) void f0r_set_param_value(f0r_instance_t instance, f0r_param_t p,            \
                                                                    int index) {                                       \
        try {                                                                                                          \
            if (instance && p) static_cast<Effect*>(instance)->SetParam(p, index);                                     \
        } catch (...) {                                                                                                \
        }                                                                                                              \
    }                                                                                                                  \
    __attribute__((visibility("default"))) void f0r_get_param_value(f0r_instance_t instance, f0r_param_t p,            \
                                                                    int index) {                                       \
        if (instance && p) static_cast<Effect*>(instance)->GetParam(p, index);                                         \
    }                                                                                                                  \
    __attribute__((visibility("default"))) void f0r_update(f0r_instance_t instance, double time, const uint32_t* in,   \
                                                           uint32_t* out) {                                            \
        try {                                                                                                          \
            if (instance && out) static_cast<Effect*>(instance)->Update(time, __builtin_return_address(0), in, out);   \
        } catch (...) {                                                                                                \
        }                                                                                                              \
    }                                                                                                                  \
    __attribute__((visibility("default"))) void f0r_update2(f0r_instance_t instance, double time, const uint32_t* in1, \
                                                            const uint32_t* in2, const uint32_t*, uint32_t* out) {     \
        try {                                                                                                          \
            if (instance && out)                                                                                       \
                static_cast<Effect*>(instance)->Update2(time, __builtin_return_address(0), in1, in2, out);             \
        } catch (...) {                                                                                                \
        }                                                                                                              \
    }                                                                                                                  \
    }
