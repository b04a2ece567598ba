#!/usr/bin/env bash
# Instructions of one call of each side of the DOM bindings benchmark, counted by callgrind inside
# the timed calls only: the cold walk is the first walk of a page, the warm walk and the rest are
# a run of three calls less a run of one, halved. Ours and plain objects in our runtime; jsdom
# runs a JIT and is timed only.
# usage: scripts/dom_bindings_instructions.sh   (after scripts/bench.sh dom_bindings)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build/bench}
program="$build/bench/bench-dom_bindings"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
total() {
  valgrind --tool=callgrind --collect-atstart=no --toggle-collect='script_page::call*' \
    --callgrind-out-file="$work/out" "$program" --once "$1" "$2" >/dev/null 2>&1
  grep -E '^(summary|totals):' "$work/out" | head -1 | awk '{print $2}'
}
cold() { total "$1" 1; }
warm() { echo $(( ($(total "$1" 3) - $(total "$1" 1)) / 2 )); }
show() { awk -v n="$1" -v o="$2" -v p="$3" 'BEGIN { printf "%-22s ours %7.1f M  plain %7.1f M  %.2fx\n", n, o / 1e6, p / 1e6, o / p }'; }
plain_walk=$(warm plainWalk)
show "walk, cold" "$(cold ourWalk)" "$plain_walk"
show "walk, warm" "$(warm ourWalk)" "$plain_walk"
show "1,000,000 reads" "$(warm ourReads)" "$(warm plainReads)"
show "100,000 rounds" "$(warm ourRounds)" "$(warm plainRounds)"
