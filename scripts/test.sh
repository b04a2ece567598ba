#!/usr/bin/env bash
# Sets up, builds the test configuration (AddressSanitizer + UndefinedBehaviorSanitizer) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build=${BUILD_DIR:-build/test}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Sanitize -DVELKO_TESTS=ON >/dev/null
# One compile to a core: a unit under the two sanitizers needs about a gigabyte, and four of them
# on two cores took a tenth longer than two (cold, 250 s and 454 CPU-s against 226 s and 400).
cmake --build "$build" -j"$(nproc)"
cd "$build"
# Two test processes to a core: a fifth of the suite's time is spent waiting on child processes,
# timers and files, which another test's work fills (on two cores: 230 s -> 178 s; three to a
# core gained nothing more, 195 s against 198 s).
ctest --output-on-failure -j"$(( $(nproc) * 2 ))"
