// keyloom_decode_bench CLIP KIND FRAMES: the time a movie reader takes to hand out each
// frame as the render takes it (decoded rows, with the loop rule), frames 0..FRAMES-1 in
// order (looping over the clip), after 5 untimed.
// Prints "decode-ms: MEDIAN".
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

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
    const int frames = _wtoi(argv[3]);
    std::vector<double> ms;
    for (int n = 0; n < frames + 5; ++n) {
        const auto t0 = std::chrono::steady_clock::now();
        keyloom::ClipFrame frame;
        const bool decoded = source->DecodeFrameAt(n, frame);
        const double t = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (!decoded) {
            std::fprintf(stderr, "frame %d missing\n", n);
            return 1;
        }
        if (n >= 5) ms.push_back(t);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("decode-ms: %.3f\n", ms[ms.size() / 2]);
    source->Close();
    return 0;
}
