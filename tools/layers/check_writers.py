#!/usr/bin/env python3
"""Checks that each stored amount with one owner is written only by that owner.

Outside the owner's file (and the key table, core/pref_keys.*), the amount's key constant
(named with its namespace, pref_keys::kGold or keys::kGold) may only be the first argument of a read (ReadCount, ReadAtLeast, GetInt,
HasKey): any other use could hand the key to a writer. Its literal ("Gold") may not be the first
argument of a store write (AddToCount, MultiplyCount, SetInt, SetFloat, SetString, DeleteKey, Set)
anywhere. The check names each such place.

  check_writers.py [--root DIR]   exit 0 when every write is the owner's, 1 otherwise
"""
import argparse
import os
import re
import sys

# Stored key -> (its constant in core/pref_keys.h, the one file under src/ that writes it).
OWNERS = {
    "Gold": ("kGold", "core/gold.cpp"),
}
KEY_TABLE = ("core/pref_keys.h", "core/pref_keys.cpp")
READS = {"ReadCount", "ReadAtLeast", "GetInt", "HasKey"}
WRITES = r'\b(?:AddToCount|MultiplyCount|SetInt|SetFloat|SetString|DeleteKey|Set)\s*\(\s*'


def writes(src, key, constant, owner):
    """(file relative to src/, line number) of every place outside `owner` that may write `key`."""
    mention = re.compile(r'(?<=::)%s\b' % constant)
    read = re.compile(r'\b(\w+)\s*\(\s*(?:\w+::)*%s\b' % constant)
    literal = re.compile(WRITES + r'"%s"' % re.escape(key))
    for dirpath, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, src)
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            found = [m.start() for m in literal.finditer(text)]
            if rel != owner and rel not in KEY_TABLE:
                reads = {m.end() - len(constant) for m in read.finditer(text)
                         if m.group(1) in READS}
                found += [m.start() for m in mention.finditer(text) if m.start() not in reads]
            for at in sorted(set(found)):
                yield rel, text.count("\n", 0, at) + 1


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", default=os.path.normpath(os.path.join(here, "..", "..")))
    args = parser.parse_args()
    src = os.path.join(args.root, "src")
    bad = 0
    for key, (constant, owner) in sorted(OWNERS.items()):
        for rel, line in writes(src, key, constant, owner):
            bad += 1
            print('src/%s:%d may write "%s": only src/%s writes it (pay and spend through it)'
                  % (rel, line, key, owner))
    print("%d writes of an owned amount outside its owner" % bad)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
