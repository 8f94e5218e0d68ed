#!/usr/bin/env bash
# Builds the file-reader fuzz targets with clang (libFuzzer, ASan, UBSan) in build/fuzz,
# seeds them with the reader tests' fixtures and runs each for the given time, all at once.
#   scripts/fuzz.sh SECONDS [READER...]
#   readers: any bmp targa tiff photoshop showrecord (pictures, show records)
#            decoded (pictures the built-in readers refuse: PNG, GIF, compressed TIFF, ...)
#            avi mpeg (Keyloom's movie file check)
#            picture (the overlay effects' picture file check)
# Crashes land in build/fuzz/artifacts/READER/; the corpus grows in build/fuzz/corpus/READER/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:?usage: fuzz.sh SECONDS [READER...]}
shift
readers=("$@")
[ ${#readers[@]} -gt 0 ] || readers=(any bmp targa tiff photoshop decoded showrecord avi mpeg picture)
build="$root/build/fuzz"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DNODERA_SANITIZE=ON -DNODERA_FUZZ=ON >/dev/null
targets=(write_fuzz_seeds)
for r in "${readers[@]}"; do targets+=("fuzz_read_$r"); done
cmake --build "$build" -j6 --target "${targets[@]}"

"$build/fuzz/write_fuzz_seeds" "$build/seeds"
# Show records have committed seeds.
mkdir -p "$build/seeds/showrecord"
cp "$root"/tests/panoglide/fuzz/seeds/showrecord/* "$build/seeds/showrecord/"
# Movies start from the committed clips.
mkdir -p "$build/seeds/avi" "$build/seeds/mpeg"
cp "$root"/tests/keyloom/fixtures/counter-*.avi "$build/seeds/avi/"
cp "$root"/tests/keyloom/fixtures/counter-mpeg1.mpg "$build/seeds/mpeg/"
# Refused pictures start from the decoded pictures' fixtures.
mkdir -p "$build/seeds/decoded"
find "$root/tests/panoglide/fixtures/decoded" -type f ! -name '*.bgra' -exec cp {} "$build/seeds/decoded/" \;
# Pictures start from the check's test pictures.
mkdir -p "$build/seeds/picture"
cp "$root"/tests/overlay/fixtures/* "$build/seeds/picture/"
pids=()
for r in "${readers[@]}"; do
  mkdir -p "$build/corpus/$r" "$build/artifacts/$r"
  # Pictures up to 8192 x 8192 x 32 bits are legal: allow their 256 MB.
  "$build/fuzz/fuzz_read_$r" "$build/corpus/$r" "$build/seeds/$r" \
    -max_total_time="$seconds" -rss_limit_mb=3072 -malloc_limit_mb=1024 -timeout=20 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$r/" >"$build/fuzz-$r.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!readers[@]}"; do
  wait "${pids[$i]}" || status=1
  r=${readers[$i]}
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz-$r.log" | grep -o '[0-9]*$' || echo "?")
  crashes=$(find "$build/artifacts/$r" -type f | wc -l)
  echo "$r: $runs executions, $crashes crash files (log: $build/fuzz-$r.log)"
done
exit $status
