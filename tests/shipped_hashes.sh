#!/usr/bin/env bash
# The example folders of the build are the program's own: no test may change, add or remove a
# file there. Run by ctest before every other test (record) and after the last one (check):
# shipped_hashes.sh record|check <build folder>
set -uo pipefail
mode="$1" build="$2"
state="$build/shipped_hashes.txt"
hashes() {
  for dir in Beispiele Examples Exemples; do
    [ -d "$build/$dir" ] && (cd "$build" && find "$dir" -type f ! -name stamp -print0 | sort -z | xargs -0 -r sha256sum)
  done
}
case "$mode" in
  # A build of some test programs only (the threads tests) has no examples: nothing to keep then,
  # and the tests that open examples are not in it.
  record)
    hashes >"$state"
    [ -s "$state" ] || echo "no examples in $build: nothing to compare" ;;
  check)
    [ -f "$state" ] || { echo "no hashes were recorded before the tests"; exit 1; }
    if ! diff <(cat "$state") <(hashes); then
      echo "FAIL: the tests changed the shipped examples (< before, > after)"
      exit 1
    fi ;;
  *) echo "usage: shipped_hashes.sh record|check <build folder>"; exit 2 ;;
esac
