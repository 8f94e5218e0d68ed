// Frames per second of RenderFrame along a pan-and-zoom path over a picture file, as the
// host's render calls would ask for them. Not a test: scripts/bench-panoglide.sh runs it.
//   panoglide_render_bench PICTURE WIDTHxHEIGHT FRAMES pan|rotate THREADS(1|2)
// Prints "fps: N" and a checksum of the last frame.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Doc.h"
#include "ShowGlobals.h"

int main(int argc, char** argv) {
    int width = 0, height = 0;
    if (argc != 6 || std::sscanf(argv[2], "%dx%d", &width, &height) != 2) {
        std::fprintf(stderr, "usage: %s PICTURE WIDTHxHEIGHT FRAMES pan|rotate THREADS\n", argv[0]);
        return 2;
    }
    const int frames = std::atoi(argv[3]);
    const bool rotate = std::strcmp(argv[4], "rotate") == 0;
    CDoc doc;
    // After the show's construction, which reads the setting.
    gMultiProcess = std::atoi(argv[5]) == 2;
    doc.ShowPicError = false;
    FileRef picture{};
    std::snprintf(picture.path, sizeof picture.path, "%s", argv[1]);
    doc.LoadPicture(picture, 0, 0);
    if (doc.loadStatus != kLoadDone) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    // From the whole picture (key 0 as loading made it) to a third of its width, off centre.
    KeyFrame end = doc.keys[0];
    end.x = static_cast<float>(doc.Width() * 0.62);
    end.y = static_cast<float>(doc.Height() * 0.56);
    end.width = static_cast<float>(doc.Width() * 0.3);
    end.rotZ = rotate ? 40.0f : 0.0f;
    end.time = frames;
    doc.keys[1] = end;
    doc.keyCount = 2;
    doc.useGeneralTransform = doc.NeedsGeneralTransform(0);

    CDib frame(width, height, 32);
    const auto start = std::chrono::steady_clock::now();
    for (int t = 0; t < frames; ++t) {
        if (!doc.RenderFrame(t, 0, false, width, height, &frame, false)) {
            std::fprintf(stderr, "frame %d not rendered\n", t);
            return 1;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    unsigned long long sum = 0;
    for (size_t i = 0; i < frame.PixelBytes(); ++i) sum = sum * 31 + frame.RowPtr(0)[i];
    std::printf("fps: %.1f\nchecksum: %016llx\n", frames / seconds, sum);
    return 0;
}
