// Panoglide's benchmark show: a pan-and-zoom path over a picture file and back, with or
// without a turn, over 2 x FRAMES frames. Not a test: scripts/bench-panoglide.sh runs it.
//   panoglide_render_bench PICTURE WIDTHxHEIGHT FRAMES pan|rotate THREADS(1|2)
//     renders the 2 x FRAMES frames with RenderFrame as the host's render calls would ask for
//     them and prints "fps: N" of the last FRAMES (the time of all frames minus that of the
//     first FRAMES, as fexhost's bench times them) and a checksum of the last frame.
//   panoglide_render_bench --show FILE.pgx PICTURE FRAMES pan|rotate
//     writes the same show, 2 x FRAMES frames long, as a show file for the module.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Doc.h"

namespace {

// From the whole picture (key 0 as loading made it) at frame 0 to a third of its width, off
// centre, at frame FRAMES, and back to the whole picture at 2 x FRAMES: the last FRAMES, the
// ones timed, cover every window size of the path.
bool MakeShow(CDoc& doc, const char* picturePath, int frames, bool rotate) {
    doc.ShowPicError = false;
    FileRef picture{};
    std::snprintf(picture.path, sizeof picture.path, "%s", picturePath);
    doc.LoadPicture(picture, 0, 0);
    if (doc.loadStatus != kLoadDone) {
        std::fprintf(stderr, "cannot read %s\n", picturePath);
        return false;
    }
    KeyFrame near = doc.keys[0];
    near.x = static_cast<float>(doc.workingPicture.Width() * 0.62);
    near.y = static_cast<float>(doc.workingPicture.Height() * 0.56);
    near.width = static_cast<float>(doc.workingPicture.Width() * 0.3);
    near.rotZ = rotate ? 40.0f : 0.0f;
    near.time = frames;
    KeyFrame back = doc.keys[0];
    back.time = 2 * frames;
    doc.keys[1] = near;
    doc.keys[2] = back;
    doc.keyCount = 3;
    doc.length = 2 * frames;
    doc.workingPicture.useGeneralTransform = doc.NeedsGeneralTransform(0);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 6 && std::strcmp(argv[1], "--show") == 0) {
        CDoc doc;
        if (!MakeShow(doc, argv[3], std::atoi(argv[4]), std::strcmp(argv[5], "rotate") == 0)) return 1;
        FileRef file{};
        std::snprintf(file.path, sizeof file.path, "%s", argv[2]);
        doc.SaveShowFile(file);
        return 0;
    }
    int width = 0, height = 0;
    if (argc != 6 || std::sscanf(argv[2], "%dx%d", &width, &height) != 2) {
        std::fprintf(stderr,
                     "usage: %s PICTURE WIDTHxHEIGHT FRAMES pan|rotate THREADS\n"
                     "       %s --show FILE.pgx PICTURE FRAMES pan|rotate\n",
                     argv[0], argv[0]);
        return 2;
    }
    const int frames = std::atoi(argv[3]);
    CDoc doc;
    // After the show's construction, which reads the setting.
    doc.MultiProcess = std::atoi(argv[5]) == 2;
    if (!MakeShow(doc, argv[1], frames, std::strcmp(argv[4], "rotate") == 0)) return 1;

    CDib frame(width, height, 32);
    auto start = std::chrono::steady_clock::now();
    for (int t = 0; t < 2 * frames; ++t) {
        if (t == frames) start = std::chrono::steady_clock::now();
        if (!doc.RenderFrame(t, FrameMode::kWholeFrame, false, width, height, &frame, false)) {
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
