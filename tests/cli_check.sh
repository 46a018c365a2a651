#!/usr/bin/env bash
# The program's --help, --version and a refused option, as a user types them in a terminal
# without a display: each answers at once, on the right stream with the right exit code, and
# opens no window (with the X11 platform and no DISPLAY, a window would end the program with
# Qt's "could not connect to display" instead), and none of them grants ports or says so, also
# where root has permitted port ranges. A self-check in a language the program lacks is refused
# alike. A start that needs a window, without any display that answers, says how to start the
# program instead of Qt's abort. The same through run.sh, whose display check
# must let these through; it runs from a copy whose install and build steps are stubbed, with
# the built program in its place. Run by ctest: cli_check.sh <kelvanto40> <run.sh>
set -uo pipefail
program="$1"
runsh="${2:-}"
work="$(mktemp -d /tmp/kel-cli.XXXXXX)"
trap 'rm -rf "$work"' EXIT
fail=0
# A machine set up for port cards, in a settings folder of the test's own: root's port list, as
# root writes it (root's file in root's folder, writable by nobody else; run as another user the
# program ignores it, and the answers must be as quiet either way).
mkdir -p "$work/etc"
chmod 755 "$work" "$work/etc"
printf '[Ports]\nLPT1=378-37F\n' >"$work/etc/ports.ini"
chmod 644 "$work/etc/ports.ini"
run() {
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb KELVANTO_HOME="$work/home" KELVANTO_SYSCONFDIR="$work/etc" \
    timeout 180 "$program" "$@" >"$work/out" 2>"$work/err"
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
expect "an unknown option says nothing of ports" '! grep -qi "port access" "$work/err"'
run --self-check --lang xx; rc=$?
expect "a self-check in an unknown language exits 2" '[ $rc -eq 2 ]'
expect "a self-check in an unknown language names it and the known ones" \
  'grep -q "\"xx\"" "$work/err" && grep -q "de, en" "$work/err" && [ ! -s "$work/out" ]'
# In the language of the settings (French here), as every other answer on the terminal.
mkdir -p "$work/home"
printf '[Sprache]\nSprache=2\n' >"$work/home/SPRACHE.INI"
run --self-check --lang xx; rc=$?
expect "the unknown language is said in the current language" '[ $rc -eq 2 ] && grep -q "langue inconnue" "$work/err"'
rm -f "$work/home/SPRACHE.INI"
# Starts that need a window, with Qt's X11 platform named or taken by default.
for platform in xcb ""; do
  for args in "" "Ampel.prj /run" "--self-check"; do
    if [ -n "$platform" ]; then qpa=(QT_QPA_PLATFORM="$platform"); else qpa=(-u QT_QPA_PLATFORM); fi
    # shellcheck disable=SC2086
    env -u DISPLAY -u WAYLAND_DISPLAY "${qpa[@]}" KELVANTO_HOME="$work/home" KELVANTO_SYSCONFDIR="$work/etc" \
      timeout 180 "$program" $args >"$work/out" 2>"$work/err"
    rc=$?
    expect "without a display (platform '$platform', '$args') the program exits 1, not by Qt's abort" '[ $rc -eq 1 ]'
    expect "without a display (platform '$platform', '$args') it says how to start under a virtual display" \
      'grep -q "xvfb-run .*$program${args:+ $args}\$" "$work/err" && grep -q -- "--devices" "$work/err" && ! grep -qi "could not connect" "$work/err"'
  done
done
# A display that is named but does not answer is no display either: an X one with no server
# behind it, a Wayland socket that is not there. The message names it instead of "not set".
mkdir -p "$work/runtime"
chmod 700 "$work/runtime"
for named in "DISPLAY=:97" "WAYLAND_DISPLAY=kel-none-0" "DISPLAY=:97 WAYLAND_DISPLAY=kel-none-0"; do
  for platform in xcb ""; do
    if [ -n "$platform" ]; then qpa=(QT_QPA_PLATFORM="$platform"); else qpa=(-u QT_QPA_PLATFORM); fi
    # shellcheck disable=SC2086
    env -u DISPLAY -u WAYLAND_DISPLAY "${qpa[@]}" XDG_RUNTIME_DIR="$work/runtime" $named KELVANTO_HOME="$work/home" \
      KELVANTO_SYSCONFDIR="$work/etc" timeout 180 "$program" Ampel.prj >"$work/out" 2>"$work/err"
    rc=$?
    # Named in the message: the first display Qt's platform would have tried.
    case "$named/$platform" in
      DISPLAY=*) silent=":97 " ;;
      */) silent="kel-none-0 " ;;
      *) silent="DISPLAY " ;;  # the X platform alone, and no X display set
    esac
    expect "with $named silent (platform '$platform') the program exits 1, not by Qt's abort" '[ $rc -eq 1 ]'
    expect "with $named silent (platform '$platform') it says how to start and which display is silent" \
      'grep -q "xvfb-run .*$program Ampel.prj\$" "$work/err" && grep -qF "($silent" "$work/err" && ! grep -qi "could not connect" "$work/err"'
  done
