#!/usr/bin/env bash
# What the package ships beside the program, as a packager and a desktop see it:
# - the example projects depend on the sources alone: the generator run once more, into another
#   folder and with another home, writes every file byte for byte as the build did;
# - the shipped file type names an example a project, and another program's ".prj" not, under
#   the generic tools a window manager without a desktop environment uses (xdg-mime, which asks
#   File::MimeInfo's mimetype) and under GIO.
# Run by ctest: shipped_files_check.sh <build folder> <kel_gen> <example user library> <source folder>
set -uo pipefail
build="$1" gen="$2" userlib="$3" src="$4"
work="$(mktemp -d /tmp/kel-shipped.XXXXXX)"
trap 'rm -rf "$work"' EXIT
fail=0
say() { echo "FAIL: $*"; fail=1; }

# ---- the examples, made again ----------------------------------------------------------------
mkdir -p "$work/again/" "$work/home"
if ! env QT_QPA_PLATFORM=offscreen KELVANTO_HOME="$work/home" ASAN_OPTIONS=detect_leaks=0 \
     KEL_EXAMPLE_USERLIB="$userlib" "$gen" examples "$work/again/" >"$work/gen.log" 2>&1; then
  say "kel_gen examples failed"; cat "$work/gen.log"
fi
for dir in Beispiele Examples Exemples; do
  made=$(cd "$build/$dir" && find . -type f ! -name stamp | sort)
  again=$(cd "$work/again/$dir" 2>/dev/null && find . -type f | sort)
  [ "$made" = "$again" ] || say "$dir: another set of files"
  [ "$(echo "$made" | grep -c '\.prj$')" -ge 80 ] || say "$dir: fewer examples than expected"
  for f in $made; do
    cmp -s "$build/$dir/$f" "$work/again/$dir/$f" || say "$dir/$f differs from the build's"
  done
done

# ---- the file type -----------------------------------------------------------------------------
for tool in update-mime-database xdg-mime mimetype gio; do
  command -v "$tool" >/dev/null || say "$tool is missing (scripts_common.sh installs it)"
done
if [ $fail -eq 0 ]; then
  data="$work/share"
  mkdir -p "$data/mime/packages" "$work/files"
  cp "$src/tools/desktop/kelvanto40-mime.xml" "$data/mime/packages/kelvanto40.xml"
  update-mime-database "$data/mime" >/dev/null 2>&1
  # The machine's standard types alone, without what its installed packages add (the program's
  # own package among them, which would answer for the source's type file).
  sys="$work/system"
  mkdir -p "$sys/mime/packages"
  cp /usr/share/mime/packages/freedesktop.org.xml "$sys/mime/packages/"
  update-mime-database "$sys/mime" >/dev/null 2>&1
  printf 'PROJCS["WGS_84_UTM_zone_32N",GEOGCS["GCS_WGS_1984"]]\n' >"$work/files/map.prj"
  printf '<?xml version="1.0"?>\n<project name="ide"/>\n' >"$work/files/ide.prj"
  : >"$work/files/empty.prj"
  # A window manager's session: no desktop environment named, the program's type in the user's data.
  generic() {
    env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u KDE_FULL_SESSION -u GNOME_DESKTOP_SESSION_ID \
      XDG_DATA_HOME="$data" XDG_DATA_DIRS="$sys" xdg-mime query filetype "$1" 2>/dev/null
  }
  gio_type() {
    XDG_DATA_HOME="$data" XDG_DATA_DIRS="$sys" gio info -a standard::content-type "$1" 2>/dev/null |
      sed -n 's/.*standard::content-type: //p'
  }
  for dir in Beispiele Examples Exemples; do
    f=$(ls "$build/$dir"/*.prj | head -1)
    t=$(generic "$f"); [ "$t" = application/x-kelvanto-project ] || say "xdg-mime: $dir/$(basename "$f") is $t"
  done
  # Every example, through the tool xdg-mime asks (in one run).
  env -u XDG_CURRENT_DESKTOP XDG_DATA_HOME="$data" XDG_DATA_DIRS="$sys" \
    mimetype --brief "$build"/Beispiele/*.prj "$build"/Examples/*.prj "$build"/Exemples/*.prj >"$work/types" 2>&1
  others=$(grep -vc '^application/x-kelvanto-project$' "$work/types")
  [ "$others" -eq 0 ] || say "mimetype: $others examples are no project: $(sort "$work/types" | uniq -c | tr '\n' ' ')"
  t=$(gio_type "$build/Exemples/Modbus.prj"); [ "$t" = application/x-kelvanto-project ] || say "gio: Exemples/Modbus.prj is $t"
  for f in "$work/files"/*.prj; do
    t=$(generic "$f"); [ "$t" = application/x-kelvanto-other-prj ] || say "xdg-mime: $(basename "$f") is $t"
    # (GIO calls any empty file plain text, whatever its name.)
    [ -s "$f" ] || continue
    t=$(gio_type "$f"); [ "$t" = application/x-kelvanto-other-prj ] || say "gio: $(basename "$f") is $t"
  done
fi
exit $fail
