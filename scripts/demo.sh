#!/usr/bin/env bash
# Sets up, builds the optimised configuration and runs the demonstration of what is built so far:
# the sample page, or the page given as the first argument, in a window. Headless it is rendered
# to velko-page.png here and a scripted hover, click, Tab and wheel each write one more image
# (velko-page-1-hover.png ...), then resting on a titled element and a right click write what the
# screen shows with the tooltip and the context menu; with VELKO_DISPLAY=sdl the window takes
# input until it is closed, popups in windows of their own.
# Then its box tree at 800x600 is printed with each paragraph's lines.
set -euo pipefail
here=$(pwd)
page=()
if [ $# -gt 0 ]; then page=("$(realpath "$1")"); fi
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build=${BUILD_DIR:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target velko-demo
demo=$(realpath "$build/demo/velko-demo")
cd "$here"
"$demo" "${page[@]}"
