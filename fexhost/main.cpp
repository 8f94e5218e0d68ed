// fexhost: loads an effect module the way the video editor does and drives it from the
// command line. The arguments are taken as UTF-16 so that any file name works.
#include "Commands.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <new>

int main() {
    // Plain "\n" line ends: scripts read these lines, under Wine as on Windows.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    int count = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &count);
    if (argv == nullptr) {
        std::fprintf(stderr, "fexhost: cannot read the command line\n");
        return 2;
    }
    std::vector<std::wstring> args(argv + (count > 0 ? 1 : 0), argv + count);
    LocalFree(argv);
    int rc;
    try {
        rc = fexhost::RunFexhost(args);
    } catch (const std::bad_alloc&) {
        // Frames as large as the effects allow, or a huge picture, can exhaust 32 bits.
        std::fprintf(stderr, "fexhost: out of memory\n");
        rc = 1;
    }
    std::fflush(stdout);
    return rc;
}