done
# A server that takes the connection and never answers holds Qt's connect for ever: the start
# says it is silent after its bound instead of hanging.
silentport="$work/silent.port"
python3 - "$silentport" <<'PY' &
import socket, sys
s = socket.socket()
for n in range(150, 900):
    try:
        s.bind(("127.0.0.1", 6000 + n))
        break
    except OSError:
        pass
s.listen(8)
with open(sys.argv[1], "w") as f:
    f.write(str(n))
held = []
while True:
    held.append(s.accept()[0])
PY
silentpid=$!
# The listener is up once it wrote its port, however long a busy machine takes (bounded against a hang).
for _ in $(seq 1200); do [ -s "$silentport" ] && break; kill -0 "$silentpid" 2>/dev/null || break; sleep 0.1; done
n="$(cat "$silentport")"
env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb DISPLAY="127.0.0.1:$n" KELVANTO_HOME="$work/home" \
  KELVANTO_SYSCONFDIR="$work/etc" timeout 180 "$program" Ampel.prj >"$work/out" 2>"$work/err"
rc=$?
kill "$silentpid" 2>/dev/null
expect "with a display that takes the connection and never answers, the program exits 1" '[ $rc -eq 1 ]'
expect "with a display that never answers, it names it" 'grep -qF "(127.0.0.1:$n " "$work/err"'
# The settings folder above is the one the program reads (or the quiet answers prove nothing).
run --devices; rc=$?
expect "--devices reads the port list of the given settings folder" \
  '[ $rc -eq 0 ] && { [ "$(id -u)" -ne 0 ] || grep -q "ports.ini: ok" "$work/out"; }'

if [ -n "$runsh" ]; then
  tree="$work/tree"
  mkdir -p "$tree/build-release" "$tree/stub"
  cp "$runsh" "$tree/run.sh"
  printf 'kel_install() { :; }\nkel_ccache() { :; }\n' >"$tree/scripts_common.sh"
  printf '#!/bin/sh\nexit 0\n' >"$tree/stub/cmake"
  chmod +x "$tree/stub/cmake"
  ln -s "$program" "$tree/build-release/kelvanto40"
  viarun() {
    env -u DISPLAY -u WAYLAND_DISPLAY PATH="$tree/stub:$PATH" QT_QPA_PLATFORM=xcb KELVANTO_HOME="$work/home" \
      KELVANTO_SYSCONFDIR="$work/etc" \
      timeout 180 bash "$tree/run.sh" "$@" >"$work/out" 2>"$work/err"
  }
  viarun --help; rc=$?
  expect "run.sh --help without a display exits 0" '[ $rc -eq 0 ]'
  expect "run.sh --help prints the usage" 'grep -q -- "--self-check" "$work/out" && ! grep -q "No display" "$work/out"'
  viarun --version; rc=$?
  expect "run.sh --version without a display exits 0" '[ $rc -eq 0 ]'
  expect "run.sh --version prints the version" 'grep -qE "^kelvanto40 [0-9]+\.[0-9]+" "$work/out"'
  viarun --bogus; rc=$?
  expect "run.sh --bogus without a display is refused by the program, not by the display check" \
    '[ $rc -eq 2 ] && grep -q -- "--bogus" "$work/err" && ! grep -q "No display" "$work/out"'
  viarun -style fusion --bogus; rc=$?
  expect "run.sh: an option after a Qt option and its value is refused alike" '[ $rc -eq 2 ]'
  viarun; rc=$?
  expect "run.sh without a display and without these options still says how to start" \
    '[ $rc -eq 1 ] && grep -q "xvfb-run" "$work/out"'
  viarun -- --help; rc=$?
  expect "run.sh: --help after -- is a project name, which needs the display" '[ $rc -eq 1 ]'
fi
[ $fail -eq 0 ] && echo "command line: ok"
exit $fail
