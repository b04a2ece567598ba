#!/usr/bin/env bash
# Proves that a clone in another folder takes every compiled unit from the compiler cache: copies
# this checkout to a temporary folder, configures the test build there and compiles every unit
# (without linking) against the same cache; a unit that misses fails the check. The only units
# allowed to miss are single files given the clone's own location (a definition naming it or a
# path inside it), whose objects differ by that path; a unity batch never may. Those are not
# asked for (some are still made, as what other steps need).
# A unit can also miss because the cache no longer holds it (a shared cache drops and rewrites
# entries while others build): every unit that missed is compiled once more in a second folder,
# where it must now hit; one that misses again differs by folder and fails the check.
# Run after a build of the test configuration (scripts/test.sh) has filled the cache.
set -euo pipefail
cd "$(dirname "$0")/.."
folders=$(mktemp -d "${TMPDIR:-/tmp}/velko-clones.XXXXXX")
trap 'rm -rf "$folders"' EXIT

# Compiles the given units (all when none is given) in a new clone <folder>, prints the units
# that missed the cache to <folder>/missed and a summary to the output.
compile_in() {
  local clone=$1; shift
  mkdir "$clone"
  git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf - | tar -C "$clone" -xf -
  # The npm packages this build unpacked serve the clone too (no compile reads their location).
  mkdir -p "$clone/build/test"
  [ ! -d build/test/npm ] || cp -a build/test/npm "$clone/build/test/"
  # The build this follows checked the same sources before compiling them.
  cmake -S "$clone" -B "$clone/build/test" -G Ninja -DCMAKE_BUILD_TYPE=Sanitize -DVELKO_TESTS=ON \
    -DVELKO_SOURCE_CHECKS=OFF >/dev/null
  local units=("$@")
  if [ ${#units[@]} -eq 0 ]; then
    # Every unit, but the single files given the clone's own location, which cannot hit.
    mapfile -t units < <(comm -23 \
      <(ninja -C "$clone/build/test" -t targets all | sed -n 's/^\(.*\.o\): C[A-Z]*_COMPILER__.*/\1/p' | sort) \
      <(ninja -C "$clone/build/test" -t commands all | grep -F -e "=\\\"$clone/" -e "=\\\"$clone\\\"" | grep -v /unity/ |
        sed -n 's/.* -o \([^ ]*\.o\) .*/\1/p' | sort))
  fi
  # Each compile writes its own log (a shared log file interleaves the lines of parallel
  # compiles): its command line, its object file, then whether the cache served it.
  CCACHE_DEBUG=1 CCACHE_DEBUGDIR=$clone/logs cmake --build "$clone/build/test" --target "${units[@]}" >/dev/null
  find "$clone/logs" -name '*.ccache-log' -exec sh -c 'for log; do echo "=== unit"; cat "$log"; done' sh {} + |
  awk -v clone="$clone" -v missed="$clone/missed" '
    /^=== unit$/ { if (units++) judge(); command = ""; object = ""; hit = 0; next }
    match($0, /^\[[^ ]+ [0-9]+ *\] /) {
      text = substr($0, RLENGTH + 1)
      if (text ~ /^Command line: /) command = substr(text, 15)
      if (text ~ /^Object file: /) object = substr(text, 14)
      if (text ~ /^Result: (direct|preprocessed)_cache_hit/) hit = 1
    }
    function judge(  source) {
      n++
      if (hit) { hits++; return }
      source = command; sub(/.* -c /, "", source); sub(/ .*/, "", source)
      if ((index(command, "=\"" clone "/") > 0 || index(command, "=\"" clone "\"") > 0) && command !~ /\/unity\//) {
        print "compiled for its location: " source; return
      }
      print object > missed
      print "missed the cache: " source
    }
    BEGIN { printf "" > missed }
    END {
      if (units) judge()
      printf "%d of %d units from the cache\n", hits, n
      if (n == 0) exit 1
    }'
}

compile_in "$folders/first"
[ -s "$folders/first/missed" ] || exit 0
mapfile -t missed < "$folders/first/missed"
echo "compiling the ${#missed[@]} that missed once more, in a second folder:"
compile_in "$folders/second" "${missed[@]}"
[ ! -s "$folders/second/missed" ]
