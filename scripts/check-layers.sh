#!/usr/bin/env bash
# Fails when a file in panoglide/ includes a header from a folder above its own in the
# layer table, or when a portable folder's file other than a *Win32.cpp seam includes
# <windows.h>. The build enforces the same for sources; this also covers headers, which
# resolve beside the file that includes them.
set -euo pipefail
cd "$(dirname "$0")/.."

# Folder: the folders its files may include from (itself first).
declare -A allowed=(
  [platform]="platform"
  [platform/layer]="platform/layer platform"
  [platform/win32]="platform/win32 platform/layer platform"
  [platform/qt]="platform/qt platform/layer platform"
  [imaging]="imaging imaging/readers platform"
  [imaging/readers]="imaging/readers imaging platform"
  [imaging/render]="imaging/render imaging platform"
  [show]="show imaging/render imaging/readers imaging platform"
  [editor/forms]="editor/forms show imaging/render imaging/readers imaging platform/layer platform"
  [editor/commands]="editor/commands editor/forms show imaging/render imaging/readers imaging platform/layer platform"
  [editor/stage]="editor/stage editor/forms editor/commands show imaging/render imaging/readers imaging platform/layer platform"
  [editor/timeline]="editor/timeline editor/forms editor/commands show imaging/render imaging/readers imaging platform/layer platform"
  [editor/viewer]="editor/viewer editor/forms editor/commands show imaging/render imaging/readers imaging platform/layer platform"
  [editor/main]="editor/main editor/stage editor/timeline editor/viewer editor/forms editor/commands show imaging/render imaging/readers imaging platform/layer platform"
  [effect]="effect editor/main editor/stage editor/timeline editor/viewer editor/forms editor/commands show imaging/render imaging/readers imaging platform/layer platform"
  [tarnwickjpeg]="tarnwickjpeg imaging/readers"
  [app]="app editor/main editor/stage editor/timeline editor/viewer editor/forms editor/commands show imaging/render imaging/readers imaging platform/layer platform"
)
portable="platform imaging imaging/readers imaging/render show"

# Where each header of panoglide/ lives.
declare -A home
while IFS= read -r header; do
  name=${header##*/}
  dir=${header#panoglide/}
  dir=${dir%/*}
  home[$name]=$dir
done < <(find panoglide -name '*.h' -type f)

faults=0
while IFS= read -r file; do
  dir=${file#panoglide/}
  dir=${dir%/*}
  if [ -z "${allowed[$dir]+set}" ]; then
    echo "$file: folder $dir is not in the layer table"
    faults=$((faults + 1))
    continue
  fi
  while IFS= read -r line; do
    number=${line%%:*}
    name=$(sed -E 's/.*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/' <<<"$line")
    name=${name##*/}
    target=${home[$name]:-}
    [ -z "$target" ] && continue  # a header of host/ or the standard library
    case " ${allowed[$dir]} " in
      *" $target "*) ;;
      *) echo "$file:$number: includes $name from $target, above or beside $dir"
         faults=$((faults + 1)) ;;
    esac
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" || true)
  case " $portable " in
    *" $dir "*)
      if [[ $file != *Win32.cpp ]] && grep -qE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<windows\.h>' "$file"; then
        echo "$file: includes <windows.h> outside a *Win32.cpp file"
        faults=$((faults + 1))
      fi ;;
  esac
