#!/usr/bin/env bash
# Writes runner/startup_order.txt, the order in which the optimised runner's link lays out its
# functions. It profiles three starts of velko: a standalone script (demo/script-sample/run.js),
# a small page's window up to its first frame (bench/hello.htm) and the sample application's
# window (demo/sample/main.htm) up to its close. First come the functions that both the script
# and the small page run, then those only the small page runs, then those only the script runs,
# then those the sample application runs further, each list sorted by name (so that writing it
# again changes only the names that moved). A start maps the code it runs with the pages around
# it, so the script and the small page each map one or two runs of code and little else: with
# the script's own functions between them, the small page mapped them too (0.6 MB of 4.4).
# Names are written without the suffix of a file-local function that link-time optimisation made
# visible to other units (".llvm.<hash>", which changes with the unit): the link resolves them.
# Stale names are only left out of the order, so the file needs writing again only when much of
# the start has moved.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
bash scripts/setup.sh
if ! command -v valgrind >/dev/null; then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends valgrind
fi
build=${BUILD_DIR:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target velko
velko=$(realpath "$build/runner/velko")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# profile OUT [VALGRIND OPTION...] FILE
profile() {
  local out=$1 file=${*: -1}
  valgrind --tool=callgrind --demangle=no --callgrind-out-file="$out" "${@:2:$#-2}" "$velko" "$file" >/dev/null 2>&1
}
profile script.out "$root/demo/script-sample/run.js" || true
# The small page's profile is dumped after each frame it presents: the first part is its start.
profile hello.out --dump-after='_ZN6winapi7display12_GLOBAL__N_117null_display_impl16window_presentedEP6HWND__' \
  "$root/bench/hello.htm"
mv hello.out.1 first-frame.out
profile window.out "$root/demo/sample/main.htm"
# Callgrind names each object and function in full once, "ob=(N) NAME" or "fn=(N) NAME" (a "c"
# before them for a callee), and by number after that; a function's own lines follow its "fn=".
awk -v program="$velko" '
  function named(line, table,   id, rest) {
    id = line; sub(/^[a-z]+=\(/, "", id); sub(/\).*/, "", id)
    rest = line; sub(/^[a-z]+=\([0-9]+\) ?/, "", rest)
    if (rest != "") table[FILENAME, id] = rest
    return table[FILENAME, id]
  }
  /^ob=/ { object = named($0, objects); next }
  /^cob=/ { named($0, objects); next }
  /^cfn=/ { named($0, functions); next }
  /^fn=/ {
    name = named($0, functions)
    sub(/\047[0-9]+$/, "", name)
    sub(/\.llvm\.[0-9]+$/, "", name)
    if (object == program && name !~ /^0x|[ (]/) runs[name, FILENAME] = names[name] = 1
  }
  END {
    for (name in names) {
      script = (name, "script.out") in runs
      page = (name, "first-frame.out") in runs
      print (script && page ? 1 : page ? 2 : script ? 3 : 4) "\t" name
    }
  }' script.out first-frame.out window.out | LC_ALL=C sort -k1,1 -k2,2 | cut -f2 >"$root/runner/startup_order.txt"
echo "wrote $(wc -l <"$root/runner/startup_order.txt") functions to runner/startup_order.txt"
