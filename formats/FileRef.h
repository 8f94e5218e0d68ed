// The file reference carried by records, settings and dialogs: 262 bytes, stored as held.
// Only `path` opens files; the two numbers come from the originating system and ride along.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 2)
struct FileRef {
    int16_t volumeRef;
    int32_t folderId;
    char path[256];
};
#pragma pack(pop)

static_assert(sizeof(FileRef) == 262, "FileRef is stored byte for byte");
static_assert(offsetof(FileRef, folderId) == 2, "folderId follows the 16-bit volume");
static_assert(offsetof(FileRef, path) == 6, "path follows the two numbers");

// A reference with all numbers zero and the given path (cut at 255 characters).
FileRef MakeFileRef(const char* path);
