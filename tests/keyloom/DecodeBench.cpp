// keyloom_decode_bench CLIP KIND FRAMES: the time a movie reader takes to hand out each
// frame as the render takes it (decoded rows, with the loop rule), frames 0..2 x FRAMES - 1
// in order (looping over the clip), timed as fexhost's bench times a render: the mean of the
// last FRAMES, so opening the clip and the first frames drop out.
// Prints "decode-ms: MEAN".
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "MovieSource.h"

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: keyloom_decode_bench CLIP KIND FRAMES\n");
        return 2;
    }
    overlay::GdiPlusSession gdiplus;
    gdiplus.Start();
    std::unique_ptr<keyloom::MovieSource> source = keyloom::CreateMovieSource(_wtoi(argv[2]));
    if (!source || source->Open(argv[1]) != 0) {
        std::fprintf(stderr, "cannot open the clip\n");
        return 1;
    }
    source->SetLoop(true);
    const int frames = std::max(1, _wtoi(argv[3]));
    auto start = std::chrono::steady_clock::now();
    for (int n = 0; n < 2 * frames; ++n) {
        if (n == frames) start = std::chrono::steady_clock::now();
        keyloom::ClipFrame frame;
        if (!source->DecodeFrameAt(n, frame)) {
            std::fprintf(stderr, "frame %d missing\n", n);
            return 1;
        }
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("decode-ms: %.3f\n", ms / frames);
    source->Close();
    return 0;
}
