// A frei0r host for fuzzing the real plug-ins: loads one plug-in and runs a script of calls,
// one a line, as a host makes them:
//
//     size W H                  construct an instance of W x H (destructs the one before)
//     set INDEX bool|double V   f0r_set_param_value with a number ("nan", "inf" allowed)
//     set INDEX colour R G B
//     set INDEX text TEXT       the rest of the line, as it is ("" for nothing)
//     get                       f0r_get_param_value of every parameter
//     update T | update2 T      one frame at time T (the second input for update2 too)
//
// Every frame buffer ends where an inaccessible page begins, so a plug-in that reads or
// writes past a frame's end is stopped by the system even in a build without sanitizers.
// Exit 0 when the script ran; a fault ends the program as it would end the host.
#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern "C" {
#include <frei0r.h>
}

namespace {

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "frei0r_fuzz_host: %s\n", why.c_str());
    std::exit(2);
}

// `bytes` of memory directly before a page that faults when touched.
class GuardedFrame {
public:
    explicit GuardedFrame(size_t bytes) : bytes_(bytes) {
        const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        mapped_ = (bytes + 15 + page - 1) / page * page + page;
        base_ = static_cast<uint8_t*>(mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        if (base_ == MAP_FAILED) Fail("out of memory");
        uint8_t* guard = base_ + mapped_ - page;
        if (mprotect(guard, page, PROT_NONE) != 0) Fail("mprotect");
        // Hosts hand frames aligned to 16 bytes at least.
        frame_ = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(guard) - bytes) & ~uintptr_t{15});
    }
    ~GuardedFrame() { munmap(base_, mapped_); }
    GuardedFrame(const GuardedFrame&) = delete;
    GuardedFrame& operator=(const GuardedFrame&) = delete;

    uint32_t* data() { return reinterpret_cast<uint32_t*>(frame_); }
    void Fill(uint32_t seed) {
        for (size_t i = 0; i < bytes_; ++i) {
            seed = seed * 1664525u + 1013904223u;
            frame_[i] = static_cast<uint8_t>(seed >> 24);
        }
    }

private:
    size_t bytes_, mapped_;
    uint8_t* base_;
    uint8_t* frame_;
};

template <class F>
F Symbol(void* library, const char* name) {
    auto f = reinterpret_cast<F>(dlsym(library, name));
    if (!f) Fail(std::string("no ") + name);
    return f;
}

double Number(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) Fail("usage: frei0r_fuzz_host PLUGIN.so SCRIPT");
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) Fail(dlerror());
    auto init = Symbol<int (*)()>(library, "f0r_init");
    auto deinit = Symbol<void (*)()>(library, "f0r_deinit");
    auto pluginInfo = Symbol<void (*)(f0r_plugin_info_t*)>(library, "f0r_get_plugin_info");
    auto paramInfo = Symbol<void (*)(f0r_param_info_t*, int)>(library, "f0r_get_param_info");
    auto construct = Symbol<f0r_instance_t (*)(unsigned, unsigned)>(library, "f0r_construct");
    auto destruct = Symbol<void (*)(f0r_instance_t)>(library, "f0r_destruct");
    auto setParam = Symbol<void (*)(f0r_instance_t, f0r_param_t, int)>(library, "f0r_set_param_value");
    auto getParam = Symbol<void (*)(f0r_instance_t, f0r_param_t, int)>(library, "f0r_get_param_value");
    auto update = Symbol<void (*)(f0r_instance_t, double, const uint32_t*, uint32_t*)>(library, "f0r_update");
    auto update2 = reinterpret_cast<void (*)(f0r_instance_t, double, const uint32_t*, const uint32_t*,
                                             const uint32_t*, uint32_t*)>(dlsym(library, "f0r_update2"));

    if (!init()) Fail("f0r_init failed");
    f0r_plugin_info_t info{};
    pluginInfo(&info);
    std::vector<int> types(info.num_params > 0 ? info.num_params : 0);
    for (size_t i = 0; i < types.size(); ++i) {
        f0r_param_info_t p{};
        paramInfo(&p, static_cast<int>(i));
        types[i] = p.type;
    }

    std::ifstream script(argv[2]);
    if (!script) Fail("cannot read the script");
    f0r_instance_t instance = nullptr;
    std::vector<GuardedFrame*> frames;
    unsigned width = 0, height = 0;
    uint32_t seed = 1;
    std::string line;
    auto dropFrames = [&] {
        for (GuardedFrame* f : frames) delete f;
        frames.clear();
    };
    while (std::getline(script, line)) {
        std::istringstream in(line);
        std::string op;
        in >> op;
        if (op == "size") {
            if (instance) destruct(instance);
            dropFrames();
            in >> width >> height;
            instance = construct(width, height);
            if (instance) {
                const size_t bytes = static_cast<size_t>(width) * height * 4;
                for (int i = 0; i < 3; ++i) frames.push_back(new GuardedFrame(bytes));
            }
        } else if (!instance) {
            continue;  // the plug-in refused the size: a host makes no calls then
        } else if (op == "set") {
            int index = -1;
            std::string kind;
            in >> index >> kind;
            if (kind == "bool" || kind == "double") {
                std::string v;
                in >> v;
                double d = Number(v);
                setParam(instance, &d, index);
            } else if (kind == "colour") {
                std::string r, g, b;
                in >> r >> g >> b;
                f0r_param_color_t c{static_cast<float>(Number(r)), static_cast<float>(Number(g)),
                                    static_cast<float>(Number(b))};
                setParam(instance, &c, index);
            } else if (kind == "text") {
                std::string text;
                std::getline(in >> std::ws, text);
                if (text == "\"\"") text.clear();
                const char* p = text.c_str();
                setParam(instance, &p, index);
            }
        } else if (op == "get") {
            for (size_t i = 0; i < types.size(); ++i) {
                // Big enough for any parameter type.
                alignas(16) unsigned char value[64] = {};
                getParam(instance, value, static_cast<int>(i));
                if (types[i] == F0R_PARAM_STRING) {
                    const char* text = *reinterpret_cast<const char**>(value);
                    if (text) (void)std::strlen(text);
                }
            }
        } else if (op == "update" || op == "update2") {
            std::string t;
            in >> t;
            frames[0]->Fill(seed++);
            frames[1]->Fill(seed++);
            const bool source = info.plugin_type == F0R_PLUGIN_TYPE_SOURCE;
            if (op == "update2" && update2)
                update2(instance, Number(t), source ? nullptr : frames[0]->data(), frames[1]->data(), nullptr,
                        frames[2]->data());
            else
                update(instance, Number(t), source ? nullptr : frames[0]->data(), frames[2]->data());
        }
    }
    if (instance) destruct(instance);
    dropFrames();
    deinit();
    return 0;
}
