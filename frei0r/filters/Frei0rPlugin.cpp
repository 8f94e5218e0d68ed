/*
 * Keeps the parameter values of one effect instance and fills in the descriptions a host asks for,
 * both driven by the plug-in's table. SetParam reads the host's pointer by the type the table
 * gives and raises changes_ only when the value differs, so an effect can compare that counter
 * with the one it last worked from. GetParam hands the stored values back by the same types.
 */
#include "Frei0rPlugin.h"

#include <cstring>

namespace frei0r_filters {

// The table is held by reference and must outlive the instance. One value per table entry lets a
// single range check cover both arrays.
EffectBase::EffectBase(const PluginSpec& spec, unsigned width, unsigned height)
    : spec_(spec), width_(static_cast<int>(width)), height_(static_cast<int>(height)), values_(spec.paramCount) {}

void EffectBase::SetParam(f0r_param_t param, int index) {
    if (index < 0 || index >= spec_.paramCount) return;
    ParamValue& v = values_[index];
    switch (spec_.params[index].type) {
        case F0R_PARAM_BOOL:
        case F0R_PARAM_DOUBLE: {
            const double d = *static_cast<const double*>(param);
            // Comparing bytes makes a repeated NaN count as unchanged, where == would report a
            // change at each call.
            if (std::memcmp(&d, &v.number, sizeof d) == 0) return;
            v.number = d;
            break;
        }
        case F0R_PARAM_COLOR: {
            const auto& c = *static_cast<const f0r_param_color_t*>(param);
            if (std::memcmp(&c, &v.colour, sizeof c) == 0) return;
            v.colour = c;
            break;
        }
        case F0R_PARAM_STRING: {
            // Hosts set every parameter again before each frame; only a new text counts.
            const char* text = *static_cast<const f0r_param_string*>(param);
            const std::string s = text ? text : "";
            if (s == v.text) return;
            v.text = s;
            break;
        }
        // Leaves before the counter, as nothing was stored.
        default: return;
    }
    ++changes_;
}

void EffectBase::GetParam(f0r_param_t param, int index) const {
    if (index < 0 || index >= spec_.paramCount) return;
    const ParamValue& v = values_[index];
    switch (spec_.params[index].type) {
        case F0R_PARAM_BOOL:
        case F0R_PARAM_DOUBLE: *static_cast<double*>(param) = v.number; break;
        case F0R_PARAM_COLOR: *static_cast<f0r_param_color_t*>(param) = v.colour; break;
        // The host gets a pointer into this instance's own string, good only until that text is
        // set anew or the instance is destroyed.
        case F0R_PARAM_STRING: *static_cast<f0r_param_string*>(param) = const_cast<char*>(v.text.c_str()); break;
        default: break;
    }
}

void EffectBase::ReportOnce(const std::string& why) {
    report_.Say(std::string(spec_.name) + ": " + why + "; the frames pass through unchanged");
}

void FillPluginInfo(const PluginSpec& spec, f0r_plugin_info_t* info, bool redFirst) {
    info->name = spec.name;
    info->author = "Nodera";
    info->plugin_type = spec.pluginType;
    // This must agree with what SetRedFirst tells the instance; the plug-in macro takes both from
    // HostWorksInRgba.
    info->color_model = redFirst ? F0R_COLOR_MODEL_RGBA8888 : F0R_COLOR_MODEL_BGRA8888;
    info->frei0r_version = FREI0R_MAJOR_VERSION;
    info->major_version = 1;
    info->minor_version = 0;
    info->num_params = spec.paramCount;
    info->explanation = spec.explanation;
}

void FillParamInfo(const PluginSpec& spec, f0r_param_info_t* info, int index) {
    if (index < 0 || index >= spec.paramCount) return;
    info->name = spec.params[index].name;
    info->type = spec.params[index].type;
    info->explanation = spec.params[index].explanation;
}

}  // namespace frei0r_filters
