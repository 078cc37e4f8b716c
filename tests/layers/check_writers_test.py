#!/usr/bin/env python3
"""The one-writer check on small trees: the owner's writes and everyone's reads pass; a write of
the key elsewhere, by its constant (also handed to a helper) or by its literal, fails and is
named with its line."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "layers",
                     "check_writers.py")


class OneWriterCheck(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.root = self.dir.name
        self.write("src/core/pref_keys.h", 'inline constexpr std::string_view kGold = "Gold";\n')
        self.write("src/core/gold.cpp",
                   "int Add(int d) { return stored_counts::AddToCount(pref_keys::kGold, d); }\n")
        self.write("src/menus/top_bar_ui.cpp",
                   "int n = stored_counts::ReadCount(pref_keys::kGold);\n"
                   "int m = Prefs::GetInt(keys::kGold, 0);\n"
                   "constexpr glm::vec4 kGold{1, 1, 0, 1};  // a colour, not the key\n"
                   'Label(go, "Gold", kTop);\n')

    def tearDown(self):
        self.dir.cleanup()

    def write(self, rel, text):
        path = os.path.join(self.root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)

    def run_check(self):
        done = subprocess.run([sys.executable, CHECK, "--root", self.root], capture_output=True,
                              text=True)
        return done.returncode, done.stdout

    def test_the_owner_writes_and_others_read(self):
        code, out = self.run_check()
        self.assertEqual(code, 0, out)

    def test_a_write_outside_the_owner_fails_with_its_line(self):
        cases = [
            "stored_counts::AddToCount(pref_keys::kGold, 500);",
            "stored_counts::MultiplyCount(keys::kGold,\n                             2);",
            "AddToStore(keys::kGold, q);",
            "std::string_view key = pref_keys::kGold;",
            'Prefs::SetInt("Gold", 5);',
        ]
        for text in cases:
            with self.subTest(text=text):
                self.write("src/level/reward.cpp", "// paid\n" + text + "\n")
                code, out = self.run_check()
                self.assertEqual(code, 1, out)
                self.assertIn('src/level/reward.cpp:2 may write "Gold"', out)
                self.assertIn("only src/core/gold.cpp", out)


if __name__ == "__main__":
    unittest.main()
