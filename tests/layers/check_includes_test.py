#!/usr/bin/env python3
"""The folder-order check on small trees: it passes a tree that keeps the order, fails on an
include or a link against it (naming the file and the rule), lets a listed exception through
and names a listed one that is gone."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "layers",
                     "check_includes.py")


class FolderOrderCheck(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.root = self.dir.name
        self.allowed = os.path.join(self.root, "allowed.txt")
        self.write("allowed.txt", "# none\n")
        self.write("src/core/CMakeLists.txt", "add_library(rl_core STATIC a.cpp)\n")
        self.write("src/core/a.h", "#pragma once\n")
        self.write("src/level/CMakeLists.txt",
                   "add_library(rl_level STATIC b.cpp)\n"
                   "target_link_libraries(rl_level PUBLIC rl_core rl_engine_core)\n")
        self.write("src/level/b.cpp", '#include "core/a.h"\n#include "level/b.h"\n')
        self.write("src/controls/CMakeLists.txt",
                   "add_library(rl_controls STATIC c.cpp)\n"
                   "target_link_libraries(rl_controls\n  PUBLIC rl_level rl_core)\n")
        self.write("src/controls/c.cpp", '#include "level/b.h"\n')
        self.write("src/engine/CMakeLists.txt", "add_library(rl_engine_core STATIC e.cpp)\n")
        self.write("src/engine/e.cpp", "#include <SDL2/SDL.h>\n")

    def tearDown(self):
        self.dir.cleanup()

    def write(self, rel, text):
        path = os.path.join(self.root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)

    def run_check(self):
        done = subprocess.run([sys.executable, CHECK, "--root", self.root, "--allowed", self.allowed],
                              capture_output=True, text=True)
        return done.returncode, done.stdout

    def test_a_tree_in_order_passes(self):
        code, out = self.run_check()
        self.assertEqual(code, 0, out)
        self.assertIn("0 new", out)

    def test_an_include_against_the_order_fails_naming_file_and_rule(self):
        cases = [
            ("src/level/d.cpp", '#include "controls/c.h"\n', 'src/level/d.cpp includes "controls/c.h"',
             "game folder 'level'"),
            ("src/core/a.cpp", '#include "level/b.h"\n', 'src/core/a.cpp includes "level/b.h"',
             "nothing else of the game"),
            ("src/level/d.cpp", "#include <SDL2/SDL.h>\n", "src/level/d.cpp includes \"SDL2/SDL.h\"",
             "game folder 'level'"),
        ]
        for rel, text, named, rule in cases:
            with self.subTest(rel=rel):
                self.write(rel, text)
                code, out = self.run_check()
                self.assertEqual(code, 1, out)
                self.assertIn(named, out)
                self.assertIn(rule, out)
                os.remove(os.path.join(self.root, rel))

    def test_a_link_against_the_order_fails(self):
        self.write("src/level/CMakeLists.txt",
                   "add_library(rl_level STATIC b.cpp)\n"
                   "# rl_controls in a comment is not a link\n"
                   "target_link_libraries(rl_level PUBLIC rl_core\n  rl_controls)\n")
        code, out = self.run_check()
        self.assertEqual(code, 1, out)
        self.assertIn("src/level/CMakeLists.txt links rl_controls", out)

    def test_a_listed_exception_passes_and_a_gone_one_is_named(self):
        self.write("src/level/b.cpp", '#include "controls/c.h"\n')
        self.write("allowed.txt", "level/b.cpp -> controls/c.h\nlevel/x.cpp -> controls/y.h\n")
        code, out = self.run_check()
        self.assertEqual(code, 0, out)
        self.assertIn("1 known, 0 new", out)
        self.assertIn("'src/level/x.cpp -> controls/y.h' is gone", out)


if __name__ == "__main__":
    unittest.main()
