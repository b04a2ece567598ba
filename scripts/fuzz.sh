#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer and runs each for a number of seconds.
# usage: scripts/fuzz.sh [seconds] [target ...]   (targets default to all of fuzz/)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
seconds=${1:-60}
shift || true
build=${BUILD_DIR:-build/fuzz}
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELKO_FUZZ=ON >/dev/null
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in fuzz/*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi
# Only the programs that run: each target links the whole engine (over 100 MB apiece).
cmake --build "$build" --target "${targets[@]/#/fuzz-}"
# Undefined behaviour stops a run like a memory fault, instead of scrolling past in the log.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
# Leaks inside the system libraries' one-time set-up are not the engine's.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/fuzz/lsan.supp}
status=0
for t in "${targets[@]}"; do
  corpus=fuzz/corpus/$t
  mkdir -p "$corpus" fuzz/artifacts
  seeds=()
  [ -d "fuzz/seeds/$t" ] && seeds=("fuzz/seeds/$t")
  # The CSS targets also start from the real sheets the set-up installs (never committed):
  # each copied with a first byte for every reader or form its target picks by it.
  if [[ $t == css_* ]]; then
    mkdir -p "fuzz/corpus/$t.sheets"
    for sheet in /usr/share/javascript/bootstrap5/css/bootstrap-reboot.css /usr/share/javascript/normalize.css/normalize.css \
                 /usr/share/fonts-font-awesome/css/font-awesome.css /usr/share/javascript/jquery-ui/themes/base/theme.css; do
      [ -f "$sheet" ] || continue
      for first in 0 1 2 3 4 5 6 8 12 14; do
        { printf "\\$(printf %o $first)"; cat "$sheet"; } > "fuzz/corpus/$t.sheets/$(basename "$sheet").$first"
      done
    done
    seeds+=("fuzz/corpus/$t.sheets")
  fi
  # The SVG document target also starts from a sample of the icon theme the set-up installs
  # (never committed), each followed by the bytes its sizes and probe point are read from.
  if [[ $t == svg_document ]]; then
    mkdir -p "fuzz/corpus/$t.icons"
    find /usr/share/icons/Adwaita/scalable -name '*.svg' | sort | awk 'NR % 13 == 1' | while read -r icon; do
      { cat "$icon"; printf '\x30\x00\x40\x00\x20\x20'; } > "fuzz/corpus/$t.icons/$(basename "$icon")"
    done
    seeds+=("fuzz/corpus/$t.icons")
  fi
  # The SVG targets stop at an input that runs longer than this: a slow drawing is a finding.
  limits=()
  [[ $t == svg_* ]] && limits=(-timeout=25)
  echo "== $t ($seconds s)"
  if "$build/fuzz/fuzz-$t" -max_total_time="$seconds" "${limits[@]}" -print_final_stats=1 \
       -artifact_prefix=fuzz/artifacts/"$t"- "$corpus" "${seeds[@]}" 2> "fuzz/artifacts/$t.log"; then
    grep -E '^stat::number_of_executed_units|^Done' "fuzz/artifacts/$t.log" | tail -2
  else
    echo "FAILED: see fuzz/artifacts/$t.log"; tail -40 "fuzz/artifacts/$t.log"; status=1
  fi
done
exit $status
