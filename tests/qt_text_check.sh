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
sys.path.insert(0, os.path.join(src, "tests"))
from source_scan import sources, arg_end, verdict
allow_file = os.path.join(src, "tests", "qt_text_allow.txt")
roots = ["app", "panel", os.path.join("platform", "qt")]
the_crossing = os.path.join("platform", "qt", "QtPlatform.cpp")
raw = re.compile(r"[.>]\s*(toStdString|toUtf8|toLatin1|toLocal8Bit|toStdU16String|toStdWString|toUcs4|utf16|unicode|toWCharArray)\s*\(")
named = re.compile(r"(?<![\w:.>])(?:::)?(LossyFromQ|OwnText|KeptQ|FromQ)\s*\(")

found, old_name = set(), []
for rel, text in sources(src, roots):
    if rel != the_crossing:
        for m in raw.finditer(text):
            start = max(text.rfind(";", 0, m.start()), text.rfind("{", 0, m.start()), text.rfind("}", 0, m.start())) + 1
            found.add((rel, "raw " + text[start:m.end()].strip() + ")"))
    if rel in (the_crossing, os.path.join("platform", "qt", "QtStrings.h")):
        continue  # the definitions themselves
    for m in named.finditer(text):
        fn = m.group(1)
        end = arg_end(text, m.end())
        call = text[m.start():end + 1].strip()
        if fn == "FromQ":
            old_name.append("%s: the lossy conversion under its old name: %s" % (rel, call)); continue
        if fn == "KeptQ":
            after = text[end + 1:end + 12]
            before = text[max(0, m.start() - 1):m.start()]
            if after.startswith(".value_or"): found.add((rel, call + ".value_or"))
            elif before == "*": found.add((rel, "*" + call))
            continue
        found.add((rel, call))
sys.exit(verdict(found, allow_file, "the toolkit's text becomes the program's text unlooked-at", old_name))
PY
