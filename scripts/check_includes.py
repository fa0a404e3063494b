#!/usr/bin/env python3
"""Checks which folders may include which (README, "The map").

  include/        the public header: system headers and its internal header only
  composer/       qorlib.h and composer/ headers only (tests aside)
  core/ text/ boxes/ image/ tools/
                  the framework: qorlib.h and framework headers, never composer/
  <dir>/tests/, tests/helper_programs/
                  anything in the tree
  <dir>/*.cpp     platform-free: neither <windows.h> nor a *_win.h header
  NAME_testing.h  the seams tests reach: only tests and NAME.cpp (or
                  NAME_win.cpp) include it,
                  and no file outside the tests includes one under tests/

Prints each include that breaks a rule and exits 1, or exits 0 when none does.
"""
import pathlib
import re
import sys

FRAMEWORK = ("core", "text", "boxes", "image", "tools")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


def problems(root, path):
    rel = path.relative_to(root)
    parts = rel.parts
    text = path.read_text(encoding="utf-8", errors="replace")
    in_tests = "tests" in parts[:-1]
    platform_free = path.suffix == ".cpp" and not path.stem.endswith("_win") and not in_tests
    for kind, name in INCLUDE.findall(text):
        quoted = kind == '"'
        if platform_free and (name == "windows.h" or name.endswith("_win.h")):
            yield f"{rel}: a platform-free file includes {name}"
        if not quoted or in_tests:
            continue
        top = name.split("/")[0]
        own = {path.stem + "_testing", path.stem.removesuffix("_win") + "_testing"}
        if name.endswith("_testing.h") and pathlib.PurePath(name).stem not in own:
            yield f"{rel}: {name} is for tests (and its own .cpp) alone"
        if "tests" in name.split("/")[:-1]:
            yield f"{rel}: {name} is a test header"
        if parts[0] == "include" and name != "qorlib_internal.h":
            yield f"{rel}: the public header includes {name}"
        elif parts[0] == "composer" and name != "qorlib.h" and top != "composer":
            yield f"{rel}: the composer sees only qorlib.h and composer/, not {name}"
        elif parts[0] in FRAMEWORK and top == "composer":
            yield f"{rel}: the framework includes the composer's {name}"
    yield from composer_internals(rel, text)


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    found = []
    for top in ("include", "composer") + FRAMEWORK:
        for path in sorted((root / top).rglob("*")):
            if path.suffix in (".h", ".cpp") and path.is_file():
                found.extend(problems(root, path))
    for line in found:
        print(line)
    if not found:
        print("include directions: all kept")
    return 1 if found else 0


def composer_internals(rel, text):
    """The composer uses public calls only: outside its tests it neither
    includes qorlib_internal.h nor names what it declares (qor_internal)."""
    if rel.parts[0] != "composer" or "tests" in rel.parts[:-1]:
        return
    if re.search(r'^\s*#\s*include\s*[<"]qorlib_internal\.h[>"]', text, re.M):
        yield f"{rel}: the composer includes qorlib_internal.h, which is not part of the interface"
    if re.search(r"\bqor_internal\b", text):
        yield f"{rel}: the composer names qor_internal, the framework's internals behind qorlib.h"


if __name__ == "__main__":
    sys.exit(main())
