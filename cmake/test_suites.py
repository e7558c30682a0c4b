#!/usr/bin/env python3
"""Writes the CTest file of one GoogleTest program: one test per suite.

  test_suites.py PROGRAM OUTPUT WORKING_DIRECTORY TIMEOUT [LAUNCHER...]

Run after the program is linked. Each suite becomes the test "Suite.*", run
as [LAUNCHER...] PROGRAM --gtest_filter=Suite.* in WORKING_DIRECTORY (the
launcher a race detector, say; the program lists its cases without it): a
suite's cases share one process, where each case alone would start the
program (its libraries, its sanitizers, its log set-up) again. The cases run
shuffled with the seed that the including file sets in ${suite_test_seed},
in the sources' order when it is 0. The file is replaced only once it is whole, so a listing that
fails leaves no half list behind.
"""

import os
import subprocess
import sys

LISTING_TIMEOUT = 120  # seconds the program has to list its cases


def suites(program):
    listing = subprocess.run([program, "--gtest_list_tests"], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                             timeout=LISTING_TIMEOUT, check=False)
    if listing.returncode != 0:
        sys.exit(f"{program} --gtest_list_tests failed ({listing.returncode}):\n"
                 f"{listing.stdout.decode(errors='replace')}{listing.stderr.decode(errors='replace')}")
    names = []
    for line in listing.stdout.decode(errors="replace").splitlines():
        # A suite line: "Suite." or "Prefix/Suite/0.  # TypeParam = ...";
        # its cases follow, indented.
        if line and not line[0].isspace():
            name = line.split("#", 1)[0].strip()
            if name.endswith("."):
                names.append(name[:-1])
    return names


def main():
    program, output, directory, timeout = sys.argv[1:5]
    launcher = "".join(f"[==[{word}]==] " for word in sys.argv[5:])
    lines = ['set(suite_test_shuffle "")\n',
             'if(suite_test_seed)\n',
             '  set(suite_test_shuffle --gtest_shuffle "--gtest_random_seed=${suite_test_seed}")\n',
             'endif()\n']
    for suite in suites(program):
        test = f"{suite}.*"
        lines.append(f'add_test([==[{test}]==] {launcher}"{program}" [==[--gtest_filter={test}]==] ${{suite_test_shuffle}})\n')
        lines.append(f'set_tests_properties([==[{test}]==] PROPERTIES WORKING_DIRECTORY "{directory}" '
                     f"TIMEOUT {timeout})\n")
    with open(output + ".new", "w") as f:
        f.writelines(lines)
    os.replace(output + ".new", output)


if __name__ == "__main__":
    main()
