// Writes the reader tests' fixtures as seed files: WriteFuzzSeeds FOLDER
// (FOLDER/bmp, targa, tiff, photoshop, and all of them in FOLDER/any).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "PictureFixtures.h"

namespace {

// Each seed is written twice, once under its own kind and once under "any". The kind stays in the
// file name because bmp-0 and targa-0 would otherwise overwrite each other in "any".
void Put(const std::filesystem::path& folder, const std::string& kind, int index, const Bytes& bytes) {
    for (const std::string& sub : {kind, std::string("any")}) {
        // An ofstream does not create missing folders, so this has to come first; a folder that
        // already exists is fine.
        std::filesystem::create_directories(folder / sub);
        // Binary mode keeps newline translation from altering the picture bytes on Windows. A
        // rerun replaces files of the same name.
        std::ofstream out(folder / sub / (kind + "-" + std::to_string(index)), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: WriteFuzzSeeds FOLDER\n");
        return 2;
    }
    std::filesystem::path folder = argv[1];
    // The index restarts for each kind and follows call order, so inserting a seed midway renames
    // the later ones of that kind.
    int n = 0;
    for (int bits : {8, 16, 24, 32}) Put(folder, "bmp", n++, MakeBmp({5, 3, bits}));
    Put(folder, "bmp", n++, MakeBmp({4, 4, 24, 0, true}));
    Put(folder, "bmp", n++, MakeBmp({5, 3, 8, 0, false, 124}));
    n = 0;
    for (int depth : {8, 16, 24, 32}) {
        TargaSpec spec;
        spec.width = 5;
        spec.height = 3;
        spec.depth = depth;
        // In a Targa descriptor 0x28 is 0x20, top-left origin, plus 8 alpha bits; the other depths
        // keep the bottom-left origin.
        spec.descriptor = depth == 32 ? 0x28 : 0;
        Put(folder, "targa", n++, MakeTarga(spec));
    }
    // Becomes targa-4, after the loop's 0 to 3; width and height keep the TargaSpec defaults.
    TargaSpec mapped;
    mapped.depth = 8;
    mapped.imageType = 1;
    mapped.idLength = 3;
    mapped.mapLength = 4;
    Put(folder, "targa", n++, MakeTarga(mapped));
    n = 0;
    Put(folder, "tiff", n++, MakeTiff({false, 5, 3}));
    Put(folder, "tiff", n++, MakeTiff({true, 5, 3, 1}));
    Put(folder, "tiff", n++, MakeTiff({false, 5, 5, 4, 1, 2}));
    Put(folder, "tiff", n++, MakeTiff({true, 5, 4, 3, 1, 1, true}));
    Put(folder, "tiff", n++, MakeTiff({false, 4, 4, 3, 1, 3, false, 4200}));
    n = 0;
    Put(folder, "photoshop", n++, MakePsd({5, 3, 3, 8, 3, 0}));
    Put(folder, "photoshop", n++, MakePsd({5, 3, 4, 8, 3, 1}));
    Put(folder, "photoshop", n++, MakePsd({4, 2, 3, 16, 3, 1}));
    Put(folder, "photoshop", n++, MakePsd({3, 2, 1, 8, 1, 1}));
    Put(folder, "photoshop", n++, MakePsd({3, 2, 1, 8, 2, 0}));
    return 0;
}
