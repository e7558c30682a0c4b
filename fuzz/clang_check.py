#!/usr/bin/env python3
"""Compiles, syntax only, every file of the given targets with clang++ as the
fuzzing tree of scripts/fuzz compiles it.

  clang_check.py COMPILE_COMMANDS CLANGXX --targets "T1 T2 ..."
                 [--drop "FLAGS"] [--add "FLAGS"] [--jobs N]

The commands are this build's own (compile_commands.json): the same defines,
include folders, sanitizers and warnings as errors. Each file's command is
taken with the compiler replaced by CLANGXX, its output dropped, the --drop
flags removed and the --add flags and -fsyntax-only put before the file.
Every target named must have files in COMPILE_COMMANDS, so that a change in
how the build names its objects cannot leave files unchecked.
Exit status: 0 when every file compiles, 1 when one does not, 77 (skipped)
when CLANGXX is not installed.
"""

import argparse
import concurrent.futures
import json
import re
import shlex
import shutil
import subprocess
import sys

SKIPPED = 77
# The target a compile command builds, from its object's path.
OBJECT_TARGET = re.compile(r"(?:^|/)CMakeFiles/([^/]+)\.dir/")


def arguments(entry):
    return entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])


def object_target(args):
    if "-o" not in args:
        return None
    match = OBJECT_TARGET.search(args[args.index("-o") + 1])
    return match.group(1) if match else None


def clang_command(args, clangxx, drop, add):
    """The command under clang: no output, the --drop flags out, --add in."""
    out, source = [clangxx], None
    rest = iter(args[1:])
    for arg in rest:
        if arg == "-o":
            next(rest)
        elif arg == "-c":
            source = next(rest)
        elif arg not in drop:
            out.append(arg)
    return out + add + ["-fsyntax-only", source]


def compile_one(job):
    directory, command = job
    result = subprocess.run(command, cwd=directory, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    return result.returncode, result.stdout.decode(errors="replace")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("compile_commands")
    parser.add_argument("clangxx")
    parser.add_argument("--targets", required=True)
    parser.add_argument("--drop", default="")
    parser.add_argument("--add", default="")
    parser.add_argument("--jobs", type=int, default=1)
    args = parser.parse_args()
    clangxx = shutil.which(args.clangxx)
    if clangxx is None:
        print(f"skipped: {args.clangxx} not found (scripts/setup installs clang)")
        return SKIPPED
    targets = set(args.targets.split())
    drop, add = set(args.drop.split()), args.add.split()
    with open(args.compile_commands) as f:
        entries = json.load(f)
    jobs, seen = [], set()
    for entry in entries:
        entry_args = arguments(entry)
        target = object_target(entry_args)
        if target in targets:
            seen.add(target)
            jobs.append((entry["directory"], clang_command(entry_args, clangxx, drop, add)))
    missing = sorted(targets - seen)
    if missing:
        print(f"no file of {' '.join(missing)} in {args.compile_commands}", file=sys.stderr)
        return 1
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        for (directory, command), (code, out) in zip(jobs, pool.map(compile_one, jobs)):
            if code != 0:
                failed += 1
                print(f"{command[-1]} does not compile under clang:\n  cd {directory} && "
                      f"{shlex.join(command)}\n{out}", file=sys.stderr)
    if failed:
        print(f"{failed} of {len(jobs)} files do not compile under clang as the fuzzing tree compiles them",
              file=sys.stderr)
        return 1
    print(f"{len(jobs)} files of {len(targets)} targets compile under {clangxx}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
