#!/usr/bin/env bash
# Instructions per script-timer callback, ours and the unpatched qjs's, counted by callgrind:
# each side runs a chain of 10,000 and one of 30,000 callbacks, and the difference of the two
# totals over 20,000 is the cost of one callback without start-up and teardown.
# usage: scripts/timer_instructions.sh   (after scripts/bench.sh script_timers has built the peer)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build/bench}
program="$build/bench/bench-script_timers"
peer="$build/qjs-peer/qjs"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$program" --peer-script >"$work/peer.js"
total() { grep -E '^(summary|totals):' "$1" | head -1 | awk '{print $2}'; }
ours() { valgrind --tool=callgrind --callgrind-out-file="$work/out" "$program" --once "$1" "$2" >/dev/null 2>&1; total "$work/out"; }
theirs() { echo "$1" | valgrind --tool=callgrind --callgrind-out-file="$work/out" "$peer" -m "$work/peer.js" >/dev/null 2>&1; total "$work/out"; }
per_callback() { echo $(( ($2 - $1) / 20000 )); }
peer_chain=$(per_callback "$(theirs 10000)" "$(theirs 30000)")
peer_all=$(per_callback "$(theirs 'allAtOnce 10000')" "$(theirs 'allAtOnce 30000')")
for chain in byTimeout:$peer_chain byPost:$peer_chain allAtOnce:$peer_all; do
  name=${chain%%:*} peer_count=${chain##*:}
  count=$(per_callback "$(ours "$name" 10000)" "$(ours "$name" 30000)")
  awk -v n="$name" -v o="$count" -v p="$peer_count" 'BEGIN { printf "%-10s ours %5d  qjs %5d  %.2fx\n", n, o, p, o / p }'
done
