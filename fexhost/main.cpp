// fexhost: loads an effect module the way the video editor does and drives it from the
// command line. The arguments are taken as UTF-16 so that any file name works.
#include "Commands.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <fcntl.h>
#include <io.h>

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
    const int rc = fexhost::RunFexhost(args);
    std::fflush(stdout);
    return rc;
}
