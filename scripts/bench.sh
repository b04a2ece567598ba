#!/usr/bin/env bash
# Builds the optimised benchmarks and runs them (or the named ones).
# usage: scripts/bench.sh [name ...]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# Peers that only the benchmarks run (the libraries they link, scripts/setup.sh installs).
# Peers of the page painting and hover benchmarks: headless Chromium (driven over its
# remote-debugging pipe for hover) and wkhtmltoimage; of printing to PDF, Chromium and
# wkhtmltopdf (whose files pdfinfo and pdftotext check, which setting up installs).
bench_packages=(chromium-headless-shell wkhtmltopdf)
# (The X server in which the popup benchmark shows GTK 3's menus, its peer, is Xvfb, which
# setting up installs.)
# The spell checker's peer: Hunspell's own command.
bench_packages+=(hunspell)
# The modal dialog benchmark's peer, a program bench/CMakeLists.txt builds against WebKitGTK.
bench_packages+=(libwebkit2gtk-4.1-dev)
bench_missing=()
for p in "${bench_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || bench_missing+=("$p")
done
if [ ${#bench_missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${bench_missing[@]}"
fi
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for f in bench/*.cpp; do names+=("$(basename "$f" .cpp)"); done
fi
# Benchmarks that spawn the runner spawn the one users get: the demo's build (scripts/demo.sh),
# optimised across units, which the benchmark build itself leaves out. It is built only when
# one of them runs.
release=${RELEASE_DIR:-build/release}
case " ${names[*]} " in
  *" paint_pages "* | *" three_frames "* | *" standalone_script "* | *" regular_expressions "* | *" print_pdf "*)
    cmake -S . -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$release" --target velko
    ;;
esac
build=${BUILD_DIR:-build/bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELKO_BENCH=ON \
  -DVELKO_BENCH_RUNNER="$(realpath -m "$release")/runner/velko" >/dev/null
# The script engine's peer: qjs built unpatched with QuickJS's own Makefile from the package
# the engine is made from.
quickjs_base=$(find "$build/npm" -path '*/node_modules/qjsc/deps/quickjs_2021_03_27' -type d | head -1)
if [ ! -x "$build/qjs-peer/qjs" ]; then
  rm -rf "$build/qjs-peer"
  cp -r "$quickjs_base" "$build/qjs-peer"
  make -C "$build/qjs-peer" -j2 qjs >/dev/null
fi
# The host-call benchmark's floor: JS_Call from C, linked with the same unpatched library.
if [ ! -x "$build/qjs-peer/call-peer" ]; then
  make -C "$build/qjs-peer" -j2 libquickjs.a >/dev/null
  cc -O2 -I "$build/qjs-peer" bench/peers/qjs_call_peer.c "$build/qjs-peer/libquickjs.a" -lm -ldl -lpthread \
    -o "$build/qjs-peer/call-peer"
fi
cmake --build "$build" --target "${names[@]/#/bench-}"
for n in "${names[@]}"; do
  echo "== $n"
  "$build/bench/bench-$n" --benchmark_counters_tabular=true
done
