#!/usr/bin/env bash
# Sets up, builds the optimised configuration and runs the demonstration of what is built so far.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build=${BUILD_DIR:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target velko-demo
"$build/demo/velko-demo" "$@"
