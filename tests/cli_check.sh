#!/usr/bin/env bash
# The program's --help, --version and a refused option, as a user types them in a terminal
# without a display: each answers at once, on the right stream with the right exit code, and
# opens no window (with the X11 platform and no DISPLAY, a window would end the program with
# Qt's "could not connect to display" instead). Run by ctest: cli_check.sh <kelvanto40>
set -uo pipefail
program="$1"
work="$(mktemp -d /tmp/kel-cli.XXXXXX)"
trap 'rm -rf "$work"' EXIT
fail=0
run() {
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb KELVANTO_HOME="$work/home" \
    timeout 60 "$program" "$@" >"$work/out" 2>"$work/err"
}
expect() {  # expect <what> <condition>
  if ! eval "$2"; then
    echo "FAIL: $1"
    echo "--- stdout"; cat "$work/out"; echo "--- stderr"; cat "$work/err"
    fail=1
  fi
}
run --help; rc=$?
expect "--help exits 0" '[ $rc -eq 0 ]'
expect "--help prints the usage with every option" 'grep -q -- "--devices" "$work/out" && grep -q -- "--self-check" "$work/out" && grep -q "/run" "$work/out"'
expect "--help prints nothing else" '[ ! -s "$work/err" ]'
run --version; rc=$?
expect "--version exits 0" '[ $rc -eq 0 ]'
expect "--version prints the version" 'grep -qE "^kelvanto40 [0-9]+\.[0-9]+" "$work/out" && [ "$(wc -l <"$work/out")" -eq 1 ]'
expect "--version prints nothing else" '[ ! -s "$work/err" ]'
run --frobnicate; rc=$?
expect "an unknown option exits 2" '[ $rc -eq 2 ]'
expect "an unknown option is named with the usage" 'grep -q -- "--frobnicate" "$work/err" && grep -q -- "--help" "$work/err"'
expect "an unknown option prints nothing on stdout" '[ ! -s "$work/out" ]'
[ $fail -eq 0 ] && echo "command line: ok"
exit $fail
