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
allow_file = os.path.join(src, "tests", "os_crossing_allow.txt")
layers = ["app", "core", "panel", "components", "hardware", "tools"]
calls = r"(?:::|std::|\b)(open|openat|stat|lstat|access|fopen|opendir|mkdir|unlink|rename|realpath|readlink|chdir|truncate|symlink|mkstemp|mkostemp|mkdtemp|remove|rmdir)\s*\("
cls = r"(?:\b(?:std::ifstream|std::ofstream|std::fstream|QFile|QDir|QFileInfo|QImageReader|std::filesystem::(?:recursive_)?directory_iterator)\s*(?:[A-Za-z_]\w*\s*)?|\bstd::filesystem::(?!path\b)[a-z_]+\s*)[({]"
ok_arg = re.compile(r"^\s*(?:files::)?(?:OsPath|PathQ)\s*\(")

def blank(text):
    # Comments and literals become blanks of the same kind, so nothing in them counts.
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i); j = n if j < 0 else j
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2); j = n if j < 0 else j + 2
            out.append(" "); i = j
        elif c == '"' or c == "'":
            m = re.match(r'R"([^(]*)\(', text[i:]) if c == '"' and i > 0 and text[i-1] == "R" else None
            if m:
                end = text.find(")" + m.group(1) + '"', i); end = n if end < 0 else end + len(m.group(1)) + 2
                out.append('""'); i = end; continue
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(c + c); i = j + 1
        else:
            out.append(c); i += 1
    return re.sub(r"\s+", " ", "".join(out))

def first_arg(s, start):
    depth, i = 0, start
    while i < len(s):
        if s[i] in "([{": depth += 1
        elif s[i] in ")]}":
            if depth == 0: return s[start:i]
            depth -= 1
        elif s[i] == "," and depth == 0: return s[start:i]
        i += 1
    return s[start:]

found = set()
for layer in layers:
    for root, _, names in os.walk(os.path.join(src, layer)):
        for name in names:
            if not name.endswith((".cpp", ".h")): continue
            path = os.path.join(root, name)
            rel = os.path.relpath(path, src)
            text = blank(open(path, encoding="utf-8", errors="replace").read())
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

allowed = set()
if os.path.exists(allow_file):
    for line in open(allow_file, encoding="utf-8"):
        line = line.rstrip("\n")
        if not line or line.startswith("#"): continue
        f, _, c = line.partition("\t")
        allowed.add((f, c))
if len(sys.argv) > 2 and sys.argv[2] == "--list":
    for f, c in sorted(found): print(f + "\t" + c)
    sys.exit(0)
bad = sorted(found - allowed)
stale = sorted(allowed - found)
for f, c in bad: print("FAIL: %s: an OS call with the program's text: %s" % (f, c))
for f, c in stale: print("FAIL: os_crossing_allow.txt lists what is no longer there: %s\t%s" % (f, c))
sys.exit(1 if bad or stale else 0)
PY
