"""What the source checks share: sources read with comments and literals blanked and all white
space collapsed (so line breaks, spacing or a word in a comment neither hide nor make a call),
the allow-list of looked-at exceptions ("file<TAB>call as collapsed"), and the verdict, which
also fails an entry that no longer matches so that a list keeps no stale holes."""
import os, re, sys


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


def arg_end(s, start, at_comma=False):
    """Where the argument list (or, at_comma, the first argument) that starts at start ends."""
    depth, i = 0, start
    while i < len(s):
        if s[i] in "([{": depth += 1
        elif s[i] in ")]}":
            if depth == 0: return i
            depth -= 1
        elif at_comma and s[i] == "," and depth == 0: return i
        i += 1
    return len(s)


def sources(src, roots):
    """(path relative to src, blanked text) of every .cpp and .h below the roots."""
    for root in roots:
        for d, _, names in os.walk(os.path.join(src, root)):
            for name in names:
                if name.endswith((".cpp", ".h")):
                    path = os.path.join(d, name)
                    yield os.path.relpath(path, src), blank(open(path, encoding="utf-8", errors="replace").read())


def verdict(found, allow_file, unlisted, fails=()):
    """Lists what --list asks for, else fails each call not allowed, each stale entry, and each
    of fails; returns the exit code."""
    if len(sys.argv) > 2 and sys.argv[2] == "--list":
        for f, c in sorted(found): print(f + "\t" + c)
        return 0
    allowed = set()
    if os.path.exists(allow_file):
        for line in open(allow_file, encoding="utf-8"):
            line = line.rstrip("\n")
            if not line or line.startswith("#"): continue
            f, _, c = line.partition("\t")
            allowed.add((f, c))
    bad, stale = sorted(found - allowed), sorted(allowed - found)
    for line in fails: print("FAIL: " + line)
    for f, c in bad: print("FAIL: %s: %s: %s" % (f, unlisted, c))
    for f, c in stale: print("FAIL: %s lists what is no longer there: %s\t%s" % (os.path.basename(allow_file), f, c))
    return 1 if bad or stale or fails else 0
