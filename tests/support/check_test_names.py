#!/usr/bin/env python3
"""Checks the names of the tests of GoogleTest programs.

usage: check_test_names.py LONGEST PROGRAM...

Each program lists its tests twice (--gtest_list_tests): both listings must be
the same, no parameter may be shown by its bytes ("24-byte object <...>",
which hold addresses), and every CTest name made from the listing (as
gtest_discover_tests makes it without parameter values: Prefix/Suite.Test/case)
must be at most LONGEST characters, so that a line of CTest's report stays
within 120 columns.
"""
import concurrent.futures
import subprocess
import sys


def listing(program):
    run = subprocess.run([program, "--gtest_list_tests"], capture_output=True, text=True,
                         errors="replace", timeout=300)
    if run.returncode != 0:
        raise RuntimeError(f"{program} --gtest_list_tests exited with {run.returncode}: {run.stderr.strip()}")
    return run.stdout


def names(text):
    suite = None
    for line in text.splitlines():
        if not line.strip() or line.startswith("Running main()"):
            continue
        if not line.startswith(" "):
            suite = line.split("#")[0].strip().rstrip(".")
        elif suite is not None:
            yield suite + "." + line.split("#")[0].strip()


def check(program, longest):
    problems = []
    first, second = listing(program), listing(program)
    if first != second:
        problems.append(f"{program}: two listings differ")
    for line in first.splitlines():
        if "-byte object <" in line:
            problems.append(f"{program}: a parameter shown by its bytes: {line.strip()}")
    for name in names(first):
        if len(name) > longest:
            problems.append(f"{program}: {name} ({len(name)} characters, at most {longest})")
    return problems


def main(argv):
    longest = int(argv[1])
    problems = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        for found in pool.map(lambda p: check(p, longest), argv[2:]):
            problems.extend(found)
    for problem in problems:
        print(problem)
    print(f"{len(argv) - 2} test programs listed twice; {len(problems)} problem(s)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
