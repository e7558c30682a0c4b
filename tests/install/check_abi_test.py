#!/usr/bin/env python3
"""The ABI check on a small library of its own, built here in its releases:
what fails, and what it asks for.

  check_abi_test.py [--cxx=CXX] [unittest's arguments]
"""
import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CXX = "g++"

HEADER = """#pragma once
#include <cstdint>
// Results of Run.
enum Result : int32_t { RESULT_OK = 0, RESULT_FAILED = 1 };
namespace codes {
constexpr int32_t kErrMissing = 3;
}
#define CODES_VERSION 7
struct Block {
  int32_t first;
};
int32_t Run(Block* block);
"""
SOURCE = '#include "codes/codes.h"\nint32_t Run(Block* block) { return block->first; }\n'


class Release:
    """The library as one release of it builds it: its header, its soname."""

    def __init__(self, root, name, header=HEADER, soname="libcodes.so.1"):
        self.folder = os.path.join(root, name)
        self.include = os.path.join(self.folder, "include")
        os.makedirs(os.path.join(self.include, "codes"))
        with open(os.path.join(self.include, "codes", "codes.h"), "w") as f:
            f.write(header)
        source = os.path.join(self.folder, "codes.cpp")
        with open(source, "w") as f:
            f.write(SOURCE)
        self.library = os.path.join(self.folder, soname)
        subprocess.run([CXX, "-std=c++17", "-g", "-O0", "-fPIC", "-shared", "-I", self.include,
                        f"-Wl,-soname,{soname}", source, "-o", self.library], check=True)
        self.list = os.path.join(self.folder, "libraries.txt")
        with open(self.list, "w") as f:
            f.write(f"codes {self.library} codes/codes.h\n")

    def run(self, mode, records):
        done = subprocess.run([sys.executable, os.path.join(HERE, "check_abi.py"), mode, "--libraries", self.list,
                               "--headers", self.include, "--records", records, "--jobs", "1", "--cxx", CXX],
                              capture_output=True, text=True)
        return done.returncode, done.stdout + done.stderr


def edited(*changes):
    header = HEADER
    for old, new in changes:
        assert old in header, old
        header = header.replace(old, new)
    return header


ASKS_A_NUMBER = "give each of them a new soname"


class AbiCheck(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.TemporaryDirectory()
        self.root = self.work.name
        self.records = os.path.join(self.root, "records")
        os.makedirs(self.records)
        with open(os.path.join(self.records, "released.txt"), "w") as f:
            f.write("# the last release\ncodes libcodes.so.1\n")
        self.released = Release(self.root, "released")
        code, out = self.released.run("record", self.records)
        self.assertEqual(code, 0, out)

    def tearDown(self):
        self.work.cleanup()

    def check(self, release):
        return release.run("check", self.records)

    def test_the_recorded_release_passes(self):
        code, out = self.check(self.released)
        self.assertEqual(code, 0, out)
        with open(os.path.join(self.records, "codes.constants.txt")) as f:
            recorded = f.read()
        for line in ("Result::RESULT_FAILED = 1", "codes::kErrMissing = 3", "#define CODES_VERSION 7"):
            self.assertIn(line + "\n", recorded)

    # A value a host compiled into itself, changed or gone under the same
    # soname: the hosts built against the release get another meaning.
    def test_a_changed_value_breaks_and_asks_a_new_number(self):
        cases = [
            ("a return code renumbered", edited(("RESULT_FAILED = 1", "RESULT_FAILED = 2")),
             "changed: Result::RESULT_FAILED = 1  ->  Result::RESULT_FAILED = 2"),
            ("a constant renumbered", edited(("kErrMissing = 3", "kErrMissing = 4")),
             "changed: codes::kErrMissing = 3  ->  codes::kErrMissing = 4"),
            ("a macro changed", edited(("CODES_VERSION 7", "CODES_VERSION 8")),
             "changed: #define CODES_VERSION 7  ->  #define CODES_VERSION 8"),
            ("a constant gone", edited(("constexpr int32_t kErrMissing = 3;\n", "")),
             "gone: codes::kErrMissing = 3"),
        ]
        for index, (what, header, said) in enumerate(cases):
            code, out = self.check(Release(self.root, f"changed{index}", header))
            self.assertEqual(code, 1, what + "\n" + out)
            self.assertIn("codes: a change that breaks its users", out, what)
            self.assertIn(said, out, what)
            self.assertIn(ASKS_A_NUMBER, out, what)

    def test_an_added_value_is_compatible(self):
        code, out = self.check(Release(self.root, "added", edited(("RESULT_FAILED = 1", "RESULT_FAILED = 1, "
                                                                   "RESULT_LATE = 5"))))
        self.assertEqual(code, 1, out)  # the record is to be written again
        self.assertIn("codes: a compatible change (additions only)", out)
        self.assertIn("added: Result::RESULT_LATE = 5", out)
        self.assertNotIn(ASKS_A_NUMBER, out)

    # The first break of the release comes with a new number; a second one,
    # after the records were written again, keeps it.
    def test_a_second_break_keeps_the_number_of_the_release(self):
        first = Release(self.root, "first", edited(("int32_t first;", "int32_t first;\n  int32_t second;")),
                        soname="libcodes.so.2")
        code, out = self.check(first)
        self.assertEqual(code, 1, out)
        self.assertIn("under a soname of this release", out)
        self.assertNotIn(ASKS_A_NUMBER, out)
        self.assertEqual(first.run("record", self.records)[0], 0)

        second = Release(self.root, "second",
                         edited(("int32_t first;", "int32_t first;\n  int32_t second;\n  int32_t third;"),
                                ("RESULT_FAILED = 1", "RESULT_FAILED = 2")),
                         soname="libcodes.so.2")
        code, out = self.check(second)
        self.assertEqual(code, 1, out)
        self.assertIn("codes: a change that breaks its users, under a soname of this release", out)
        self.assertIn("'int32_t third', at offset 64", out)
        self.assertIn("changed: Result::RESULT_FAILED = 1  ->  Result::RESULT_FAILED = 2", out)
        self.assertNotIn(ASKS_A_NUMBER, out)
        self.assertEqual(second.run("record", self.records)[0], 0)
        code, out = self.check(second)
        self.assertEqual(code, 0, out)

    # One number for the release: raised twice, or lowered, fails even once
    # recorded.
    def test_a_number_raised_twice_or_lowered_fails(self):
        for soname, said in (("libcodes.so.3", "raised more than once"), ("libcodes.so", "is older than")):
            release = Release(self.root, soname, edited(("RESULT_FAILED = 1", "RESULT_FAILED = 2")), soname=soname)
            self.assertEqual(release.run("record", self.records)[0], 0)
            code, out = self.check(release)
            self.assertEqual(code, 1, out)
            self.assertIn(said, out)


if __name__ == "__main__":
    if len(sys.argv) > 1 and sys.argv[1].startswith("--cxx="):
        CXX = sys.argv.pop(1)[len("--cxx="):]
    unittest.main()
