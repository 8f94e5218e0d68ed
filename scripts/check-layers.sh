#!/usr/bin/env bash
# Checks the product's folders against the layer table, cmake/Layers.txt: fails when a file
# includes a header from a folder above or beside its own, when a folder is missing from the
# table, or when a file of a portable folder other than a *Win32.cpp seam includes a Windows
# header (a system one, or one of ours that includes one). The build enforces the same for
# sources (each folder's target exports only that folder); this also covers headers, which
# resolve beside the file that includes them.
set -euo pipefail
cd "$(dirname "$0")/.."

# --- The layer table ----------------------------------------------------------------------
# allowed[folder]: the folders its files may include from (itself first); portable: the
# folders that build everywhere; folders: all of them, lowest first.
declare -A allowed
portable=""
folders=""
while read -r folder kind uses; do
  case $folder in ''|'#'*) continue ;; esac
  [ "$uses" = "-" ] && uses=""
  allowed[$folder]="$folder${uses:+ $uses}"
  folders="$folders $folder"
  [ "$kind" = portable ] && portable="$portable $folder"
done < cmake/Layers.txt
roots=$(for f in $folders; do echo "${f%%/*}"; done | sort -u)

# Every C++ source, header and resource script of the product.
product_files() {
  # shellcheck disable=SC2086
  find $roots -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.inc' -o -name '*.rc' \) | sort
}
# The names a file includes in quotes, one "line:name" each, without folders.
quoted_includes() {
  grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$1" |
    sed -E 's/^([0-9]+):.*#[[:space:]]*include[[:space:]]*"([^"]*\/)?([^"/]+)".*/\1:\3/' || true
}
system_windows='^[[:space:]]*#[[:space:]]*include[[:space:]]*<(windows|windowsx|commctrl|commdlg|shellapi|shlobj|shlwapi|objbase|objidl|unknwn|ole2|oleauto|vfw|dshow|qedit|strmif|gdiplus[a-z]*|mmsystem|process|wincodec|htmlhelp|winreg|wingdi|winuser|winbase|psapi|tchar)\.h>'

# Where each header lives (one name may live in several folders: fexhost's and Panoglide's
# ByteCursor.h), and which headers bring in Windows, directly or through another header.
declare -A homes windows_header
while IFS= read -r header; do
  homes[${header##*/}]+=" ${header%/*}"
  grep -qiE "$system_windows" "$header" && windows_header[${header##*/}]=1
done < <(product_files | grep -E '\.(h|inc)$')
changed=1
while [ "$changed" = 1 ]; do
  changed=0
  for name in "${!homes[@]}"; do
    [ -n "${windows_header[$name]:-}" ] && continue
    for dir in ${homes[$name]}; do
      while IFS=: read -r _ included; do
        if [ -n "${windows_header[$included]:-}" ]; then
          windows_header[$name]=1
          changed=1
        fi
      done < <(quoted_includes "$dir/$name")
    done
  done
done

# --- Includes -----------------------------------------------------------------------------
faults=0
while IFS= read -r file; do
  dir=${file%/*}
  if [ -z "${allowed[$dir]+set}" ]; then
    echo "$file: folder $dir is not in the layer table"
    faults=$((faults + 1))
    continue
  fi
  is_portable=0
  case " $portable " in *" $dir "*) is_portable=1 ;; esac
  seam=0
  case $file in *Win32.cpp|*.rc) seam=1 ;; esac
  while IFS=: read -r number name; do
    targets=${homes[$name]:-}
    [ -z "$targets" ] && continue  # the standard library's or another library's
    ok=0
    for target in $targets; do
      case " ${allowed[$dir]} " in *" $target "*) ok=1 ;; esac
    done
    if [ "$ok" = 0 ]; then
      echo "$file:$number: includes $name from${targets}, above or beside $dir"
      faults=$((faults + 1))
    elif [ "$is_portable" = 1 ] && [ "$seam" = 0 ] && [ -n "${windows_header[$name]:-}" ]; then
      echo "$file:$number: includes $name, which brings in Windows, outside a *Win32.cpp file"
      faults=$((faults + 1))
    fi
  done < <(quoted_includes "$file")
  if [ "$is_portable" = 1 ] && [ "$seam" = 0 ]; then
    while IFS= read -r line; do
      header=$(sed -E 's/.*<([^>]+)>.*/\1/' <<<"$line")
      echo "$file:${line%%:*}: includes <$header> outside a *Win32.cpp file"
      faults=$((faults + 1))
    done < <(grep -niE "$system_windows" "$file" || true)
  fi
done < <(product_files)

if [ "$faults" -gt 0 ]; then
  echo "$faults include(s) cross the layer table (cmake/Layers.txt)"
  exit 1
fi
echo "layers: every include in$(printf ' %s/' $roots) follows the layer table"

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
    find "$tree/panoglide/platform/windows" "$tree/panoglide/editor" -name '*.a' 2>/dev/null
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
    if grep -qE 'panoglide_(windows|forms|commands|stage|timeline|viewer|main)|Panoglide' <<<"$line"; then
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
