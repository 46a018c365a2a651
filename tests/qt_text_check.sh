#!/usr/bin/env bash
# The toolkit's text reaches the program's Windows-1252 text only through the named conversions
# of platform/qt/QtStrings: KeptQ (exact, or refused by the caller), FromPathQ (a path, with the
# crossing's escapes), and - each use looked at and listed in qt_text_allow.txt - LossyFromQ (only
# shown, searched or compared: a letter the code page lacks becomes "?"), OwnText (a text the
# program put into the widget itself), and a KeptQ whose refusal is taken as "nothing"
# (KeptQ(...).value_or, *KeptQ: a field a guard keeps clean). No other code takes a QString's
# bytes (toStdString, toUtf8, ...): the one place that does is QtPlatform.cpp. Sources are read
# with comments and literals blanked and white space collapsed, as os_crossing_check.sh reads
# them; an allow-list entry that no longer matches is reported too.
# Run by ctest: qt_text_check.sh <source folder> [--list]
set -uo pipefail
src="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
exec python3 - "$src" "${@:2}" <<'PY'
import os, re, sys
src = sys.argv[1]
allow_file = os.path.join(src, "tests", "qt_text_allow.txt")
roots = ["app", "panel", os.path.join("platform", "qt")]
the_crossing = os.path.join("platform", "qt", "QtPlatform.cpp")
raw = re.compile(r"[.>]\s*(toStdString|toUtf8|toLatin1|toLocal8Bit|toStdU16String|toStdWString|toUcs4|utf16|unicode|toWCharArray)\s*\(")
named = re.compile(r"(?<![\w:.>])(?:::)?(LossyFromQ|OwnText|KeptQ|FromQ)\s*\(")

def blank(text):
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i); i = n if j < 0 else j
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

def arg_end(s, start):
    depth, i = 0, start
    while i < len(s):
        if s[i] in "([{": depth += 1
        elif s[i] in ")]}":
            if depth == 0: return i
            depth -= 1
        i += 1
    return len(s)

found, bad_now = set(), []
for root in roots:
    for d, _, names in os.walk(os.path.join(src, root)):
        for name in names:
            if not name.endswith((".cpp", ".h")): continue
            path = os.path.join(d, name)
            rel = os.path.relpath(path, src)
            text = blank(open(path, encoding="utf-8", errors="replace").read())
            if rel != the_crossing:
                for m in raw.finditer(text):
                    start = max(text.rfind(";", 0, m.start()), text.rfind("{", 0, m.start()), text.rfind("}", 0, m.start())) + 1
                    found.add((rel, "raw " + text[start:m.end()].strip() + ")"))
            for m in named.finditer(text):
                fn = m.group(1)
                end = arg_end(text, m.end())
                call = text[m.start():end + 1].strip()
                if rel == the_crossing or rel == os.path.join("platform", "qt", "QtStrings.h"):
                    continue  # the definitions themselves
                if fn == "FromQ":
                    bad_now.append((rel, call)); continue
                if fn == "KeptQ":
                    after = text[end + 1:end + 12]
                    before = text[max(0, m.start() - 1):m.start()]
                    if after.startswith(".value_or"): found.add((rel, call + ".value_or"))
                    elif before == "*": found.add((rel, "*" + call))
                    continue
                found.add((rel, call))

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
for f, c in bad_now: print("FAIL: %s: the lossy conversion under its old name: %s" % (f, c))
for f, c in bad: print("FAIL: %s: the toolkit's text becomes the program's text unlooked-at: %s" % (f, c))
for f, c in stale: print("FAIL: qt_text_allow.txt lists what is no longer there: %s\t%s" % (f, c))
sys.exit(1 if bad or stale or bad_now else 0)
PY
