#!/usr/bin/env bash
# Proves that a clone in another folder takes every compiled unit from the compiler cache: copies
# this checkout to a temporary folder, configures the test build there and compiles every unit
# (without linking) against the same cache; a unit that misses fails the check. The only units
# allowed to miss are single files given the build tree's own location (a definition naming a
# path inside it), whose objects differ by that path; a unity batch never may.
# Run after a build of the test configuration (scripts/test.sh) has filled the cache.
set -euo pipefail
cd "$(dirname "$0")/.."
clone=$(mktemp -d "${TMPDIR:-/tmp}/velko-clone.XXXXXX")
trap 'rm -rf "$clone"' EXIT
git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf - | tar -C "$clone" -xf -
cmake -S "$clone" -B "$clone/build/test" -G Ninja -DCMAKE_BUILD_TYPE=Sanitize -DVELKO_TESTS=ON >/dev/null
units=$(ninja -C "$clone/build/test" -t targets all | sed -n 's/^\(.*\.o\): C[A-Z]*_COMPILER__.*/\1/p')
log=$clone/ccache.log
CCACHE_LOGFILE=$log cmake --build "$clone/build/test" --target $units >/dev/null
# One compile per process in the log: its command line, then whether the cache served it.
awk -v clone="$clone" '
  match($0, /^\[[^ ]+ [0-9]+ *\] /) {
    pid = $2; text = substr($0, RLENGTH + 1)
    if (text ~ /^Command line: /) { command[pid] = substr(text, 15); order[++n] = pid }
    if (text ~ /^Result: (direct|preprocessed)_cache_hit/) hit[pid] = 1
  }
  END {
    for (i = 1; i <= n; i++) {
      pid = order[i]
      if (hit[pid]) { hits++; continue }
      c = command[pid]
      located = index(c, "=\"" clone "/") > 0 && c !~ /\/unity\//
      sub(/.* -c /, "", c); sub(/ .*/, "", c)
      if (located) { print "compiled for its location: " c; continue }
      print "missed the cache: " c; missed++
    }
    printf "%d of %d units from the cache\n", hits, n
    if (n == 0 || missed) exit 1
  }' "$log"
