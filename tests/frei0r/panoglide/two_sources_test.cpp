// Two instances of the built Panoglide source in one process, each with a show of its own,
// render at the same time on two threads, and each gives the frames it gives alone.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "CDib.h"
#include "Doc.h"
#include "FileRef.h"
#include "frei0r.h"

namespace {

using Frames = std::vector<std::vector<uint32_t>>;

constexpr int kFrames = 20;

// The plug-in's entry points, from the shared object as a host loads it.
struct Plugin {
    void* handle = nullptr;
    decltype(&f0r_init) init = nullptr;
    decltype(&f0r_construct) construct = nullptr;
    decltype(&f0r_destruct) destruct = nullptr;
    decltype(&f0r_set_param_value) setParam = nullptr;
    decltype(&f0r_update) update = nullptr;

    bool Load(const char* path) {
        handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
        if (!handle) return false;
        init = reinterpret_cast<decltype(init)>(dlsym(handle, "f0r_init"));
        construct = reinterpret_cast<decltype(construct)>(dlsym(handle, "f0r_construct"));
        destruct = reinterpret_cast<decltype(destruct)>(dlsym(handle, "f0r_destruct"));
        setParam = reinterpret_cast<decltype(setParam)>(dlsym(handle, "f0r_set_param_value"));
        update = reinterpret_cast<decltype(update)>(dlsym(handle, "f0r_update"));
        return init && construct && destruct && setParam && update && init() == 1;
    }
};

// One instance's show and its parameters.
struct SourcePlan {
    std::string show;
    unsigned width, height;
    const char* rate;
    bool blur, draft;
};

std::string Scratch() { return (std::filesystem::current_path() / "two_sources_scratch").string(); }

// A picture whose colours tell its rows and columns apart, saved as a BMP.
void WritePicture(const std::string& path, int width, int height, int seed) {
    CDib picture(width, height, 24);
    for (int row = 0; row < height; ++row) {
        uint8_t* p = picture.RowPtr(row);
        for (int x = 0; x < width; ++x) {
            p[3 * x] = static_cast<uint8_t>(x * seed);
            p[3 * x + 1] = static_cast<uint8_t>(row * 3 + seed);
            p[3 * x + 2] = static_cast<uint8_t>((x / 8 + row / 8) % 2 ? 230 : 20);
        }
    }
    ASSERT_TRUE(picture.Save(MakeFileRef(path.c_str()), kPictureBmp));
}

// A show over the picture that moves (and turns, when asked) from frame 0 to kFrames.
void WriteShow(const std::string& path, const std::string& picture, bool turn) {
    CDoc show;
    show.VideoColors = false;
    show.LoadPicture(MakeFileRef(picture.c_str()), 0, 0);
    KeyFrame end = show.keys[0];
    end.time = kFrames;
    end.x *= 0.7f;
    end.width *= 0.5f;
    if (turn) end.rotZ = 30;
    show.SetKey(1, 0, end);
    show.length = kFrames + 5;
    show.SaveShowFile(MakeFileRef(path.c_str()));
}

Frames Render(const Plugin& plugin, const SourcePlan& plan) {
    f0r_instance_t instance = plugin.construct(plan.width, plan.height);
    if (!instance) return {};
    const char* show = plan.show.c_str();
    const char* rate = plan.rate;
    double blur = plan.blur ? 1.0 : 0.0, draft = plan.draft ? 1.0 : 0.0;
    plugin.setParam(instance, &show, 0);
    plugin.setParam(instance, &rate, 1);
    plugin.setParam(instance, &blur, 2);
    plugin.setParam(instance, &draft, 3);
    Frames frames;
    std::vector<uint32_t> out(size_t(plan.width) * plan.height);
    for (int t = 0; t < kFrames; ++t) {
        plugin.update(instance, t / 25.0, nullptr, out.data());
        frames.push_back(out);
    }
    plugin.destruct(instance);
    return frames;
}

TEST(TwoSources, RenderSideBySideWhatEachRendersAlone) {
    std::filesystem::create_directories(Scratch());
    // The instances read the user's settings: here an empty folder of the test's own.
    setenv("XDG_CONFIG_HOME", Scratch().c_str(), 1);
    const std::string a = Scratch() + "/a.bmp", b = Scratch() + "/b.bmp";
    WritePicture(a, 320, 240, 3);
    WritePicture(b, 180, 200, 7);
    WriteShow(Scratch() + "/a.pgx", a, true);
    WriteShow(Scratch() + "/b.pgx", b, false);
    const SourcePlan planA{Scratch() + "/a.pgx", 176, 144, "25", true, false};
    const SourcePlan planB{Scratch() + "/b.pgx", 128, 96, "30000/1001", false, true};

    Plugin plugin;
    ASSERT_TRUE(plugin.Load(PANOGLIDE_PLUGIN)) << dlerror();
    const Frames aloneA = Render(plugin, planA), aloneB = Render(plugin, planB);
    ASSERT_EQ(aloneA.size(), size_t(kFrames));
    ASSERT_EQ(aloneB.size(), size_t(kFrames));
    ASSERT_NE(aloneA[2], aloneA[15]);  // both shows move
    ASSERT_NE(aloneB[2], aloneB[15]);

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        Frames sideA, sideB;
        std::thread ta([&] { sideA = Render(plugin, planA); });
        std::thread tb([&] { sideB = Render(plugin, planB); });
        ta.join();
        tb.join();
        ASSERT_EQ(sideA.size(), aloneA.size());
        ASSERT_EQ(sideB.size(), aloneB.size());
        for (int t = 0; t < kFrames; ++t) {
            EXPECT_TRUE(sideA[t] == aloneA[t]) << "show a, frame " << t;
            EXPECT_TRUE(sideB[t] == aloneB[t]) << "show b, frame " << t;
        }
    }
}

}  // namespace
