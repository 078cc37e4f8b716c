#!/usr/bin/env python3
"""Checks the includes and links between the folders of src/ against the written order
(docs/ARCHITECTURE.md).

Every `#include "folder/..."` in src/<folder>/ must name a folder that <folder> may see, and every
library a game folder's CMakeLists.txt links (target_link_libraries) must be one of that folder
or of a folder it may see. Includes and links that break the order today are listed, each by
file and header (or CMakeLists.txt and library), in allowed_violations.txt beside this script:
the check fails on any other one, naming the file, the header and the rule, and reports listed
ones that are gone so the list can shrink.

  check_includes.py [--root DIR] [--allowed FILE]   exit 0 when no new violation, 1 otherwise
  check_includes.py --graph                         prints the folder graph with include counts
"""
import argparse
import os
import re
import sys
from collections import Counter

PLATFORM = {"platform"}
OUTSIDE = "outside"  # the folder name given to a third-party header
# Game folders, lowest first; each sees the ones listed (and the platform and the kit).
GAME = {
    "core": set(),
    "flow": {"core"},
    "ads": {"core", "flow"},
    "store": {"core", "flow"},
    "menus": {"core", "flow", "ads", "store"},
    "level": {"core", "flow"},
    "enemies": {"core", "flow", "level"},
    "tasks": {"core", "flow", "level"},
    "controls": {"core", "flow", "level", "enemies", "tasks"},
}
ALLOWED = {
    "platform": set(PLATFORM),
    "engine": PLATFORM | {"engine"},
    "kit": PLATFORM | {"kit"},
    "content": PLATFORM | {"kit", "content"} | set(GAME),
    "app": PLATFORM | {"kit", "engine", "content", "app"} | set(GAME),
}
for folder, below in GAME.items():
    ALLOWED[folder] = PLATFORM | {"kit", folder} | below
ALLOWED["engine"].add(OUTSIDE)
ALLOWED["app"].add(OUTSIDE)

# Game folders and content never include a third-party library (SDL, GL, Bullet, Recast,
# SQLite, curl) either: only the engine and the app do.
RULES = {
    "platform": "the platform sees only itself, no third-party library",
    "engine": "the engine sees only the platform and itself",
    "kit": "the kit sees only the platform and itself, never the game nor a third-party library",
    "content": "content sees the platform, the kit and every game folder",
    "app": "the app sees everything",
}
for folder, below in GAME.items():
    RULES[folder] = "game folder '%s' sees the platform, the kit and %s" % (
        folder, ", ".join(sorted(below)) if below else "nothing else of the game")

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]+"', re.M)
# Third-party libraries that only the engine and the app may touch.
THIRD_PARTY = re.compile(
    r'^\s*#\s*include\s+<((?:SDL2?|GL|epoxy|bullet|Bullet|Recast|Detour|recastnavigation|curl)/[^>]*'
    r'|SDL[^>]*|bt[A-Z][^>]*|Recast[^>]*|Detour[^>]*|sqlite3\.h)>', re.M)


def includes(src):
    """(file relative to src/, its folder, included header, the header's folder) for every include."""
    for folder in sorted(os.listdir(src)):
        top = os.path.join(src, folder)
        if not os.path.isdir(top):
            continue
        for dirpath, _, files in os.walk(top):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(dirpath, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = f.read()
                rel = os.path.relpath(path, src)
                for m in INCLUDE.finditer(text):
                    header = m.group(0).split('"')[1]
                    yield rel, folder, header, m.group(1)
                for m in THIRD_PARTY.finditer(text):
                    yield rel, folder, m.group(1), OUTSIDE


ADD_LIBRARY = re.compile(r'\badd_library\(\s*([A-Za-z0-9_]+)')
LINK = re.compile(r'\btarget_link_libraries\(\s*([A-Za-z0-9_]+)([^)]*)\)', re.S)
LINK_KEYWORDS = {"PUBLIC", "PRIVATE", "INTERFACE"}


def cmake_files(src):
    """(file relative to src/, its top folder, text) for every CMakeLists.txt under src/."""
    for folder in sorted(os.listdir(src)):
        top = os.path.join(src, folder)
        if not os.path.isdir(top):
            continue
        for dirpath, _, files in os.walk(top):
            if "CMakeLists.txt" in files:
                path = os.path.join(dirpath, "CMakeLists.txt")
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = re.sub(r"#[^\n]*", "", f.read())
                yield os.path.relpath(path, src), folder, text


def links(src):
    """(CMakeLists.txt relative to src/, its folder, linked library, that library's folder) for
    every link between two of our libraries."""
    home = {}
    files = list(cmake_files(src))
    for _, folder, text in files:
        for m in ADD_LIBRARY.finditer(text):
            home[m.group(1)] = folder
    for rel, folder, text in files:
        for m in LINK.finditer(text):
            for lib in m.group(2).split():
                if lib in LINK_KEYWORDS or lib not in home:
                    continue  # a keyword, a generator expression or a third-party library
                yield rel, folder, lib, home[lib]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", default=os.path.normpath(os.path.join(here, "..", "..")))
    parser.add_argument("--allowed", default=os.path.join(here, "allowed_violations.txt"))
    parser.add_argument("--graph", action="store_true")
    args = parser.parse_args()
    src = os.path.join(args.root, "src")

    edges = Counter()
    found = set()
    for rel, folder, header, target in includes(src):
        if target == folder or (target not in ALLOWED and target != OUTSIDE):
            continue  # its own folder, or not one of ours (a system or third-party header)
        edges[(folder, target)] += 1
        if folder in ALLOWED and target not in ALLOWED[folder]:
            found.add((rel, header))
    # The engine's libraries are where the platform's interfaces live: every folder links them.
    for rel, folder, lib, target in links(src):
        if target == folder or target == "engine" or folder not in ALLOWED:
            continue
        if target not in ALLOWED[folder]:
            found.add((rel, lib))

    if args.graph:
        for (a, b), n in sorted(edges.items()):
            mark = "" if b in ALLOWED.get(a, set()) else "   <- against the order"
            print("%-9s -> %-9s %4d%s" % (a, b, n, mark))
        return 0

    listed = set()
    with open(args.allowed, encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                rel, _, header = line.partition(" -> ")
                listed.add((rel.strip(), header.strip()))

    new = sorted(found - listed)
    for rel, header in new:
        folder = rel.split("/", 1)[0]
        what = "links %s" % header if rel.endswith("CMakeLists.txt") else "includes \"%s\"" % header
        print("src/%s %s: against the folder order (%s; see docs/ARCHITECTURE.md)"
              % (rel, what, RULES[folder]))
    for rel, header in sorted(listed - found):
        print("note: the known exception 'src/%s -> %s' is gone: remove it from %s"
              % (rel, header, "tools/layers/allowed_violations.txt"))
    print("%d includes and links against the order: %d known, %d new"
          % (len(found), len(found & listed), len(new)))
    return 1 if new else 0


if __name__ == "__main__":
    sys.exit(main())
