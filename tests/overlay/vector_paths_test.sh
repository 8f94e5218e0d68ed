#!/usr/bin/env bash
# The overlay modules give the same bytes on every vector path: Plateon and Keyloom (both
# readers) rendered by fexhost.exe under Wine with NODERA_SIMD at each level, from a folder
# of their own, compared file by file with the SSE2 baseline. A level this processor lacks
# is skipped with a message (NODERA_SIMD only lowers the level).
#   vector_paths_test.sh BUILD_DIR FEXHOST PLATEON KEYLOOM TESTS_DIR
set -uo pipefail
build=$1 fexhost=$2 plateon=$3 keyloom=$4 tests=$5
here=$(dirname "$(readlink -f "$0")")
export NODERA_WINEPREFIX=$(realpath -m "$build/wine-prefix")
"$here/../../scripts/wine-prefix.sh" "$NODERA_WINEPREFIX" >/dev/null
source "$here/../../scripts/wine-env.sh"
work=$(mktemp -d)
[ -n "${KEEP_WORK:-}" ] || trap 'rm -rf "$work"' EXIT
cd "$work"
run() { timeout -k 5 120 wine "$fexhost" "$@"; }
win() { winepath -w "$1"; }

levels=(sse2)
flags=$(grep -m1 '^flags' /proc/cpuinfo)
if [[ " $flags " == *" sse4_1 "* ]]; then levels+=(sse41); else echo "SKIPPED: sse41 (this processor has no SSE4.1)"; fi
if [[ " $flags " == *" avx2 "* ]]; then levels+=(avx2); else echo "SKIPPED: avx2 (this processor has no AVX2)"; fi

failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

# Records: each a module, its fields, and the frames to render.
records=()
record() {  # record NAME MODULE FIELDS...
  local name=$1 module=$2; shift 2
  local args=()
  for f in "$@"; do args+=(--set "$f"); done
  run record "$(win "$module")" "${args[@]}" --out "$(win "$work/$name.rec")" >/dev/null 2>"$name.err" ||
    fail "record $name: $(cat "$name.err")"
  records+=("$name:$module")
}
# Soft edges and every alpha (the picture scaled up), an opaque picture at full and at the
# lowest opacity, a placement partly outside the frame.
record plateon-half "$plateon" "path=$(win "$tests/plateon/fixtures/half.png")" placement=13,9,301,217 opacity=37
record plateon-full "$plateon" "path=$(win "$tests/plateon/fixtures/quadrants.png")" placement=-40,30,200,260 opacity=100
record plateon-faint "$plateon" "path=$(win "$tests/plateon/fixtures/quadrants.png")" placement=7,5,350,233 opacity=1
# The key green with a smoothing band over the scaled clip's blended edges, partly
# transparent; and a wide key that takes most colours, fully transparent; in both readers.
clip=$(win "$tests/keyloom/fixtures/counter-32x24.avi")
for kind in 1 2; do
  record "keyloom$kind-soft" "$keyloom" "path=$clip" kind=$kind placement=11,7,347,229 key=0,200,0 \
    tolerance=10 smoothing=20 transparency=60 loop=1
  record "keyloom$kind-wide" "$keyloom" "path=$clip" kind=$kind placement=0,0,360,240 key=120,120,120 \
    tolerance=60 smoothing=7 transparency=100 loop=1
done

# Frames of odd widths, both pixel widths, several frames each.
shapes=("721x481 24" "97x61 32" "722x482 32")
for entry in "${records[@]}"; do
  name=${entry%%:*} module=${entry#*:}
  for shape in "${shapes[@]}"; do
    size=${shape% *} bits=${shape#* }
    for level in "${levels[@]}"; do
      out=$work/$name-$size-$bits-$level
      mkdir -p "$out"
      NODERA_SIMD=$level run render "$(win "$module")" --record "$(win "$work/$name.rec")" --input pattern \
        --size "$size" --bits "$bits" --frames 0-2 --out "$(win "$out")\\f-%04d.bmp" >/dev/null 2>"$out.err" ||
        fail "render $name $size $bits-bit at $level: $(cat "$out.err")"
      grep -q "left every frame exactly as its input" "$out.err" && fail "$name $size at $level drew nothing"
      if [ "$level" != sse2 ]; then
        base=$work/$name-$size-$bits-sse2
        for f in "$base"/*.bmp; do
          cmp -s "$f" "$out/$(basename "$f")" || fail "$name $size $bits-bit: $level differs from sse2 in $(basename "$f")"
        done
      fi
    done
    [ "$(ls "$work/$name-$size-$bits-sse2" | wc -l)" -eq 3 ] || fail "$name $size: not three frames"
  done
done
echo "levels compared: ${levels[*]}; failures: $failures"
[ "$failures" -eq 0 ]
