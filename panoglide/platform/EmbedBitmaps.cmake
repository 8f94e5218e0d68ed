# Writes a C++ source holding bitmap files as the resource compiler would store them
# (without the 14-byte file header), for builds without Win32 resources.
#   cmake -DOUTPUT=file.cpp -DBITMAPS="id=path;id=path" -P EmbedBitmaps.cmake
# Entries may come separated by "," (a custom command splits arguments at ";").
string(REPLACE "," ";" BITMAPS "${BITMAPS}")
set(body "// Generated from the module's bitmap files; do not edit.\n#include \"EmbeddedBitmaps.h\"\n\nnamespace {\n")
set(table "")
set(index 0)
foreach(entry ${BITMAPS})
  string(REPLACE "=" ";" parts "${entry}")
  list(GET parts 0 id)
  list(GET parts 1 path)
  file(READ "${path}" hex HEX OFFSET 14)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(LENGTH "${hex}" hexLength)
  math(EXPR size "${hexLength} / 2")
  string(APPEND body "const uint8_t kBitmap${index}[] = {${bytes}};\n")
  string(APPEND table "    {${id}, kBitmap${index}, ${size}},\n")
  math(EXPR index "${index} + 1")
endforeach()
string(APPEND body "}  // namespace\n\nconst EmbeddedBitmap kEmbeddedBitmaps[] = {\n${table}};\nconst size_t kEmbeddedBitmapCount = ${index};\n")
file(WRITE "${OUTPUT}.tmp" "${body}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
