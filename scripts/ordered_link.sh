#!/usr/bin/env bash
# Links the optimised runner with its functions in start-up order (the link launcher of velko).
# runner/startup_order.txt names functions without the suffix that link-time optimisation gives
# a file-local function it makes visible to other units ("name.llvm.<hash>"): the hash changes
# with every change to the function's unit, so a list of suffixed names would go stale. The link
# runs with the names this build resolved last time; the program's own symbols then give this
# build's names, and when they differ the link runs again with them (the link-time cache holds
# the code, so only the layout is done again). It says when many of the list's names are gone.
# usage: ordered_link.sh ORDER RESOLVED -- LINK COMMAND...
set -euo pipefail
order=$1 resolved=$2
shift 3
[ -f "$resolved" ] || cp "$order" "$resolved"
"$@"
output=
previous=
for word in "$@"; do
  [ "$previous" = "-o" ] && output=$word
  previous=$word
done
[ -n "$output" ] || exit 0
fresh=$resolved.new
: >"$fresh"
# Every function of the program under its base name, then the order's names mapped to them.
nm --defined-only "$output" | awk '$2 ~ /^[tTwW]$/ { base = $3; sub(/\.llvm\.[0-9]+$/, "", base); print base "\t" $3 }' |
  LC_ALL=C sort -u | awk -F'\t' -v fresh="$fresh" '
    NR == FNR { names[$1] = names[$1] (names[$1] == "" ? "" : "\n") $2; next }
    $0 == "" || ($0 in done) { next }
    { done[$0] = 1; listed++ }
    $0 in names { print names[$0] > fresh; next }
    { missing++ }
    END {
      close(fresh)
      if (missing * 50 > listed)
        printf "velko: %d of the %d functions of runner/startup_order.txt are gone; write it again with scripts/startup_order.sh\n", missing, listed > "/dev/stderr"
    }' - "$order"
if cmp -s "$fresh" "$resolved"; then
  rm -f "$fresh"
  exit 0
fi
mv "$fresh" "$resolved"
"$@"