done < <(find panoglide -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.rc' \) | sort)

if [ "$faults" -gt 0 ]; then
  echo "$faults include(s) cross the layer table"
  exit 1
fi
echo "layers: every include in panoglide/ follows the layer table"

# ---- Calls that cross the layers upward ---------------------------------------------------
# An include check cannot see a function declared by hand in a lower folder and defined in a
# higher one, so on every build tree present (or the trees given in NODERA_LAYER_TREES) this
# looks at the built libraries: none of platform/, imaging/, imaging/render/ and show/ may
# leave undefined a symbol that only a library above it defines (the editor's, the window
# layer's, the module's), and the tests of those folders link no editor or module library.
# A tree that has not been built yet is skipped.
check_calls() {
  local tree=$1 nm=nm
  [ -f "$tree/build.ninja" ] || return 0
  [ -f "$tree/panoglide/show/libpanoglide_show.a" ] || return 0
  if grep -q 'mingw' "$tree/CMakeCache.txt" 2>/dev/null; then nm=i686-w64-mingw32-nm; fi
  command -v "$nm" >/dev/null || { echo "$tree: $nm is missing, calls not checked"; return 0; }

  # Lowest first; every library above a level belongs to the levels after it.
  local levels=(platform/libpanoglide_platform.a imaging/libpanoglide_imaging.a
                imaging/render/libpanoglide_render.a show/libpanoglide_show.a)
  local upper=() lib
  while IFS= read -r lib; do upper+=("$lib"); done < <(
    find "$tree/panoglide/platform/win32" "$tree/panoglide/platform/qt" "$tree/panoglide/editor" -name '*.a' 2>/dev/null
    find "$tree/panoglide/effect" -name '*.o' -o -name '*.obj' 2>/dev/null)

  local scratch
  scratch=$(mktemp -d)
  defined() { "$nm" -g --defined-only -P "$@" 2>/dev/null | awk 'NF >= 2 && $1 !~ /:$/ {print $1}' | sort -u; }
  local i j calls=0
  : > "$scratch/below"
  for i in "${!levels[@]}"; do
    defined "$tree/panoglide/${levels[$i]}" >> "$scratch/below"
    sort -u -o "$scratch/below" "$scratch/below"
    : > "$scratch/above"
    for ((j = i + 1; j < ${#levels[@]}; j++)); do defined "$tree/panoglide/${levels[$j]}" >> "$scratch/above"; done
    [ ${#upper[@]} -gt 0 ] && defined "${upper[@]}" >> "$scratch/above"
    sort -u -o "$scratch/above" "$scratch/above"
    "$nm" -u -P "$tree/panoglide/${levels[$i]}" 2>/dev/null | awk 'NF >= 2 && $1 !~ /:$/ {print $1}' | sort -u \
      | comm -23 - "$scratch/below" | comm -12 - "$scratch/above" > "$scratch/up"
    while IFS= read -r symbol; do
      echo "$tree: ${levels[$i]} calls $(c++filt "$symbol" 2>/dev/null || echo "$symbol"), defined only above it"
      calls=$((calls + 1))
    done < "$scratch/up"
  done

  # The lower folders' tests: their link lines name no editor or module library.
  local test line
  for test in panoglide_settings_test panoglide_imaging_test panoglide_render_test panoglide_show_test \
              panoglide_render_frame_test; do
    line=$(awk -v t="$test" '$1 == "build" && $2 ~ ("(^|/)" t "(\\.exe)?:$") {found = 1; next}
                             found && /^build / {exit} found && /LINK_LIBRARIES/ {print; exit}' "$tree/build.ninja")
    [ -z "$line" ] && continue
    if grep -qE 'panoglide_(layer|forms|commands|stage|timeline|viewer|main)|Panoglide' <<<"$line"; then
      echo "$tree: $test links an editor or module library"
      calls=$((calls + 1))
    fi
  done
  rm -rf "$scratch"
  faults=$((faults + calls))
  [ "$calls" -eq 0 ] && echo "layers: $tree: no call from platform, imaging or show reaches above them"
  return 0
}
for tree in ${NODERA_LAYER_TREES:-build/native build/win32 build/frei0r}; do check_calls "$tree"; done
if [ "$faults" -gt 0 ]; then
  echo "$faults call(s) or link(s) cross the layer table"
  exit 1
fi
# ---- end of the call check ---------------------------------------------------------------------

# ---- Toolkits: each window system in its own folder ------------------------------------------
# The window layer has two implementations: platform/win32 on Win32 and GDI, platform/qt on
# Qt Widgets. The editor above the layer (and the layer's interface) names neither: no file
# outside platform/win32 includes <windows.h> except the module's own folders (effect,
# tarnwickjpeg) and the *Win32.cpp seams of the portable folders, and no file outside
# platform/qt includes a Qt header.
toolkit_faults=0
while IFS= read -r file; do
  dir=${file#panoglide/}
  dir=${dir%/*}
  if grep -qE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<windows\.h>' "$file"; then
    case $dir in
      platform/win32|effect|tarnwickjpeg) ;;
      *) if [[ $file != *Win32.cpp ]]; then
           echo "$file: includes <windows.h> outside platform/win32"
           toolkit_faults=$((toolkit_faults + 1))
         fi ;;
    esac
  fi
  if [ "$dir" != platform/qt ] && grep -qE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(Q[A-Za-z]+|Qt[A-Za-z]+/[^>]*)>' "$file"; then
    echo "$file: includes a Qt header outside platform/qt"
    toolkit_faults=$((toolkit_faults + 1))
  fi
done < <(find panoglide -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
if [ "$toolkit_faults" -gt 0 ]; then
  echo "$toolkit_faults file(s) use a window system outside its folder"
  exit 1
fi
echo "layers: <windows.h> only in platform/win32 and the module's seams, Qt only in platform/qt"
