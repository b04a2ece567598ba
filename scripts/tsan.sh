#!/usr/bin/env bash
# Builds the HTML tests with clang and ThreadSanitizer and runs the request and loader tests
# (or those of the gtest filter given), where loaders, completions and aborts race. Not in CI.
# usage: scripts/tsan.sh [gtest-filter]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build=${BUILD_DIR:-build/tsan}
filter=${1:-'Request*:ServedIncludes*:*ViewLoaders*:SystemLoader*:HttpConnection*:ViewPosted*'}
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Tsan -DVELKO_TESTS=ON >/dev/null
cmake --build "$build" -j2 --target test-html
TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1} "$build/tests/test-html" --gtest_filter="$filter"
