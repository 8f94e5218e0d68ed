// panoglide-editor [SHOW.pgx]: the show editor as a program of its own. It starts the window
// layer, opens the show given (a show file the editor saved, on any system), and runs the
// editor until its main window closes; the user saves with Save Show.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "CrossPlatform.h"
#include "Doc.h"
#include "FileRef.h"
#include "Main.h"

namespace {

// The folder of the user guide, ending in its separator: installed beside the program
// (PREFIX/bin and PREFIX/share/doc/panoglide-editor), else the source tree's for a build.
std::string GuideFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path installed = program.parent_path().parent_path() / "share/doc/panoglide-editor";
        if (std::filesystem::exists(installed / "Guide.html", error)) return installed.string() + "/";
    }
    return PANOGLIDE_SOURCE_GUIDE_FOLDER;
}

int Usage() {
    std::fprintf(stderr, "usage: panoglide-editor [SHOW.pgx]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2) return Usage();
    if (argc == 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
        std::printf(
            "usage: panoglide-editor [SHOW.pgx]\nOpens the Panoglide show editor, with the show if one is given.\n");
        return 0;
    }
    StartPlatform(nullptr, "Panoglide", 101);
    int status = 0;
    {
        CDoc show;
        // Help > Contents opens the guide in this folder.
        std::snprintf(show.pluginFolder, sizeof show.pluginFolder, "%s", GuideFolder().c_str());
        if (argc == 2) {
            FileRef file = {};
            std::snprintf(file.path, sizeof file.path, "%s", argv[1]);
            if (!show.LoadShowFile(file, true)) {
                std::fprintf(stderr, "panoglide-editor: %s: not a show file that can be read\n", argv[1]);
                status = 1;
            }
        }
        if (status == 0 && RunShowEditor(show) < 0) {
            std::fprintf(stderr, "panoglide-editor: the editor's windows could not be made\n");
            status = 1;
        }
    }
    StopPlatform();
    return status;
}
