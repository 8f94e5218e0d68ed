/*
 * Builds a zeroed file reference whose path stays NUL-terminated when cut.
 */
#include "FileRef.h"

#include <cstring>

FileRef MakeFileRef(const char* path) {
    FileRef ref;
    std::memset(&ref, 0, sizeof ref);
    if (path) {
        std::strncpy(ref.path, path, sizeof ref.path - 1);
    }
    return ref;
}
