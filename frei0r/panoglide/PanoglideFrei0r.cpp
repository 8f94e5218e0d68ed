// The frei0r entry points of the Panoglide source. No exception may leave them:
// the host is a C program.
#include "Frei0rApi.h"

#include <new>
#include <string>

#include "HostColour.h"
#include "HostTime.h"
#include "ShowSource.h"

namespace {

enum Parameter { kShow, kFrameRate, kMotionBlur, kDraft, kParameterCount };

const f0r_param_info_t kParameters[kParameterCount] = {
    {"show", F0R_PARAM_STRING, "The show: a .pgx show file or a 4096-byte record file"},
    {"frame rate", F0R_PARAM_STRING, "Show frames per second of host time, as \"25\" or \"30000/1001\""},
    {"motion blur", F0R_PARAM_BOOL, "Average each frame with the moment one field earlier"},
    {"draft", F0R_PARAM_BOOL, "Nearest-pixel sampling: faster, with jagged edges"},
};

// The string handed out for a string parameter stays the instance's own.
struct Instance {
    ShowSource source;
    std::string reported;
    HostClock clock;
    Instance(int w, int h) : source(w, h) {}
};

Instance* AsInstance(f0r_instance_t instance) { return static_cast<Instance*>(instance); }

}  // namespace

extern "C" {

int f0r_init() { return 1; }

void f0r_deinit() {}

void f0r_get_plugin_info(f0r_plugin_info_t* info) {
    info->name = "panoglide";
    info->author = "Tarnwick";
    info->plugin_type = F0R_PLUGIN_TYPE_SOURCE;
    info->color_model =
        HostWorksInRgba(__builtin_return_address(0)) ? F0R_COLOR_MODEL_RGBA8888 : F0R_COLOR_MODEL_BGRA8888;
    info->frei0r_version = FREI0R_MAJOR_VERSION;
    info->major_version = 1;
    info->minor_version = 0;
    info->num_params = kParameterCount;
    info->explanation = "Moves a view window over one still picture along the keyframes of a Panoglide show";
}

void f0r_get_param_info(f0r_param_info_t* info, int index) {
    if (index >= 0 && index < kParameterCount) *info = kParameters[index];
}

f0r_instance_t f0r_construct(unsigned int width, unsigned int height) {
    try {
        Instance* instance = new Instance(static_cast<int>(width), static_cast<int>(height));
        instance->source.SetRedFirst(HostWorksInRgba(__builtin_return_address(0)));
        return instance;
    } catch (...) {
        return nullptr;
    }
}

void f0r_destruct(f0r_instance_t instance) {
    try {
        delete AsInstance(instance);
    } catch (...) {
    }
}

void f0r_set_param_value(f0r_instance_t instance, f0r_param_t param, int index) {
    if (!instance || !param) return;
    try {
        ShowSource& s = AsInstance(instance)->source;
        switch (index) {
            case kShow: {
                const char* text = *static_cast<f0r_param_string*>(param);
                s.SetShow(text ? text : "");
                break;
            }
            case kFrameRate: {
                const char* text = *static_cast<f0r_param_string*>(param);
                s.SetFrameRate(text ? text : "");
                break;
            }
            case kMotionBlur: s.SetMotionBlur(*static_cast<f0r_param_bool*>(param) >= 0.5); break;
            case kDraft: s.SetDraft(*static_cast<f0r_param_bool*>(param) >= 0.5); break;
            default: break;
        }
    } catch (...) {
    }
}

void f0r_get_param_value(f0r_instance_t instance, f0r_param_t param, int index) {
    if (!instance || !param) return;
    try {
        Instance& i = *AsInstance(instance);
        switch (index) {
            case kShow:
            case kFrameRate:
                i.reported = index == kShow ? i.source.Show() : i.source.FrameRateText();
                *static_cast<f0r_param_string*>(param) = const_cast<char*>(i.reported.c_str());
                break;
            case kMotionBlur: *static_cast<f0r_param_bool*>(param) = i.source.MotionBlur() ? 1.0 : 0.0; break;
            case kDraft: *static_cast<f0r_param_bool*>(param) = i.source.Draft() ? 1.0 : 0.0; break;
            default: break;
        }
    } catch (...) {
    }
}

void f0r_update(f0r_instance_t instance, double time, const uint32_t*, uint32_t* outframe) {
    if (!instance || !outframe) return;
    try {
        Instance& i = *AsInstance(instance);
        i.source.Render(i.clock.Seconds(time, __builtin_return_address(0)), outframe);
    } catch (...) {
    }
}

}  // extern "C"
