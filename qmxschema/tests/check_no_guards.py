#!/usr/bin/env python3
"""Checks that a library defines no guard variable.

  check_no_guards.py LIBRARY...

A guard variable (a symbol _ZGV...) belongs to a static made on the first
call of its function. Threads that read one loaded document at once would
each pass the guards of the member names on their first reads: helgrind,
which does not follow the guard's protocol, takes the first making on one
thread and the reads on another for a race. The member names of the binding
are made when the library is loaded, so the binding defines no guard at all.
"""
import subprocess
import sys


def guards(path):
    listing = subprocess.run(["nm", "--defined-only", path], capture_output=True, text=True,
                             errors="replace", check=False)
    if listing.returncode != 0:
        sys.exit(f"nm failed on {path}:\n{listing.stderr}")
    names = (line.split()[-1] for line in listing.stdout.splitlines() if line.strip())
    return [name for name in names if name.startswith("_ZGV")]


def main():
    failed = False
    for path in sys.argv[1:]:
        found = guards(path)
        if found:
            failed = True
            shown = "\n  ".join(found[:10])
            print(f"{path} defines {len(found)} guard variables, among them:\n  {shown}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
