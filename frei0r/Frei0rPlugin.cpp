/*
 * Holds an effect's parameter values between the host's set calls and its frame calls. The
 * constructor fills one slot a table row with that row's default. SetParam then overwrites slots
 * and raises changes_ only when a value in use differs, while GetParam hands back what was set.
 * Setting checks no range: InRange is a separate step over a span of rows, so until it has passed
 * a slot may hold any number, NaN included.
 */
#include "Frei0rPlugin.h"

#include <cstdlib>
#include <cstring>

namespace frei0r_plugin {

namespace {

// A range's ends as text: "0..1", or nothing for any number.
std::string RangeText(double min, double max) {
    // std::to_string writes six decimals, so 0.5 comes as "0.500000" and is cut to "0.5". 10
    // becomes "10." and then "10": the point stops the erasing before it reaches the number's own
    // zeros.
    auto end = [](double v) {
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    };
    return end(min) + ".." + end(max);
}

bool Within(double v, const ParamSpec& spec) {
    return v >= spec.min && v <= spec.max;  // false for NaN
}

}  // namespace

// `given` starts equal to `text`, so a host that sets the default again changes nothing in
// SetParam.
ParamValue DefaultValue(const ParamSpec& spec) {
    ParamValue v;
    v.number = spec.number;
    v.colour = spec.colour;
    v.text = spec.text ? spec.text : "";
    v.given = v.text;
    return v;
}

// Specs and values share one index, and `end` is exclusive. The caller keeps both bounds within
// the arrays; an empty span passes and leaves `why` untouched.
bool InRange(const ParamSpec* specs, const ParamValue* values, int first, int end, std::string& why) {
    for (int i = first; i < end; ++i) {
        const ParamSpec& spec = specs[i];
        const ParamValue& v = values[i];
        // Within would accept the same numbers for an unbounded row; the separate case only gives
        // NaN a message without a range of infinities.
        const bool any = spec.min == -kAnyNumber && spec.max == kAnyNumber;
        switch (spec.type) {
            case F0R_PARAM_DOUBLE:
                if (any ? std::isnan(v.number) : !Within(v.number, spec)) {
                    why = std::string("the ") + spec.name +
                          (any ? " must be a number" : " must lie in " + RangeText(spec.min, spec.max));
                    return false;
                }
                break;
            case F0R_PARAM_COLOR:
                if (!Within(v.colour.r, spec) || !Within(v.colour.g, spec) || !Within(v.colour.b, spec)) {
                    why = std::string("the ") + spec.name + " colour's channels must lie in " +
                          RangeText(spec.min, spec.max);
                    return false;
                }
                break;
            default: break;
        }
    }
    return true;
}

std::string GivenText(const std::string& text) {
    const size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) return std::string();
    const size_t last = text.find_last_not_of(" \t\r\n");
    if (last > start && text[start] == '<' && text[last] == '>') return std::string();
    const char* begin = text.c_str() + start;
    char* stop = nullptr;
    const double number = std::strtod(begin, &stop);
    // The whole text must be a zero. "0.0 " counts as not given, but "0.png" leaves "png" unread
    // and is kept, and "clip.mov" yields 0 with nothing read, which `stop != begin` tells apart.
    if (stop != begin && number == 0 && std::strspn(stop, " \t\r\n") == std::strlen(stop)) return std::string();
    return text;
}

std::string TextToUse(const std::string& own, const std::string& second) {
    return GivenText(second).empty() ? own : second;
}

// The spec is kept by reference, so the table must outlive the instance.
EffectBase::EffectBase(const PluginSpec& spec, unsigned width, unsigned height)
    : spec_(spec), width_(static_cast<int>(width)), height_(static_cast<int>(height)) {
    values_.reserve(spec.paramCount);
    for (int i = 0; i < spec.paramCount; ++i) values_.push_back(DefaultValue(spec.params[i]));
}

void EffectBase::SetParam(f0r_param_t param, int index) {
    if (index < 0 || index >= spec_.paramCount) return;
    ParamValue& v = values_[index];
    switch (spec_.params[index].type) {
        case F0R_PARAM_BOOL:
        case F0R_PARAM_DOUBLE: {
            const double d = *static_cast<const double*>(param);
            // Compared as bytes, since a NaN set again never equals itself and would count as a
            // change at every frame.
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
            if (s == v.given) return;
            v.given = s;
            // A file's text to use comes from its two names; the own row holds it.
            const int sameAs = spec_.params[index].sameAs;
            // Either name leads to the same own row. If row 5 has sameAs 2, setting 2 or 5 gives
            // own = 2, and the loop below finds 5 as the second; a plain text is its own row and
            // finds none.
            const int own = sameAs >= 0 && sameAs < spec_.paramCount ? sameAs : index;
            const std::string* second = nullptr;
            for (int i = 0; i < spec_.paramCount; ++i)
                if (spec_.params[i].sameAs == own) second = &values_[i].given;
            const std::string use = second ? TextToUse(values_[own].given, *second) : values_[own].given;
            // With "/b.png" under the second name, setting the own name to "/a.png" ends here: it
            // is stored in `given` but not used. Setting the second name to "0" later brings
            // "/a.png" into use.
            if (use == values_[own].text) return;
            // Only the own row's `text` is updated, so an effect must read the file there and not
            // from the second name's row.
            values_[own].text = use;
            break;
        }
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
        // The text as set under this name; it stays the instance's own until set again.
        case F0R_PARAM_STRING: *static_cast<f0r_param_string*>(param) = const_cast<char*>(v.given.c_str()); break;
        default: break;
    }
}

void EffectBase::Report(const std::string& why) const { SayOncePerProcess(std::string(spec_.name) + ": " + why); }

// The host is told this value and f0r_construct derives SetRedFirst from it; if the two came to
// differ, effects would take red for blue.
int ColourModelFor(const PluginSpec& spec, bool hostWorksInRgba) {
    return hostWorksInRgba ? spec.rgbaHostModel : spec.colourModel;
}

void FillPluginInfo(const PluginSpec& spec, f0r_plugin_info_t* info, bool hostWorksInRgba) {
    info->name = spec.name;
    info->author = "Nodera";
    info->plugin_type = spec.pluginType;
    info->color_model = ColourModelFor(spec, hostWorksInRgba);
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

void CallUpdate(EffectBase* effect, int pluginType, double time, const void* caller, const uint32_t* in,
                uint32_t* out) {
    // A mixer gets null as its second input here, so its Update2 must cope with that.
    if (pluginType == F0R_PLUGIN_TYPE_MIXER2 || pluginType == F0R_PLUGIN_TYPE_MIXER3)
        effect->Update2(time, caller, in, nullptr, out);
    else
        effect->Update(time, caller, in, out);
}

void CallUpdate2(EffectBase* effect, int pluginType, double time, const void* caller, const uint32_t* in1,
                 const uint32_t* in2, uint32_t* out) {
    if (pluginType == F0R_PLUGIN_TYPE_MIXER2 || pluginType == F0R_PLUGIN_TYPE_MIXER3)
        effect->Update2(time, caller, in1, in2, out);
    else
        effect->Update(time, caller, in1, out);
}

}  // namespace frei0r_plugin
