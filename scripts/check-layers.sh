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
  [platform/windows]="platform/windows platform"
  [imaging]="imaging imaging/readers platform"
  [imaging/readers]="imaging/readers imaging platform"
  [imaging/render]="imaging/render imaging platform"
  [show]="show imaging/render imaging/readers imaging platform"
  [editor/forms]="editor/forms show imaging/render imaging/readers imaging platform/windows platform"
  [editor/commands]="editor/commands editor/forms show imaging/render imaging/readers imaging platform/windows platform"
  [editor/stage]="editor/stage editor/forms editor/commands show imaging/render imaging/readers imaging platform/windows platform"
  [editor/timeline]="editor/timeline editor/forms editor/commands show imaging/render imaging/readers imaging platform/windows platform"
  [editor/viewer]="editor/viewer editor/forms editor/commands show imaging/render imaging/readers imaging platform/windows platform"
  [editor/main]="editor/main editor/stage editor/timeline editor/viewer editor/forms editor/commands show imaging/render imaging/readers imaging platform/windows platform"
  [effect]="effect editor/main editor/stage editor/timeline editor/viewer editor/forms editor/commands show imaging/render imaging/readers imaging platform/windows platform"
  [tarnwickjpeg]="tarnwickjpeg imaging/readers"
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
