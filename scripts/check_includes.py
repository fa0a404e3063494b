#!/usr/bin/env python3
"""Checks which files may include which (README, "The map").

The framework's folders are layers; a folder includes qorlib.h, its own
headers and the folders below it, never one beside or above it:

  layer  folder      may include
  1      core/       core/
  2      image/      core/, image/
  2      text/       core/, text/
  3      tools/      core/, image/, text/, tools/
  3      boxes/      core/, image/, text/, boxes/
  4      core/app/   every framework folder (the wiring)

and the rest of the tree:

  include/        the public header: system headers and its internal header only
  composer/       qorlib.h and composer/ headers only (tests aside), and
                  no name of qorlib_internal.h's (qor_internal)
  core/app/       included by nothing outside it but tests
  <dir>/tests/, tests/helper_programs/
                  anything in the tree
  platform-free   a <dir>/*.cpp or a header not named *_win.cpp / *_win.h
                  includes neither <windows.h> nor a *_win.h header
  NAME_testing.h  the seams tests reach: only tests and NAME.cpp (or
                  NAME_win.cpp) include it,
                  and no file outside the tests includes one under tests/

Project headers are checked however they are named, "core/x.h" or
<core/x.h>. Beyond the table, the includes between folders must form no
circle: each circle found is printed with one include that closes it.

Prints each include that breaks a rule and exits 1, or exits 0 when none does.
"""
import pathlib
import re
import sys

# Each framework folder and the folders it may include (its own among them).
LAYERS = {
    "core": {"core"},
    "image": {"core", "image"},
    "text": {"core", "text"},
    "tools": {"core", "image", "text", "tools"},
    "boxes": {"core", "image", "text", "boxes"},
    "core/app": {"core", "image", "text", "tools", "boxes", "core/app"},
}
TOPS = ("include", "composer", "core", "text", "boxes", "image", "tools")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


def folder_of(parts):
    """The layer a path (as parts) belongs to, or its top folder."""
    if parts[:2] == ("core", "app") and len(parts) > 2:
        return "core/app"
    return parts[0]


def is_project(name):
    return name == "qorlib.h" or name.split("/")[0] in TOPS and "/" in name


def problems(root, path, edges):
    rel = path.relative_to(root)
    parts = rel.parts
    text = path.read_text(encoding="utf-8", errors="replace")
    in_tests = "tests" in parts[:-1]
    platform_free = not path.stem.endswith("_win") and not in_tests
    here = folder_of(parts)
    for kind, name in INCLUDE.findall(text):
        if platform_free and (name == "windows.h" or name.endswith("_win.h")):
            yield f"{rel}: a platform-free file includes {name}"
        if in_tests or not (kind == '"' or is_project(name)):
            continue
        name_parts = tuple(name.split("/"))
        there = folder_of(name_parts) if len(name_parts) > 1 else None
        own = {path.stem + "_testing", path.stem.removesuffix("_win") + "_testing"}
        if name.endswith("_testing.h") and pathlib.PurePath(name).stem not in own:
            yield f"{rel}: {name} is for tests (and its own .cpp) alone"
        if "tests" in name_parts[:-1]:
            yield f"{rel}: {name} is a test header"
        if here == "include" and name != "qorlib_internal.h":
            yield f"{rel}: the public header includes {name}"
        elif here == "composer" and name != "qorlib.h" and there != "composer":
            yield f"{rel}: the composer sees only qorlib.h and composer/, not {name}"
        elif here in LAYERS and there == "composer":
            yield f"{rel}: the framework includes the composer's {name}"
        elif there == "core/app" and here != "core/app":
            yield f"{rel}: only the wiring's own files and tests include {name}"
        elif here in LAYERS and there in LAYERS and there not in LAYERS[here]:
            yield f"{rel}: {here}/ is below {there}/ and may not include {name}"
        if there and there != here:
            edges.setdefault(here, {}).setdefault(there, f"{rel} includes {name}")
    yield from composer_internals(rel, text)


def composer_internals(rel, text):
    """The composer uses public calls only: outside its tests it neither
    includes qorlib_internal.h nor names what it declares (qor_internal)."""
    if rel.parts[0] != "composer" or "tests" in rel.parts[:-1]:
        return
    if re.search(r'^\s*#\s*include\s*[<"]qorlib_internal\.h[>"]', text, re.M):
        yield f"{rel}: the composer includes qorlib_internal.h, which is not part of the interface"
    if re.search(r"\bqor_internal\b", text):
        yield f"{rel}: the composer names qor_internal, the framework's internals behind qorlib.h"


def circles(edges):
    """One circle for each group of folders that reach each other through
    their includes: the shortest from the group's first folder back to it,
    as the includes that make it."""
    def reach(a):
        seen, todo = {a}, [a]
        while todo:
            for nxt in edges.get(todo.pop(), {}):
                if nxt not in seen:
                    seen.add(nxt)
                    todo.append(nxt)
        return seen

    found, done = [], set()
    for start in sorted(edges):
        group = {f for f in reach(start) if start in reach(f)}
        if len(group) < 2 or start in done:
            continue
        done |= group
        trail, paths = None, {start: []}
        queue = [start]
        while queue and trail is None:
            node = queue.pop(0)
            for nxt, why in sorted(edges.get(node, {}).items()):
                if nxt == start:
                    trail = paths[node] + [why]
                    break
                if nxt in group and nxt not in paths:
                    paths[nxt] = paths[node] + [why]
                    queue.append(nxt)
        found.append(trail)
    return found


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    found, edges = [], {}
    for top in TOPS:
        for path in sorted((root / top).rglob("*")):
            if path.suffix in (".h", ".cpp") and path.is_file():
                found.extend(problems(root, path, edges))
    for circle in circles(edges):
        found.append("include circle between folders: " + "; ".join(circle))
    for line in found:
        print(line)
    if not found:
        print("include directions: all kept")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
