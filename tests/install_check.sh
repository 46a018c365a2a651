#!/usr/bin/env bash
# Installs the build into a fresh prefix, makes the prefix read-only and runs the installed
# program's self-check offscreen: the library strip lists every category, an example opens, runs
# and stops without a message box, and the help key shows a component's page. The prefix must
# be unchanged afterwards. Run by ctest after the build: install_check.sh <build folder>
set -euo pipefail
trap 'echo "install_check.sh: failed at line $LINENO" >&2' ERR
build="$1"
shift
work="$(mktemp -d /tmp/kel-install.XXXXXX)"
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
chmod 755 "$work"
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
program="$(find "$prefix" -name kelvanto40 -type f -print -quit)"
test -x "$program"
dir="$(dirname "$program")"
for f in EXP_BIBO help translations; do
  test -d "$dir/$f" || { echo "the installed tree lacks $f/"; exit 1; }
done
# The desktop's part: the command on the PATH, the menu entry with its icon in three languages,
# and the project type, which takes the program's projects and leaves other ".prj" files alone.
test -x "$prefix/bin/kelvanto40" || { echo "no bin/kelvanto40"; exit 1; }
# Read whole, not through grep -q: a reader that leaves early would end the program by SIGPIPE.
version="$("$prefix/bin/kelvanto40" --version)" || true
[[ "$version" == "kelvanto40 "* ]] || { echo "bin/kelvanto40 does not start the program: $version"; exit 1; }
entry="$prefix/share/applications/kelvanto40.desktop"
for key in 'Exec=kelvanto40' 'Icon=kelvanto40' 'MimeType=application/x-kelvanto-project;' \
           'Comment\[de\]=' 'Comment\[fr\]=' 'GenericName\[de\]=' 'GenericName\[fr\]='; do
  grep -q "^$key" "$entry" || { echo "the desktop entry lacks $key"; exit 1; }
done
test -f "$prefix/share/icons/hicolor/scalable/apps/kelvanto40.svg" || { echo "no program icon"; exit 1; }
test -f "$prefix/share/icons/hicolor/scalable/mimetypes/application-x-kelvanto-project.svg" || { echo "no project icon"; exit 1; }
# The udev rule beside the program (its messages name that file) and, the same file, in the
# udev rules folder under the prefix, which the package's prefix /usr makes /usr/lib/udev/rules.d.
rule=70-kelvanto-devices.rules
cmp "$dir/udev/$rule" "$prefix/lib/udev/rules.d/$rule" || { echo "the udev rule is not in lib/udev/rules.d"; exit 1; }
# The package's scripts never fail the install or removal for udev's sake: a udevadm that
# refuses (no udev running, as in a container) stands first on the PATH.
src="$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")"
mkdir -p "$work/fakebin"
printf '#!/bin/sh\necho "udevadm: no udev running" >&2\nexit 1\n' >"$work/fakebin/udevadm"
chmod +x "$work/fakebin/udevadm"
for step in "postinst configure" "postrm remove" "postrm purge" "postrm upgrade"; do
  read -r script arg <<<"$step"
  PATH="$work/fakebin:$PATH" sh "$src/tools/debian/$script" "$arg" || { echo "tools/debian/$step fails"; exit 1; }
done
if command -v update-mime-database >/dev/null && command -v gio >/dev/null && [ -f /usr/share/mime/packages/freedesktop.org.xml ]; then
  mime="$work/mime/share"
  mkdir -p "$mime/mime/packages" "$work/files"
  cp /usr/share/mime/packages/freedesktop.org.xml "$prefix/share/mime/packages/kelvanto40.xml" "$mime/mime/packages/"
  update-mime-database "$mime/mime" >/dev/null 2>&1
  example="$(find "$dir/Examples" -name '*.prj' -print -quit)"
  cp "$example" "$work/files/example.prj"
  printf 'PROJCS["WGS_1984_UTM_Zone_32N",GEOGCS["GCS_WGS_1984"]]\n' >"$work/files/map.prj"
  head -c 64 /dev/zero >"$work/files/binary.prj"
  type_of() { XDG_DATA_HOME="$mime" XDG_DATA_DIRS="$mime" gio info -a standard::content-type "$1" | sed -n 's/.*content-type: //p'; }
  [ "$(type_of "$work/files/example.prj")" = application/x-kelvanto-project ] || { echo "an example is no project to the desktop"; exit 1; }
  for other in map binary; do
    [ "$(type_of "$work/files/$other.prj")" != application/x-kelvanto-project ] || { echo "$other.prj is claimed as a project"; exit 1; }
  done
fi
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
# The desktop's data (file types, menu entries, icons) as a machine without the program's package
# has it, and the user's data and settings folders in the check's home: what the machine has
# installed, the package among it, is none of the check's business.
desktop="$work/desktop"
mkdir -p "$desktop/mime/packages"
[ -f /usr/share/mime/packages/freedesktop.org.xml ] && cp /usr/share/mime/packages/freedesktop.org.xml "$desktop/mime/packages/"
chmod -R a+rX "$desktop"
own=(XDG_DATA_DIRS="$desktop" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_STATE_HOME="$home/state")
# The browser engine in the program needs its own new/delete mismatch and caches let through
# under AddressSanitizer; leaks are the layer tests' business.
asan="${ASAN_OPTIONS:+$ASAN_OPTIONS:}new_delete_type_mismatch=0:detect_leaks=0"
# The machine's own settings folder (root's port list) is no business of this check.
env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS="$asan" KELVANTO_HOME="$home" HOME="$home" XDG_RUNTIME_DIR="$home" TMPDIR="$home" \
  KELVANTO_SYSCONFDIR="$home/etc" "${own[@]}" \
  "${run[@]}" "$program" --self-check "$@"
changed="$(find "$prefix" -newer "$work/before" | head -n5)"
if [ -n "$changed" ]; then
  echo "the program wrote into its installed tree:"
  echo "$changed"
  exit 1
fi
# Run by root, whom no write bit stops, the files example writes its data into the user's data
# folder and nothing into the installed tree.
if [ "$(id -u)" = 0 ]; then
  roothome="$work/roothome"
  mkdir -p "$roothome"
  touch "$work/before-root"
  env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS="$asan" KELVANTO_HOME="$roothome" HOME="$roothome" \
    XDG_RUNTIME_DIR="$roothome" TMPDIR="$roothome" KELVANTO_SYSCONFDIR="$roothome/etc" XDG_DATA_DIRS="$desktop" \
    XDG_DATA_HOME="$roothome/data" XDG_CONFIG_HOME="$roothome/config" XDG_STATE_HOME="$roothome/state" \
    "$program" --self-check Examples/Files.prj --seconds 3 >"$work/root.log" 2>&1 ||
    { cat "$work/root.log"; echo "the files example failed as root"; exit 1; }
  changed="$(find "$prefix" -newer "$work/before-root" | head -n5)"
  if [ -n "$changed" ]; then
    echo "the files example run by root wrote into the installed tree:"
    echo "$changed"
    exit 1
  fi
  [ -n "$(find "$roothome/Data" -type f 2>/dev/null | head -n1)" ] ||
    { echo "the files example wrote no data into the user's data folder"; exit 1; }
fi
echo "installed tree: self-check passed"
