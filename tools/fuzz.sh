#!/usr/bin/env bash
# fuzz.sh [SECONDS]: builds the fuzz targets with clang and libFuzzer (in build/fuzz) and runs each for
# SECONDS (default 60) on a seed corpus taken from content/. A finding (crash, sanitizer report, hang,
# broken round trip) fails the run; its input is kept in build/fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
build=build/fuzz

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" $(command -v ninja >/dev/null && echo -G Ninja) -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLP_SANITIZE=ON -DLP_BUILD_FUZZ=ON \
    -DLP_BUILD_TESTS=OFF -DLP_BUILD_WINDOW=OFF
fi
cmake --build "$build" -j "${JOBS:-4}" --target prefs_fuzz scene_fuzz script_fuzz replay_fuzz

# Each target starts from the files of its kind in content/; the fuzzer adds what it finds to a copy.
corpus="$build/corpus"
rm -rf "$corpus"
mkdir -p "$corpus/scene" "$corpus/script" "$corpus/prefs" "$corpus/replay" "$build/findings"
find content/scenes content/templates content/levels -name '*.json' -exec cp --backup=numbered -t "$corpus/scene" {} +
cp content/playthroughs/*.txt "$corpus/script/"
printf '{"format": 1, "ints": {"openlevel": 3, "key": 2}, "floats": {"volume": 0.25}, "strings": {"name": "Ana"}}' \
  >"$corpus/prefs/sample.json"
printf '%s\n' 'lifepath-replay 1' 'scene "Gameplay"' 'seed 1' 'screen 1280 720' 'ads never' 'developer-keys off' \
  'pref int "key" 2' 'pref string "Name" "Ana \"A\""' 'frames' '@0.016666668 idle 120' 'digest 120 0123456789abcdef' \
  'touch-down 0 960 540; key-down "left shift"; axis "Vertical" 0.5' '@0.02 touch-up 0 961.5 540; text "hi"' \
  'end 122 fedcba9876543210' >"$corpus/replay/sample.replay"

status=0
for target in prefs scene script replay; do
  echo "fuzz: ${target}_fuzz for ${seconds} s"
  # The scene reader reaches templates by name, so it reads the game's content folder.
  if ! LIFEPATH_CONTENT_DIR="$PWD/content" "$build/bin/${target}_fuzz" -max_total_time="$seconds" -timeout=20 \
      -rss_limit_mb=4096 -max_len=65536 -print_final_stats=1 -artifact_prefix="$build/findings/${target}-" \
      "$corpus/$target" 2>"$build/${target}_fuzz.log"; then
    echo "fuzz: ${target}_fuzz found a problem; its input and log: $build/findings/, $build/${target}_fuzz.log"
    tail -n 40 "$build/${target}_fuzz.log"
    status=1
  fi
done
exit $status
