#!/usr/bin/env bash
# Installs the build into a fresh prefix, makes the prefix read-only and runs the installed
# program's self-check offscreen: the library strip lists every category, an example opens, runs
# and stops without a message box, and the help key shows a component's page. The prefix must
# be unchanged afterwards. Run by ctest after the build: install_check.sh <build folder>
set -euo pipefail
build="$1"
shift
work="$(mktemp -d /tmp/kel-install.XXXXXX)"
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
chmod 755 "$work"
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
program="$(find "$prefix" -name kelvanto40 -type f | head -n1)"
test -x "$program"
dir="$(dirname "$program")"
for f in EXP_BIBO help translations; do
  test -d "$dir/$f" || { echo "the installed tree lacks $f/"; exit 1; }
done
chmod -R a-w "$prefix"
home="$work/home"
mkdir -p "$home"
chmod 700 "$home"
touch "$work/before"
# root writes through missing write bits; the check runs as an ordinary user where it can.
run=()
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null && id nobody >/dev/null 2>&1; then
  chown nobody "$home"
  run=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups)
fi
# The browser engine in the program needs its own new/delete mismatch and caches let through
# under AddressSanitizer; leaks are the layer tests' business.
asan="${ASAN_OPTIONS:+$ASAN_OPTIONS:}new_delete_type_mismatch=0:detect_leaks=0"
env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS="$asan" KELVANTO_HOME="$home" HOME="$home" XDG_RUNTIME_DIR="$home" TMPDIR="$home" \
  "${run[@]}" "$program" --self-check "$@"
changed="$(find "$prefix" -newer "$work/before" | head -n5)"
if [ -n "$changed" ]; then
  echo "the program wrote into its installed tree:"
  echo "$changed"
  exit 1
fi
echo "installed tree: self-check passed"
