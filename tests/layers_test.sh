#!/usr/bin/env bash
# scripts/check-layers.sh passes on the tree as it is and fails, naming the file, on each fault
# planted into a copy of it: an include upward, one into another module, a Windows header in
# a portable folder (directly, through one of our headers, in a header), a folder missing
# from the layer table, a call from the show up into the editor that no include shows. The
# build's check refuses a link upward or beside.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

copy() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree"
  (cd "$source_dir" && cp -r --parents scripts/check-layers.sh cmake/Layers.txt \
     host formats overlay keyloom plateon panoglide frei0r fexhost "$work/tree")
}
plant() {  # plant FILE LINE: a new file of the copy holding LINE
  printf '%s\n' "$2" > "$work/tree/$1"
}

failures=0
copy
if ! out=$("$work/tree/scripts/check-layers.sh" 2>&1); then
  echo "FAIL: the tree as it is: $out"
  failures=$((failures + 1))
fi

# new file | its line | what the report must say
cases=(
  'overlay/rules/Planted.cpp|#include "EffectObject.h"|overlay/rules/Planted.cpp:1: includes EffectObject.h from overlay/windows'
  'keyloom/rules/Planted.h|#include "MovieSource.h"|keyloom/rules/Planted.h:1: includes MovieSource.h from keyloom/readers'
  'panoglide/show/Planted.cpp|#include "Main.h"|panoglide/show/Planted.cpp:1: includes Main.h from panoglide/editor/main'
  'plateon/Planted.cpp|#include "KeyloomResources.h"|plateon/Planted.cpp:1: includes KeyloomResources.h from keyloom/module'
  'frei0r/filters/Planted.cpp|#include "PlateonEffect.h"|frei0r/filters/Planted.cpp:1: includes PlateonEffect.h from plateon'
  'overlay/rules/Planted.h|#include <windows.h>|overlay/rules/Planted.h:1: includes <windows.h> outside'
  'panoglide/imaging/render/Planted.cpp|#include <commctrl.h>|panoglide/imaging/render/Planted.cpp:1: includes <commctrl.h> outside'
  'keyloom/rules/Planted.cpp|#include "RTFxHelpers.h"|keyloom/rules/Planted.cpp:1: includes RTFxHelpers.h, which brings in Windows'
)
for c in "${cases[@]}"; do
  IFS='|' read -r file line expected <<<"$c"
  copy
  plant "$file" "$line"
  if out=$("$work/tree/scripts/check-layers.sh" 2>&1); then
    echo "FAIL: $line in $file passed"
    failures=$((failures + 1))
  elif [[ $out != *"$expected"* ]]; then
    echo "FAIL: $line in $file: $out"
    failures=$((failures + 1))
  fi
done

# A folder the table does not name.
copy
mkdir "$work/tree/overlay/extra"
echo '#include "OverlayRecord.h"' > "$work/tree/overlay/extra/Extra.cpp"
if out=$("$work/tree/scripts/check-layers.sh" 2>&1) || [[ $out != *"overlay/extra/Extra.cpp: folder overlay/extra is not in the layer table"* ]]; then
  echo "FAIL: a folder outside the table: $out"
  failures=$((failures + 1))
fi

# The build's check of links (cmake/Layers.cmake), in a small project of three folders: one
# below, one above it, and one beside.
links() {  # links "DIR LIBRARY..." ...: configures the project with these links; prints errors
  rm -rf "$work/project"
  mkdir -p "$work/project/cmake" "$work/project/low" "$work/project/high" "$work/project/side"
  printf '%s\n' 'low portable -' 'high windows low' 'side windows low' > "$work/project/cmake/Layers.txt"
  {
    echo 'cmake_minimum_required(VERSION 3.25)'
    echo 'project(layers LANGUAGES NONE)'
    echo 'foreach(dir low high side)'
    echo '  add_subdirectory(${dir})'
    echo 'endforeach()'
    echo "include($source_dir/cmake/Layers.cmake)"
    echo 'nodera_check_layers()'
  } > "$work/project/CMakeLists.txt"
  for dir in low high side; do echo "add_library(${dir}_lib INTERFACE)" > "$work/project/$dir/CMakeLists.txt"; done
  for link in "$@"; do
    read -r dir libraries <<<"$link"
    echo "target_link_libraries(${dir}_lib INTERFACE $libraries)" >> "$work/project/$dir/CMakeLists.txt"
  done
  cmake -S "$work/project" -B "$work/project/build" 2>&1 >/dev/null | grep -o 'links [a-z_]* of [a-z]*/' || true
}
if out=$(links 'high low_lib' 'side low_lib user32') && [ -n "$out" ]; then
  echo "FAIL: links downward: $out"
  failures=$((failures + 1))
fi
for c in 'low high_lib|links high_lib of high/' 'high side_lib|links side_lib of side/'; do
  IFS='|' read -r link expected <<<"$c"
  if [[ $(links "$link") != *"$expected"* ]]; then
    echo "FAIL: $link was not refused"
    failures=$((failures + 1))
  fi
done

# A call upward that no include shows: a built tree whose show library calls a function
# declared by hand and defined only in an editor library. The same tree with the show calling
# down into the platform passes.
calls_tree() {  # calls_tree CALLEE: a small built tree whose show calls CALLEE
  local t=$work/calls
  rm -rf "$t"
  mkdir -p "$t/panoglide/platform" "$t/panoglide/imaging/render" "$t/panoglide/show" "$t/panoglide/editor/forms"
  : > "$t/build.ninja"
  lib() {  # lib FOLDER NAME SOURCE
    printf '%s\n' "$3" > "$t/$1/$2.c"
    cc -c -o "$t/$1/$2.o" "$t/$1/$2.c" && ar rcs "$t/$1/lib$2.a" "$t/$1/$2.o"
  }
  lib panoglide/platform panoglide_platform 'int PlatformCall(void) { return 1; }'
  lib panoglide/imaging panoglide_imaging 'int ImagingCall(void) { return 2; }'
  lib panoglide/imaging/render panoglide_render 'int RenderCall(void) { return 3; }'
  lib panoglide/editor/forms panoglide_forms 'int EditorOnly(void) { return 4; }'
  lib panoglide/show panoglide_show "int $1(void); int ShowCall(void) { return $1(); }"
}
copy
calls_tree EditorOnly
if out=$(NODERA_LAYER_TREES="$work/calls" "$work/tree/scripts/check-layers.sh" 2>&1) ||
   [[ $out != *"show/libpanoglide_show.a calls EditorOnly"* ]]; then
  echo "FAIL: a call from the show up into the editor: $out"
  failures=$((failures + 1))
fi
calls_tree PlatformCall
if ! out=$(NODERA_LAYER_TREES="$work/calls" "$work/tree/scripts/check-layers.sh" 2>&1); then
  echo "FAIL: a call from the show down into the platform: $out"
  failures=$((failures + 1))
fi

[ "$failures" = 0 ] && echo "layers_test: all cases as expected"
exit "$failures"
