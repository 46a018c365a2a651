#!/usr/bin/env bash
# Runs fuzz targets on their corpus under AddressSanitizer, UndefinedBehaviorSanitizer and
# LeakSanitizer, with ASan's allocation cap at 1 GB.
#   fuzz/run.sh <build folder> <seconds per target> [target names...]   (default: every target)
# Targets run side by side, half the machine's cores at a time (KEL_FUZZ_JOBS overrides), each
# for the full time given: a target's time is what finds things, so sharing the cores must not
# shorten it. New inputs go to a scratch folder, so the corpus in the repository stays as our
# writers made it. Any finding (crash, sanitizer report, leak, timeout, out of memory) ends the
# run with a non-zero exit and leaves the input in <build folder>/fuzz-findings/.
set -uo pipefail
cd "$(dirname "$0")/.."
# Absolute: opening a project makes its folder the current one, so a target may leave the
# folder it was started in, and libFuzzer's names of corpus and findings must still hold.
build="$(cd "$1" && pwd)"
seconds="$2"
shift 2
targets=("$@")
[ ${#targets[@]} -eq 0 ] && mapfile -t targets < "$build/fuzz_targets.txt"

findings="$build/fuzz-findings"
mkdir -p "$findings"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export ASAN_OPTIONS="max_allocation_size_mb=1024:detect_leaks=1:abort_on_error=1:handle_abort=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
export QT_QPA_PLATFORM=offscreen
export ASAN_SYMBOLIZER_PATH="${ASAN_SYMBOLIZER_PATH:-$(command -v llvm-symbolizer-14 || true)}"
jobs="${KEL_FUZZ_JOBS:-$(( $(nproc) / 2 ))}"
[ "$jobs" -ge 1 ] || jobs=1

# One target: its verdict line (and the first lines of a finding) go to <scratch>/<t>.out, the
# exit code to <scratch>/<t>.rc, so that parallel runs never interleave their output.
fuzz_one() {
  local t="$1" log="$findings/$1.log" rc runs
  mkdir -p "$scratch/$t"
  "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2560 -print_final_stats=1 \
    -artifact_prefix="$findings/$t-" "$scratch/$t" "$PWD/fuzz/corpus/$t" >"$log" 2>&1
  rc=$?
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$')
  {
    if [ $rc -ne 0 ]; then
      echo "fuzz_$t: FINDING after ${runs:-?} executions (exit $rc); log: $log"
      grep -E 'ERROR|runtime error|Test unit written' "$log" | head -5
    else
      echo "fuzz_$t: ${runs:-?} executions in ${seconds} s, no finding"
    fi
  } >"$scratch/$t.out"
  echo "$rc" >"$scratch/$t.rc"
}

running=0
for t in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
  fuzz_one "$t" &
  running=$((running + 1))
done
wait

failed=0
for t in "${targets[@]}"; do
  cat "$scratch/$t.out" 2>/dev/null || echo "fuzz_$t: did not report"
  rc=$(cat "$scratch/$t.rc" 2>/dev/null || echo 1)
  [ "$rc" -eq 0 ] || failed=1
done
exit $failed
