// frame_copy_bench WIDTHxHEIGHT BYTES FRAMES: the floor under any effect that starts from a
// copy of its input, a frame of WIDTH x HEIGHT x BYTES copied with the C runtime's memmove
// (the host's CopyTo) as the effects run: warm (the same two buffers again and again, in the
// cache) and cold (a ring of frames several times the size of the largest cache, so every
// copy reads and writes memory). Each is timed as the benchmarks time render calls: the mean
// of the last FRAMES of 2 x FRAMES copies.
// Prints "warm-ms: X", "cold-ms: Y" and "ring-mb: Z".
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The largest processor cache, 32 MB when the system does not say.
size_t LargestCache() {
    DWORD bytes = 0;
    GetLogicalProcessorInformation(nullptr, &bytes);
    std::vector<SYSTEM_LOGICAL_PROCESSOR_INFORMATION> info(bytes / sizeof(SYSTEM_LOGICAL_PROCESSOR_INFORMATION) + 1);
    size_t largest = 0;
    if (bytes > 0 && GetLogicalProcessorInformation(info.data(), &bytes))
        for (size_t i = 0; i < bytes / sizeof info[0]; ++i)
            if (info[i].Relationship == RelationCache) largest = std::max<size_t>(largest, info[i].Cache.Size);
    return largest > 0 ? largest : size_t(32) << 20;
}

double Now() {
    LARGE_INTEGER f, t;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t);
    return double(t.QuadPart) * 1000.0 / double(f.QuadPart);
}

// Mean milliseconds of the last `frames` of 2 x `frames` copies through the rings.
double SteadyCopy(std::vector<std::vector<char>>& from, std::vector<std::vector<char>>& to, int frames) {
    double start = Now();
    for (int n = 0; n < 2 * frames; ++n) {
        if (n == frames) start = Now();
        std::vector<char>& s = from[size_t(n) % from.size()];
        std::memmove(to[size_t(n) % to.size()].data(), s.data(), s.size());
    }
    return (Now() - start) / frames;
}

}  // namespace

int main(int argc, char** argv) {
    int width = 0, height = 0;
    if (argc != 4 || std::sscanf(argv[1], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) {
        std::fprintf(stderr, "usage: frame_copy_bench WIDTHxHEIGHT BYTES FRAMES\n");
        return 2;
    }
    const size_t frameBytes = size_t(width) * size_t(height) * size_t(std::atoi(argv[2]));
    const int frames = std::max(1, std::atoi(argv[3]));
    if (frameBytes == 0 || frameBytes > (size_t(256) << 20)) {
        std::fprintf(stderr, "frame_copy_bench: frames of 1 byte to 256 MB\n");
        return 2;
    }
    // Each ring four times the largest cache (at most 256 MB), every page touched first.
    const size_t ringBytes = std::min(4 * LargestCache(), size_t(256) << 20);
    const size_t ring = std::max<size_t>(2, (ringBytes + frameBytes - 1) / frameBytes);
    std::vector<std::vector<char>> from(ring, std::vector<char>(frameBytes, 1)),
        to(ring, std::vector<char>(frameBytes, 2));
    std::vector<std::vector<char>> warmFrom(1, from[0]), warmTo(1, to[0]);
    SteadyCopy(warmFrom, warmTo, 3);
    const double warm = SteadyCopy(warmFrom, warmTo, frames);
    const double cold = SteadyCopy(from, to, frames);
    std::printf("warm-ms: %.3f\ncold-ms: %.3f\nring-mb: %.0f\n", warm, cold, double(ring * frameBytes) / (1 << 20));
    return 0;
}
