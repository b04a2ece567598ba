#!/usr/bin/env bash
# Builds the optimised benchmarks and runs them (or the named ones).
# usage: scripts/bench.sh [name ...]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build=${BUILD_DIR:-build/bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELKO_BENCH=ON >/dev/null
cmake --build "$build"
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for f in bench/*.cpp; do names+=("$(basename "$f" .cpp)"); done
fi
for n in "${names[@]}"; do
  echo "== $n"
  "$build/bench/bench-$n" --benchmark_counters_tabular=true
done
