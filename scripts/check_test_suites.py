#!/usr/bin/env python3
"""Checks that each Win32 test's suite name says how it must be scheduled
(README, "Layer 2", the suite-name rule):

  *Isolated    uses the display's keyboard or mouse (SendInput, the X-side
               runner), directly or through a helper or a fixture that does
  *Isolated or *Serial
               uses the clipboard (ctest runs a Serial suite alone too)
  DoubleByte*  needs code page 932 (it tests GetACP() against 932)

The test files and their fixtures (<dir>/tests/*_wintest.cpp, *.h and
*_winsupport.cpp) are read as top-level items: functions, classes and
tests. An item that names a token below, or an item that does, needs what
the token needs. Prints each test in a suite of the wrong name and exits 1,
or exits 0 when every suite is named for its needs.
"""
import pathlib
import re
import sys

INPUT_TOKENS = {"SendInput", "keybd_event", "mouse_event", "AskTheRunner"}
CLIPBOARD_TOKENS = {
    "OpenClipboard", "CommandCut", "CommandCopy", "CommandPastePlaced", "CommandPasteTopLeft",
    "CommandCopyLog", "CommandMainPaste",
}
CODE_PAGE = re.compile(r"GetACP\(\)\s*[!=]=\s*932")
TEST = re.compile(r"^\s*TEST(?:_F|_P)?\s*\(\s*(\w+)\s*,\s*(\w+)\s*\)")
NAMED = re.compile(r"(?:class|struct)\s+(\w+)|([A-Za-z_][\w:]*)\s*\([^;{]*\)[^;{]*$")
IDENT = re.compile(r"[A-Za-z_]\w*")


def strip(text):
    """Comments, strings and character literals become blanks."""
    return re.sub(r'//[^\n]*|/\*.*?\*/|R"\((?:.|\n)*?\)"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'',
                  lambda m: re.sub(r"[^\n]", " ", m.group(0)), text, flags=re.S)


def items(text):
    """(head, body) of each top-level block; namespaces are looked into."""
    out, depth, start, head_start, kinds = [], 0, 0, 0, []
    for m in re.finditer(r"[{};]", text):
        c = m.group(0)
        if c == "{":
            is_namespace = depth == 0 and re.search(r"\bnamespace\b[^;{}]*$", text[head_start:m.start()])
            if is_namespace:
                kinds.append("ns")
                head_start = m.end()
                continue
            if depth == 0:
                start = m.start()
            kinds.append("block")
            depth += 1
        elif c == "}":
            if kinds and kinds[-1] == "ns":
                kinds.pop()
                head_start = m.end()
                continue
            if kinds:
                kinds.pop()
            depth -= 1
            if depth == 0:
                out.append((text[head_start:start], text[start:m.end()]))
                head_start = m.end()
        elif c == ";" and depth == 0:
            head_start = m.end()
    return out


INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    files = [p for p in sorted(root.glob("*/tests/*")) if p.suffix in (".cpp", ".h")
             and (p.name.endswith("_wintest.cpp") or p.name.endswith("_winsupport.cpp") or p.suffix == ".h")]
    # Per file: what it defines (name -> words used, needs code page 932),
    # its tests, and the test headers it includes. A name is looked up in
    # the file and in what it includes, so helpers of one name in two files
    # stay apart.
    defined, includes, tests = {}, {}, []
    for path in files:
        raw = path.read_text(encoding="utf-8", errors="replace")
        includes[path] = []
        # Tests name the headers of the tree from its root ("core/tests/NAME.h").
        for name in INCLUDE.findall(raw):
            if (root / name).is_file():
                includes[path].append((root / name).resolve())
        defined[path] = {}
        for head, body in items(strip(raw)):
            words = set(IDENT.findall(head + body))
            code_page = bool(CODE_PAGE.search(body))
            t = TEST.search(head)
            if t:
                tests.append((path, t.group(1), t.group(2), words, code_page))
                continue
            n = NAMED.search(head.strip())
            if n:
                name = (n.group(1) or n.group(2)).split("::")[0]
                old = defined[path].get(name, (set(), False))
                defined[path][name] = (old[0] | words, old[1] or code_page)

    def visible(path, seen=None):
        seen = seen if seen is not None else []
        if path in seen or path not in defined:
            return seen
        seen.append(path)
        for included in includes[path]:
            visible(included, seen)
        return seen

    # What each defined name needs, to a fixed point over the names it uses.
    keyboard = {(p, n) for p, names in defined.items() for n, (w, _) in names.items() if w & INPUT_TOKENS}
    clipboard = {(p, n) for p, names in defined.items() for n, (w, _) in names.items() if w & CLIPBOARD_TOKENS}
    code_page = {(p, n) for p, names in defined.items() for n, (_, cp) in names.items() if cp}

    def needs(path, words, needy):
        return any((q, n) in needy for q in visible(path) for n in words if n in defined[q])

    changed = True
    while changed:
        changed = False
        for p, names in defined.items():
            for n, (w, _) in names.items():
                for needy in (keyboard, clipboard, code_page):
                    if (p, n) not in needy and needs(p, w - {n}, needy):
                        needy.add((p, n))
                        changed = True
    found = []
    for path, suite, name, words, cp in tests:
        used = words | {suite}
        rel = path.relative_to(root)
        if (used & INPUT_TOKENS or needs(path, used, keyboard)) and not suite.endswith("Isolated"):
            found.append(f"{rel}: {suite}.{name} uses the real keyboard or mouse: its suite must end in Isolated")
        elif (used & CLIPBOARD_TOKENS or needs(path, used, clipboard)) and not suite.endswith(("Isolated", "Serial")):
            found.append(f"{rel}: {suite}.{name} uses the clipboard: its suite must end in Isolated or Serial")
        if (cp or needs(path, used, code_page)) and not suite.startswith("DoubleByte"):
            found.append(f"{rel}: {suite}.{name} needs code page 932: its suite must begin with DoubleByte")
    for line in found:
        print(line)
    if not found:
        print(f"suite names: {len(tests)} tests, each in a suite named for its needs")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
