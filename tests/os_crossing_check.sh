#!/usr/bin/env bash
# No OS file call outside the platform layer takes the program's text: the path argument of
# open, stat, fopen, opendir, a std::filesystem function, a stream or QFile/QDir/QFileInfo must
# be files::OsPath(...) (or PathQ(...) for Qt) written inline. The sources are read with comments
# and literals blanked and all white space collapsed, so line breaks or spacing do not hide a call.
# A call that crosses otherwise (a path made by OsPath a line before, an OS name read from the
# disk) is listed in os_crossing_allow.txt as "file<TAB>call as collapsed"; an entry that no
# longer matches is reported too, so the list does not keep stale holes.
# Run by ctest: os_crossing_check.sh <source folder>
set -uo pipefail
src="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
exec python3 - "$src" "${@:2}" <<'PY'
import os, re, sys
src = sys.argv[1]
sys.path.insert(0, os.path.join(src, "tests"))
from source_scan import sources, arg_end, verdict
allow_file = os.path.join(src, "tests", "os_crossing_allow.txt")
layers = ["app", "core", "panel", "components", "hardware", "tools"]
calls = r"(?:::|std::|\b)(open|openat|stat|lstat|access|fopen|opendir|mkdir|unlink|rename|realpath|readlink|chdir|truncate|symlink|mkstemp|mkostemp|mkdtemp|remove|rmdir)\s*\("
cls = r"(?:\b(?:std::ifstream|std::ofstream|std::fstream|QFile|QDir|QFileInfo|QImageReader|std::filesystem::(?:recursive_)?directory_iterator)\s*(?:[A-Za-z_]\w*\s*)?|\bstd::filesystem::(?!path\b)[a-z_]+\s*)[({]"
ok_arg = re.compile(r"^\s*(?:files::)?(?:OsPath|PathQ)\s*\(")

def first_arg(s, start):
    return s[start:arg_end(s, start, at_comma=True)]

found = set()
for rel, text in sources(src, layers):
    for pat in (calls, cls):
        for m in re.finditer(pat, text):
            before = text[max(0, m.start() - 1):m.start()]
            if pat == calls and before and (before.isalnum() or before in "._>"): continue
            arg = first_arg(text, m.end())
            if pat == cls and not arg.strip(): continue
            if ok_arg.match(arg): continue
            # std::remove(first, last, value) is the algorithm, not the file call.
            if pat == calls and m.group(1) == "remove" and first_arg(text, m.end()) != text[m.end():].split(")")[0]: continue
            if pat == calls and m.group(1) in ("open", "remove", "rename", "access", "stat") and "::" not in m.group(0) and not m.group(0).startswith(m.group(1)): continue
            found.add((rel, (m.group(0) + arg).strip()))
sys.exit(verdict(found, allow_file, "an OS call with the program's text"))
PY
